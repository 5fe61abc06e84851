#pragma once

#include <QSettings>

// Where the deck editor keeps what it remembers: the per-user settings of Zel Solitaire
// (organisation "ZelSoftware", application "ZelSolitaire"), group "DeckEditor".
namespace EditorSettings {
inline constexpr char kOrganization[] = "ZelSoftware";
inline constexpr char kApplication[] = "ZelSolitaire";
// The main window's group: its placement ("Placement") and the recent projects
// ("RecentProjects") live here.
inline constexpr char kMainWinGroup[] = "DeckEditor/Forms/MainWin";

inline QSettings Open() { return QSettings(kOrganization, kApplication); }
}  // namespace EditorSettings
