/*
 * Builds and runs the editor's Qt file dialogs and returns the chosen path or paths, or an empty
 * result on cancel. The helpers in the anonymous namespace translate filters under the
 * "FileDialogs" context and share the accept-and-read step. The two save dialogs share one builder
 * that differs only in filter and suffix.
 */
#include "FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

// Translates under the same context that QT_TRANSLATE_NOOP gave the filter strings, so the marked
// texts are found at run time.
QString Tr(const char* text) { return QCoreApplication::translate("FileDialogs", text); }

// These are only marked for translation here; Tr translates them when a dialog is built.
constexpr const char* kProjectFilter = QT_TRANSLATE_NOOP("FileDialogs", "Deck project (*.zdp)");
constexpr const char* kDeckFilter = QT_TRANSLATE_NOOP("FileDialogs", "Deck file (*.deck)");
// Where the Debian packages install the desktops' card themes, first found first.
constexpr const char* kThemeFolders[] = {"/usr/share/carddecks", "/usr/share/aisleriot/cards"};

// Empty when the dialog was cancelled or returned no selection, otherwise the first selected file.
QString ChooseOne(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ChooseSavePath(QWidget* parent, const char* filter, const char* suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user name a file that does not exist yet, and the default suffix is added to
  // a name typed without one.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(Tr(filter));
  dialog.setDefaultSuffix(suffix);
  return ChooseOne(dialog);
}

}  // namespace

QStringList FileDialogs::PictureFilters() {
  // Qt separates the patterns of one filter by spaces.
  return {QCoreApplication::translate("FileDialogs", "All (*.gif *.png *.jpeg *.jpg *.bmp *.ico *.emf *.wmf)"),
          QCoreApplication::translate("FileDialogs", "CompuServe GIF Image (*.gif)"),
          QCoreApplication::translate("FileDialogs", "Portable Network Graphics (*.png)"),
          QCoreApplication::translate("FileDialogs", "JPEG Image File (*.jpeg)"),
          QCoreApplication::translate("FileDialogs", "JPEG Image File (*.jpg)"),
          QCoreApplication::translate("FileDialogs", "Bitmaps (*.bmp)"),
          QCoreApplication::translate("FileDialogs", "Icons (*.ico)"),
          QCoreApplication::translate("FileDialogs", "Enhanced Metafiles (*.emf)"),
          QCoreApplication::translate("FileDialogs", "Metafiles (*.wmf)")};
}

QString FileDialogs::ChooseProjectToOpen(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile accepts only a file that is already there.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Tr(kProjectFilter));
  dialog.setDefaultSuffix("zdp");
  if (!current.isEmpty()) dialog.selectFile(current);
  return ChooseOne(dialog);
}

QString FileDialogs::ChooseProjectToSave(QWidget* parent) {
  return ChooseSavePath(parent, kProjectFilter, "zdp");
}

QStringList FileDialogs::ChoosePictures(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent, QCoreApplication::translate("FileDialogs", "Import picture"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFiles allows several files; the other dialogs return one.
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(PictureFilters());
  if (!current.isEmpty()) dialog.selectFile(current);
  // A cancel returns an empty list.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString FileDialogs::ChooseDeckToSave(QWidget* parent) {
  return ChooseSavePath(parent, kDeckFilter, "deck");
}

QString FileDialogs::ChooseTheme(QWidget* parent) {
  QFileDialog dialog(parent, QCoreApplication::translate("FileDialogs", "Import card theme"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QCoreApplication::translate("FileDialogs", "Card themes (*.svgz *.svg index.desktop config.txt)"),
                          QCoreApplication::translate("FileDialogs", "All files (*)")});
  // When neither folder exists, the dialog keeps its default directory.
  for (const char* folder : kThemeFolders) {
    if (QDir(folder).exists()) {
      dialog.setDirectory(folder);
      break;
    }
  }
  return ChooseOne(dialog);
}
