#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The rules window: the name of a game in bold above its rules text, read from
// "Rules/<name>.txt" in the working directory (the program's data folder). One window serves
// every request; it does not block the main window, and Dismiss only hides it.
class TRulesWin : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 488;
  static constexpr int kClientHeight = 354;

  explicit TRulesWin(QWidget* parent = nullptr);

  // Shows the rules of `gameName`: the name goes into the label at once; then the text is
  // replaced by the file's lines and the window is shown and brought to the front. When the
  // file cannot be read, an error box names it, the text and the window's visibility stay as
  // they were, and the result is false.
  bool ShowRules(const QString& gameName);

  QString GetGameText() const;
  QString GetRulesText() const;

  // "Rules/" + name + ".txt"; while a translation is installed (Translations::Language(),
  // "de"), "Rules/de/" + name + ".txt" where that file exists.
  static QString RulesPath(const QString& gameName);

 public slots:
  void DismissClick();

 private:
  QLabel* game_;
  QPlainTextEdit* rules_;
};
