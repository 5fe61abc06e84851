#pragma once

#include <string>

#include "Bitmap.h"

class Deck;

// Card themes made into decks of the card library. Three kinds are read:
//   - a KDE card theme folder (/usr/share/carddecks/svg-*): index.desktop names the SVG
//     document in its [KDE Backdeck] group's SVG key;
//   - an SVG document of cards, plain or gzip-compressed (.svg, .svgz), as GNOME's card
//     themes are (/usr/share/aisleriot/cards/*.svgz);
//   - a PySolFC cardset folder (config.txt and the pictures beside it).
// SVG themes are drawn at the size asked for, so they stay sharp at any size; cardsets'
// pictures are scaled by the card library's bilinear filter. Needs a QGuiApplication.
class ThemeImporter {
 public:
  enum class Kind { Unknown, KdeFolder, SvgFile, PysolFolder };

  // The card sizes an import takes.
  static constexpr int kMinSide = 16;
  static constexpr int kMaxSide = 2048;
  // The largest index.desktop read.
  static constexpr size_t kMaxIndexBytes = 1 << 20;

  // What `path` is: a folder holding index.desktop (KDE) or config.txt (PySolFC), or a file
  // ending in .svg or .svgz; Unknown otherwise (nothing is read but the folder's entries).
  static Kind KindOf(const std::string& path);

  // Draws the theme at `path` into `deck` at width x height: the 52 faces (values and suits
  // set), the back and the four placeholders, plain outlined ones where the theme has none;
  // the deck's size becomes width x height. All or nothing: false, `deck` untouched, with a
  // message naming the file and what is wrong in `error` (a size out of range, an unknown
  // kind of theme, an unreadable or malformed file, missing cards or back).
  static bool Import(const std::string& path, int width, int height, Deck& deck, std::string& error);

  // A placeholder for themes that have none: the table's grey a shade darker, a light
  // rounded outline, width x height.
  static Bitmap OutlinedPlaceholder(int width, int height);
};
