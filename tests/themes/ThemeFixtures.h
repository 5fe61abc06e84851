#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Card themes that the theme tests make for themselves.
namespace themefixtures {

// The colour the fixtures give card `index` (0-51 the faces in the deck's order, 52 the back,
// 53-56 the empty-foundation pictures of clubs, diamonds, hearts and spades).
uint32_t CardColour(int index);

enum class SvgNaming { Kde, Gnome };

// An SVG document of cards: each card a rectangle of its colour, 100 x 150 user units,
// placed side by side, its element named as the naming says; the back "back". Cards in
// `leave` (indices as for CardColour) are left out.
std::string MakeSvg(SvgNaming naming, const std::set<int>& leave = {});
// `text` gzip-compressed, as an .svgz file holds it.
std::vector<uint8_t> Gzip(const std::string& text);

// A PySolFC cardset folder: config.txt (from `config`, or the usual one for the kind and
// size when empty), the 52 faces and back01, each a picture of its colour at width x height,
// in GIF or PNG, and (with `bottoms`) bottom04 to bottom07.
struct Cardset {
  std::string extension = ".gif";
  int width = 71;
  int height = 96;
  bool bottoms = false;
  std::string config;
};
void WriteCardset(const std::filesystem::path& folder, const Cardset& cardset);
std::string UsualConfig(const Cardset& cardset);

}  // namespace themefixtures
