#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

// The list of recently loaded decks behind the "Recent decks" submenu: most recent first, no
// path twice, at most kCapacity entries. The list is kept in the settings as the string list
// "RecentDecks" of the group `section` (the main window's placement group), read at
// construction and written at every change. The submenu holds one entry per path and is
// disabled while the list is empty. Owned by the menu's window.
class RecentDecks : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 8;

  RecentDecks(QMenu* menu, const QString& section, QObject* parent = nullptr);

  // Puts `path` at the front (moving it there when it is already listed), drops the oldest
  // beyond the capacity, saves the list and refills the menu. An empty path is ignored.
  void Add(const QString& path);
  const QStringList& GetPaths() const { return paths_; }
  QMenu* GetMenu() const { return menu_; }

 signals:
  // An entry of the submenu was chosen.
  void EntryClicked(const QString& path);

 private:
  void Save() const;
  void FillMenu();

  QMenu* menu_;
  QString key_;
  QStringList paths_;
};
