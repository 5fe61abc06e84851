#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QSize>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The small modal dialog in which Spider and Diplomat ask for their difficulty level before a
// deal: a radio group "Difficulty level" with one button per level (level 0 first, checked
// when the dialog is created) and the default button "OK".
//
// SetLevel presets the level. Showing the dialog checks the preset's button; a preset without
// a button leaves the first one checked. OK stores the level of the checked button (the last
// level when, against all odds, none is checked) and closes the dialog. Closed in any other
// way, the dialog keeps the preset, and GetLevel returns it.
class TLevelWin : public QDialog {
  Q_OBJECT

 public:
  // One radio button: its object name and its caption.
  struct Choice {
    const char* name;
    QString caption;
  };

  void SetLevel(int level) { level_ = level; }
  int GetLevel() const { return level_; }
  int GetChoiceCount() const { return int(radios_.size()); }
  // The radio button of a level, or nullptr outside 0 .. GetChoiceCount() - 1.
  QRadioButton* GetRadio(int level) const;
  QPushButton* GetOkButton() const { return ok_; }
  QGroupBox* GetGroup() const { return group_; }

  // Presets the level, runs the dialog modally and returns GetLevel(). While a runner is set
  // (tests of windows that deal Spider or Diplomat), the runner gets the shown dialog instead
  // of a modal loop, and may check a button and click OK or close it.
  int Run(int preset);
  using Runner = std::function<void(TLevelWin& dialog)>;
  // Installs `runner`; an empty runner restores the modal loop.
  static void SetRunner(Runner runner);

 public slots:
  void OkClick();

 protected:
  // A dialog with the given caption and buttons, at least `clientSize` large (larger when the
  // desktop's font needs it), fixed in size; `closeBox` chooses whether its title bar has a
  // close box or no button at all.
  TLevelWin(const QString& caption, const std::vector<Choice>& choices, QSize clientSize,
            bool closeBox, QWidget* parent);

  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  QGroupBox* group_;
  std::vector<QRadioButton*> radios_;
  QPushButton* ok_;
  int level_ = 0;
};
