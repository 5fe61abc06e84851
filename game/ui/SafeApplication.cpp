/*
 * Every event passes through notify inside a try block. An exception that leaves a handler is
 * shown in a critical box over the active window, and the event then counts as not handled.
 */
#include "SafeApplication.h"

#include "MessageHook.h"

#include <exception>

SafeApplication::SafeApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool SafeApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowError(tr("An unexpected error occurred."));
  }
  return false;
}

void SafeApplication::ShowError(const QString& message) {
  MessageHook::ShowMessage(activeWindow(), QMessageBox::Critical, tr("Error - Zel Solitaire"),
                           message);
}
