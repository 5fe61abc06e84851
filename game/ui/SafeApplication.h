#pragma once

#include <QApplication>

// The game's application object. An exception that escapes an event handler is shown in an
// error box ("Error - Zel Solitaire") and the program goes on, instead of ending it.
class SafeApplication : public QApplication {
  Q_OBJECT

 public:
  SafeApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The standard error box for an exception's message.
  static void ShowError(const QString& message);
};
