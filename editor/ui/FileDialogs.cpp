#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {

constexpr char kProjectFilter[] = "Deck project (*.zdp)";
constexpr char kDeckFilter[] = "Deck file (*.deck)";
// Where the Debian packages install the desktops' card themes, first found first.
constexpr const char* kThemeFolders[] = {"/usr/share/carddecks", "/usr/share/aisleriot/cards"};

QString ChooseOne(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ChooseSavePath(QWidget* parent, const char* filter, const char* suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  return ChooseOne(dialog);
}

}  // namespace

QStringList FileDialogs::PictureFilters() {
  // Qt separates the patterns of one filter by spaces.
  return {"All (*.gif *.png *.jpeg *.jpg *.bmp *.ico *.emf *.wmf)",
          "CompuServe GIF Image (*.gif)",
          "Portable Network Graphics (*.png)",
          "JPEG Image File (*.jpeg)",
          "JPEG Image File (*.jpg)",
          "Bitmaps (*.bmp)",
          "Icons (*.ico)",
          "Enhanced Metafiles (*.emf)",
          "Metafiles (*.wmf)"};
}

QString FileDialogs::ChooseProjectToOpen(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(kProjectFilter);
  dialog.setDefaultSuffix("zdp");
  if (!current.isEmpty()) dialog.selectFile(current);
  return ChooseOne(dialog);
}

QString FileDialogs::ChooseProjectToSave(QWidget* parent) {
  return ChooseSavePath(parent, kProjectFilter, "zdp");
}

QStringList FileDialogs::ChoosePictures(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent, "Import picture");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(PictureFilters());
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString FileDialogs::ChooseDeckToSave(QWidget* parent) {
  return ChooseSavePath(parent, kDeckFilter, "deck");
}

QString FileDialogs::ChooseTheme(QWidget* parent) {
  QFileDialog dialog(parent, "Import card theme");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Card themes (*.svgz *.svg index.desktop config.txt)", "All files (*)"});
  for (const char* folder : kThemeFolders) {
    if (QDir(folder).exists()) {
      dialog.setDirectory(folder);
      break;
    }
  }
  return ChooseOne(dialog);
}
