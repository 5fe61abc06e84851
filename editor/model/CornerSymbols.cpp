/*
 * Draws the 52 corner symbols from two tables of text glyphs and keeps each one at its small and
 * its enlarged size. Draw turns an index into a rank and a suit, fills the framed tile and marks
 * its corners with the transparent colour. It then stamps the rank glyph at row 2 and the pip
 * glyph at row 12. The constructor calls Draw for every index, then BilinearFilter to make the
 * large copy.
 */
#include "CornerSymbols.h"

#include <string_view>

#include "Bilinear.h"
#include "Canvas.h"

namespace {

// The font: '#' is ink. Every glyph is kGlyphRows high; widths vary and glyphs are centred.
constexpr int kGlyphRows = 9;
using Glyph = std::array<std::string_view, kGlyphRows>;

// Ranks 1 (A) to 13 (K); "10" is drawn from the digits one and zero.
constexpr std::array<Glyph, 13> kRankGlyphs = {{
    {"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "#######", "##...##", "##...##"},
    {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "######"},
    {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##.", "....##."},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
    {"..###.", ".##...", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##..."},
    {".####.", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "...##.", ".###.."},
    {".##..###.", "###.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##..###."},
    {"..####", "....##", "....##", "....##", "....##", "....##", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##.###", ".####.", "....##"},
    {"##...##", "##..##.", "##.##..", "####...", "###....", "####...", "##.##..", "##..##.", "##...##"},
}};

// Pips in CardSuit order: Clubs, Diamonds, Hearts, Spades.
constexpr std::array<Glyph, 4> kPipGlyphs = {{
    {"...###...", "..#####..", "..#####..", ".##.#.##.", "#########", "#########", ".##.#.##.", "....#....", "..#####.."},
    {"....#....", "...###...", "..#####..", ".#######.", "#########", ".#######.", "..#####..", "...###...", "....#...."},
    {".##...##.", "####.####", "#########", "#########", "#########", ".#######.", "..#####..", "...###...", "....#...."},
    {"....#....", "...###...", "..#####..", ".#######.", "#########", "#########", ".##.#.##.", "....#....", "...###..."},
}};

// Rows of the tile where the rank and the pip start; the frame takes row 0 and row 22.
constexpr int kRankTop = 2;
// The rank covers rows 2 to 10 and the pip rows 12 to 20. This leaves one tile row between the
// frame and the rank, between the rank and the pip, and between the pip and the frame.
constexpr int kPipTop = 12;

void DrawGlyph(Canvas& canvas, const Glyph& glyph, int top, uint32_t ink) {
  // Glyphs are centred by their first row's width. A 7-wide glyph starts at column (13 - 7) / 2 =
  // 3, and the 9-wide "10" at column 2.
  const int left = (CornerSymbols::kWidth - int(glyph[0].size())) / 2;
  for (int row = 0; row < kGlyphRows; ++row) {
    for (size_t col = 0; col < glyph[size_t(row)].size(); ++col) {
      // Only ink pixels are set, so '.' leaves the tile colour showing.
      if (glyph[size_t(row)][col] == '#') canvas.SetPixel(left + int(col), top + row, ink);
    }
  }
}

}  // namespace

Bitmap CornerSymbols::Draw(int k) {
  // Example: k = 22 gives value 22 % 13 + 1 = 10 and suit 22 / 13 = 1, which is Diamonds, so the
  // symbol is drawn in red.
  const int value = k % 13 + 1;
  const auto suit = CardSuit(k / 13);
  const uint32_t ink = (suit == Diamonds || suit == Hearts) ? kRedInk : kBlackInk;
  Bitmap symbol(kWidth, kHeight);
  Canvas canvas(symbol);
  canvas.FillRect(Rect{0, 0, kWidth, kHeight}, kTile, kFrame);
  for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    // These four pixels overwrite the frame's corners. DrawSymbolPair takes pixel (0, 0) as the
    // colour to leave out.
    canvas.SetPixel(x, y, kTransparent);
  }
  DrawGlyph(canvas, kRankGlyphs[size_t(value - 1)], kRankTop, ink);
  DrawGlyph(canvas, kPipGlyphs[size_t(suit)], kPipTop, ink);
  return symbol;
}

CornerSymbols::CornerSymbols() {
  for (int k = 0; k < kCount; ++k) {
    small_[size_t(k)] = Draw(k);
    // small_[k] must be finished before this call, because BilinearFilter reads it to fill
    // large_[k].
    BilinearFilter(small_[size_t(k)], large_[size_t(k)], kLargeWidth, kLargeHeight);
  }
}
