#pragma once

#include <QSettings>

#include "SettingsStore.h"

// Where the deck editor keeps what it remembers: the per-user settings of Zel Solitaire
// (organisation "ZelSoftware", application "ZelSolitaire"), group "DeckEditor". The game's
// checks guard the file: one that is a FIFO, a device or huge is never read, and the run then
// keeps its settings in a private folder (see SettingsStore::CheckFiles).
namespace EditorSettings {
inline constexpr char kOrganization[] = "ZelSoftware";
inline constexpr char kApplication[] = "ZelSolitaire";
// The main window's group: its placement ("Placement") and the recent projects
// ("RecentProjects") live here.
inline constexpr char kMainWinGroup[] = "DeckEditor/Forms/MainWin";

// Checks the settings files as SettingsStore::CheckFiles does; the program and its main
// window call it before anything reads the settings.
inline void CheckFiles() { SettingsStore::CheckFiles(); }

inline QSettings Open() {
  CheckFiles();
  return QSettings(kOrganization, kApplication);
}
}  // namespace EditorSettings
