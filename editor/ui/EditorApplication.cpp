#include "EditorApplication.h"

#include "EditorSettings.h"

#include <QMessageBox>

#include <exception>

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(EditorSettings::kOrganization);
  setApplicationName(EditorSettings::kApplication);
  // A settings file that is no regular file must be set aside before anything reads it.
  EditorSettings::CheckFiles();
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  QString message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    message = QString::fromLocal8Bit(error.what());
  } catch (...) {
    message = tr("An unexpected error occurred.");
  }
  QMessageBox::critical(activeWindow(), tr("Error - Deck Editor"), message);
  return false;
}
