#pragma once

#include <string>
#include <vector>

#include "ThemeImporter.h"

// The card themes installed on the machine, as the game's "Choose a deck" window lists them:
// KDE theme folders ("svg-*" folders holding index.desktop), GNOME theme files (*.svgz) and
// PySolFC cardset folders (holding config.txt). Nothing but folder entries, index.desktop and
// config.txt is read.
class ThemeCatalog {
 public:
  // Where Find looks for each kind.
  struct Roots {
    std::vector<std::string> kde;
    std::vector<std::string> gnome;
    std::vector<std::string> pysol;
  };
  struct Theme {
    std::string name;  // shown to the user: KDE's Name key, PySolFC's cardset name, GNOME's file name
    std::string path;  // what ThemeImporter::Import takes
    ThemeImporter::Kind kind = ThemeImporter::Kind::Unknown;
    std::string id;    // a file name for the theme's deck: "kde-", "gnome-" or "pysol-" + ThemePictures::NameOf
    std::string desktop;  // "KDE", "GNOME" or "PySolFC"
  };

  // The most entries of one folder looked at.
  static constexpr size_t kMaxFolderEntries = 10000;

  // The folders where the Debian packages install the desktops' themes
  // (/usr/share/carddecks, /usr/share/aisleriot/cards), and `dataFolder`/cardsets for PySolFC.
  static Roots InstalledRoots(const std::string& dataFolder);

  // The themes under `roots`, sorted by name (without regard to case), then by kind. Folders
  // that are missing or unreadable are passed over.
  static std::vector<Theme> Find(const Roots& roots);
};
