#pragma once

#include <QString>

// The folder that holds the game's data ("Decks/" and "Rules/"): `programFolder` itself when
// it holds both (the build tree), else "../share/zelsolitaire" beside it when that exists
// (an installed program), else `programFolder`. Returned as an absolute, clean path.
QString FindDataFolder(const QString& programFolder);
