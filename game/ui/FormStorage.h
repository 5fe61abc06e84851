#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Keeps a window's placement in the settings: restored (saveGeometry/restoreGeometry) when the
// window is first shown, saved whenever the program closes or hides it. The placement lives in
// the value "Placement" of the group `section` (e.g. "Forms/MainWin"). Owned by the window; the
// owner may call Restore itself before the first show.
class FormStorage : public QObject {
  Q_OBJECT

 public:
  FormStorage(QWidget* window, const QString& section);

  const QString& GetSection() const { return section_; }
  // Restores the stored placement now (the main window does this before its first show).
  void Restore();
  void Save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QString section_;
  bool restored_ = false;
};
