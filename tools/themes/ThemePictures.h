#pragma once

#include <string>
#include <vector>

// A card theme (see ThemeImporter) written as 57 PNG pictures into a new folder, for the deck
// editor's project, where each card keeps a picture file of its own. Needs a QGuiApplication.
class ThemePictures {
 public:
  // The pictures' names, in the order Write returns their paths: the back, the four
  // placeholders (clubs, diamonds, hearts, spades), then the faces suit by suit (clubs,
  // diamonds, hearts, spades), ace to king: "back.png", "placeholder1.png" .. "placeholder4.png",
  // "01c.png" .. "13s.png".
  static std::vector<std::string> FileNames();

  // The theme that `chosen` stands for: a KDE theme's index.desktop or a PySolFC cardset's
  // config.txt stands for the folder holding it; anything else for itself.
  static std::string ThemeOf(const std::string& chosen);
  // A folder name for the theme at `theme`: its folder's or file's name without the
  // extension, with characters that do not belong in a file name replaced by '_'; "theme" when
  // nothing is left.
  static std::string NameOf(const std::string& theme);

  // Draws the theme at `theme` at width x height and writes its 57 pictures into a folder made
  // for them under `parent` (made when missing): `parent`/NAME, or NAME 2, NAME 3, ... when that
  // exists already, NAME from NameOf. Nothing existing is ever overwritten. `paths` receives
  // the 57 pictures' paths in FileNames' order. All or nothing: false with a message in `error`
  // (the theme refused, as ThemeImporter::Import says, or a folder or picture that could not be
  // written), the new folder removed again and `paths` untouched.
  static bool Write(const std::string& theme, const std::string& parent, int width, int height,
                    std::vector<std::string>& paths, std::string& error);
};
