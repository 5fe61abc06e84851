#include "ThemeFixtures.h"

#include <cstdio>
#include <stdexcept>

#include <zlib.h>

#include "Fixtures.h"
#include "PngFixture.h"

namespace themefixtures {

namespace {

constexpr const char* kRanks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
constexpr const char* kSuits[] = {"club", "diamond", "heart", "spade"};
constexpr char kSuitLetters[] = {'c', 'd', 'h', 's'};
constexpr int kBack = 52;
constexpr int kFirstBottom = 53;
constexpr int kSuitBottoms[] = {4, 7, 6, 5};  // PySolFC's bottom numbers of c, d, h, s

std::string Hex(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(colour));
  return text;
}

std::vector<uint8_t> Picture(const Cardset& c, uint32_t colour) {
  if (c.extension == ".png") {
    return fixtures::MakePng(
        fixtures::RgbPng(c.width, c.height, std::vector<uint32_t>(size_t(c.width * c.height), colour)));
  }
  fixtures::GifFrame gif;
  gif.width = c.width;
  gif.height = c.height;
  gif.palette = {colour, 0x000000};
  gif.indices.assign(size_t(c.width * c.height), 0);
  return fixtures::MakeGif(gif);
}

}  // namespace

uint32_t CardColour(int index) {
  // Well apart in every channel, so scaled and antialiased edges never blur two into one.
  return uint32_t((index * 37 % 256) << 16 | (255 - index * 4) << 8 | (index * 91 % 256));
}

std::string MakeSvg(SvgNaming naming, const std::set<int>& leave) {
  std::string svg =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5300\" height=\"150\">\n";
  auto add = [&](int index, const std::string& id) {
    if (leave.count(index)) return;
    svg += "<g id=\"" + id + "\" transform=\"translate(" + std::to_string(index * 100) + ",0)\">" +
           "<rect width=\"100\" height=\"150\" fill=\"" + Hex(CardColour(index)) + "\"/></g>\n";
  };
  for (int i = 0; i < 52; ++i) {
    const std::string rank = kRanks[i % 13], suit = kSuits[i / 13];
    add(i, naming == SvgNaming::Kde ? rank + "_" + suit : suit + "_" + rank);
  }
  add(kBack, "back");
  return svg + "</svg>\n";
}

std::vector<uint8_t> Gzip(const std::string& text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::vector<uint8_t> out(deflateBound(&stream, uLong(text.size())) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string UsualConfig(const Cardset& c) {
  return "PySolFC solitaire cardset;6;" + c.extension + ";1;52;0,0;0;0;0\ntest;Test cardset\n" +
         std::to_string(c.width) + " " + std::to_string(c.height) + " 8\n8 8 4 4\nback01" + c.extension +
         "\nback01" + c.extension + "\n";
}

void WriteCardset(const std::filesystem::path& folder, const Cardset& c) {
  std::filesystem::create_directories(folder);
  const std::string config = c.config.empty() ? UsualConfig(c) : c.config;
  fixtures::WriteBytes((folder / "config.txt").string(), std::vector<uint8_t>(config.begin(), config.end()));
  for (int i = 0; i < 52; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d%c", 1 + i % 13, kSuitLetters[i / 13]);
    fixtures::WriteBytes((folder / (name + c.extension)).string(), Picture(c, CardColour(i)));
  }
  fixtures::WriteBytes((folder / ("back01" + c.extension)).string(), Picture(c, CardColour(kBack)));
  if (!c.bottoms) return;
  for (int k = 0; k < 4; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "bottom%02d", kSuitBottoms[k]);
    fixtures::WriteBytes((folder / (name + c.extension)).string(), Picture(c, CardColour(kFirstBottom + k)));
  }
}

}  // namespace themefixtures
