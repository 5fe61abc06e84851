#pragma once

#include <QtGlobal>

// The texts of the game registry (game/model/GameRegistry.cpp, no Qt there) that the windows
// show through tr(): the "Game type" items (TMainWin) and the level dialogs' titles and choices
// (TLevelWin). Listed here so that lupdate finds them; a text missing here stays English.
namespace RegistryTexts {
inline constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("TMainWin", "&Klondike"),
    QT_TRANSLATE_NOOP("TMainWin", "&Free Cell"),
    QT_TRANSLATE_NOOP("TMainWin", "&Spider"),
    QT_TRANSLATE_NOOP("TMainWin", "&Monte Carlo"),
    QT_TRANSLATE_NOOP("TMainWin", "&Pyramid"),
    QT_TRANSLATE_NOOP("TMainWin", "&Diplomat"),
    QT_TRANSLATE_NOOP("TLevelWin", "Spider - Zel Solitaire"),
    QT_TRANSLATE_NOOP("TLevelWin", "Diplomat - Zel Solitaire"),
    QT_TRANSLATE_NOOP("TLevelWin", "Thinking is tiring (1 suit)"),
    QT_TRANSLATE_NOOP("TLevelWin", "Got plenty of time to waste (2 suits)"),
    QT_TRANSLATE_NOOP("TLevelWin", "Mission Impossible (4 suits)"),
    QT_TRANSLATE_NOOP("TLevelWin", "Normal (any card can move to an empty cell)"),
    QT_TRANSLATE_NOOP("TLevelWin", "Hard (only kings can move to an empty cell)"),
};
}  // namespace RegistryTexts
