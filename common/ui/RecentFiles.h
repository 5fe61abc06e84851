#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

// A list of recently used files behind a submenu, shared by the game (recent decks) and the
// deck editor (recent projects): most recent first, no path twice, at most kCapacity entries.
// The list is kept in the per-user settings (organisation "ZelSoftware", application
// "ZelSolitaire") as the string list `settingsKey`, read at construction and written at every
// change. The submenu holds one entry per path and is disabled while the list is empty.
// The menu is not owned and must outlive the list.
class RecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 8;

  RecentFiles(QMenu* menu, const QString& settingsKey, QObject* parent = nullptr);

  // Puts `path` at the front (moving it there when it is already listed), drops the oldest
  // beyond the capacity, saves the list and refills the menu. An empty path is ignored.
  void Add(const QString& path);
  const QStringList& GetPaths() const { return paths_; }
  QMenu* GetMenu() const { return menu_; }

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
