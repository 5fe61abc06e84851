/*
 * Keeps the recent-projects list in three places: in memory, in the settings and in its submenu.
 * The constructor reads and filters the stored list. Add reorders and trims the list, then saves
 * it and rebuilds the menu.
 */
#include "RecentProjects.h"

#include "EditorSettings.h"

#include <QAction>
#include <QMenu>

RecentProjects::RecentProjects(QMenu* menu, const QString& group, QObject* parent)
    : QObject(parent), menu_(menu), key_(group + "/RecentProjects") {
  const QVariant stored = EditorSettings::Open().value(key_);
  // A list of one entry reads back from the INI file as a plain string.
  const QStringList read =
      stored.typeId() == QMetaType::QString ? QStringList{stored.toString()} : stored.toStringList();
  for (const QString& path : read) {
    // Empty, repeated and surplus stored entries are dropped, so at most the first eight distinct
    // paths are kept.
    if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kCapacity) paths_.append(path);
  }
  FillMenu();
}

void RecentProjects::Add(const QString& path) {
  if (path.isEmpty()) return;
  // With [a, b, c], adding b gives [b, a, c].
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kCapacity) paths_.removeLast();
  Save();
  FillMenu();
}

void RecentProjects::Save() const { EditorSettings::Open().setValue(key_, paths_); }

void RecentProjects::FillMenu() {
  menu_->clear();
  for (const QString& path : paths_) {
    QString caption = path;
    // Doubled so that a `&` in a path shows as itself and does not mark a shortcut letter.
    caption.replace('&', "&&");
    QAction* action = menu_->addAction(caption);
    connect(action, &QAction::triggered, this, [this, path] { emit EntryChosen(path); });
  }
  menu_->setEnabled(!paths_.isEmpty());
  menu_->menuAction()->setEnabled(!paths_.isEmpty());
}
