/*
 * Keeps a most-recent-first list of deck paths, at most kCapacity long, in the settings value
 * section/RecentDecks, and mirrors it in menu_, where each action emits EntryClicked with its
 * path. Each Add saves the list and rebuilds the menu.
 */
#include "RecentDecks.h"

#include "SettingsStore.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

RecentDecks::RecentDecks(QMenu* menu, const QString& section, QObject* parent)
    : QObject(parent), menu_(menu), key_(section + "/RecentDecks") {
  const QVariant stored = QSettings(SettingsStore::kOrganization, SettingsStore::kApplication).value(key_);
  // A list of one entry reads back as a plain string from the INI file.
  const QStringList read =
      stored.typeId() == QMetaType::QString ? QStringList{stored.toString()} : stored.toStringList();
  for (const QString& path : read) {
    // Empty entries and duplicates are dropped, and entries past kCapacity are cut off, keeping
    // the first ones read.
    if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kCapacity) paths_.append(path);
  }
  FillMenu();
}

void RecentDecks::Add(const QString& path) {
  if (path.isEmpty()) return;
  // An existing path moves to the front: adding b to [a, b, c] gives [b, a, c].
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kCapacity) paths_.removeLast();
  Save();
  FillMenu();
}

void RecentDecks::Save() const {
  QSettings(SettingsStore::kOrganization, SettingsStore::kApplication).setValue(key_, paths_);
}

void RecentDecks::FillMenu() {
  menu_->clear();
  for (const QString& path : paths_) {
    QString caption = path;
    // A doubled ampersand shows as itself instead of marking a shortcut letter.
    caption.replace('&', "&&");
    QAction* action = menu_->addAction(caption);
    connect(action, &QAction::triggered, this, [this, path] { emit EntryClicked(path); });
  }
  // With an empty list, both the menu and its entry in the parent menu are disabled.
  menu_->setEnabled(!paths_.isEmpty());
  menu_->menuAction()->setEnabled(!paths_.isEmpty());
}
