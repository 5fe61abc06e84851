#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QSize>
#include <QString>

namespace model {
struct GameInfo;
}
class QGroupBox;
class QPushButton;
class QRadioButton;

// The small modal dialog in which a game with levels (Spider, Diplomat) asks for the level
// before a deal, made from the game's registry line: its title, a radio group "Difficulty
// level" with one button per level (level 0 first, checked when the dialog is created), and
// the default button "OK"; its object name is the game's name without spaces + "LevelWin"
// ("SpiderLevelWin").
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

  // The level dialog of `game`, at least its registry's client size, fixed in size, with a
  // close box when the registry says so.
  explicit TLevelWin(const model::GameInfo& game, QWidget* parent = nullptr);

  // Asks modally over `parent`, preset with `preset`: the level chosen with OK, or `preset`
  // when the dialog was closed otherwise.
  static int Ask(QWidget* parent, const model::GameInfo& game, int preset);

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
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  QGroupBox* group_;
  std::vector<QRadioButton*> radios_;
  QPushButton* ok_;
  int level_ = 0;
};
