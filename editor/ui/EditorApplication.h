#pragma once

#include <QApplication>

// The deck editor's application object: settings names, and an exception that escapes an
// event handler is shown in an error box ("Error - Deck Editor") while the program goes on.
class EditorApplication : public QApplication {
  Q_OBJECT

 public:
  EditorApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
