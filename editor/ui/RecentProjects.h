#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

// The recently opened or saved projects behind the "&Reopen" submenu: most recent first, no
// path twice, at most kCapacity entries. Kept in the settings as the string list
// "RecentProjects" of the group `group`, read at construction and written at every change.
// The submenu holds one entry per path and is disabled while the list is empty.
class RecentProjects : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 8;

  // `menu` is filled and enabled by this object but stays owned by its window.
  RecentProjects(QMenu* menu, const QString& group, QObject* parent = nullptr);

  // Puts `path` first (moving it there when already listed), drops the oldest beyond the
  // capacity, saves the list and refills the menu. An empty path is ignored.
  void Add(const QString& path);
  const QStringList& GetPaths() const { return paths_; }

 signals:
  // An entry of the submenu was chosen.
  void EntryChosen(const QString& path);

 private:
  void Save() const;
  void FillMenu();

  QMenu* menu_;
  QString key_;
  QStringList paths_;
};
