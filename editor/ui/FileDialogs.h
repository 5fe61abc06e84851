#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The editor's file dialogs. Each returns the chosen path(s), or nothing when the user
// cancelled. Virtual so that tests can answer in place of the user.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // "Deck project (*.zdp)", default extension zdp, preset to the current project's path.
  virtual QString ChooseProjectToOpen(QWidget* parent, const QString& current);
  // The same filter, empty file name.
  virtual QString ChooseProjectToSave(QWidget* parent);
  // "Import picture": several files, the picture filters, preset to the selected record's
  // picture. The files come in the dialog's order.
  virtual QStringList ChoosePictures(QWidget* parent, const QString& current);
  // "Deck file (*.deck)", default extension deck, empty file name.
  virtual QString ChooseDeckToSave(QWidget* parent);
  // "Import card theme": one existing file, a GNOME theme (*.svgz, *.svg) or the
  // index.desktop of a KDE theme's folder or the config.txt of a PySolFC cardset's, opened
  // where the desktop's themes are installed.
  virtual QString ChooseTheme(QWidget* parent);

  // The picture dialog's filters, "All (...)" first, then one per type (PNG among them).
  static QStringList PictureFilters();
};
