/*
 * Keeps the recent-files list in memory, in the settings and in the submenu in step. The
 * constructor reads the stored list, and Add edits it and writes the whole list back through Save.
 * Both then end in FillMenu, which rebuilds one action per path.
 */
#include "RecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {
QSettings OpenSettings() { return QSettings("ZelSoftware", "ZelSolitaire"); }
}  // namespace

RecentFiles::RecentFiles(QMenu* menu, const QString& settingsKey, QObject* parent)
    : QObject(parent), menu_(menu), key_(settingsKey) {
  const QVariant stored = OpenSettings().value(key_);
  // A list of one entry reads back as a plain string from the INI file.
  const QStringList read =
      stored.typeId() == QMetaType::QString ? QStringList{stored.toString()} : stored.toStringList();
  for (const QString& path : read) {
    // Applies the same rules Add keeps to whatever the settings hold: empty entries, repeats and
    // anything past kCapacity are dropped, and the first (most recent) copy of a path is kept.
    if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kCapacity) paths_.append(path);
  }
  FillMenu();
}

void RecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return;
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kCapacity) paths_.removeLast();
  Save();
  FillMenu();
}

void RecentFiles::Save() const { OpenSettings().setValue(key_, paths_); }

void RecentFiles::FillMenu() {
  // clear() deletes the previous actions, and with them their connections, so entries never pile
  // up.
  menu_->clear();
  for (const QString& path : paths_) {
    QString caption = path;
    caption.replace('&', "&&");  // shown, not taken as an accelerator
    QAction* action = menu_->addAction(caption);
    // Each lambda captures its own copy of the path, so the signal carries that entry even after
    // the list changes.
    connect(action, &QAction::triggered, this, [this, path] { emit EntryChosen(path); });
  }
  menu_->setEnabled(!paths_.isEmpty());
  menu_->menuAction()->setEnabled(!paths_.isEmpty());
}
