#pragma once

namespace model {

// A length on the table in card units: num / den of the card's width (or height), plus a fixed
// number of pixels, the fraction rounded down as the integer formulas of the layout always did.
struct Extent {
  int num = 0;
  int den = 1;
  int pixels = 0;
  bool ofWidth = true;  // a fraction of the card's width, else of its height

  constexpr int Pixels(int cardWidth, int cardHeight) const {
    return (ofWidth ? cardWidth : cardHeight) * num / den + pixels;
  }
};

constexpr Extent Widths(int num, int den = 1, int pixels = 0) { return {num, den, pixels, true}; }
constexpr Extent Heights(int num, int den = 1, int pixels = 0) { return {num, den, pixels, false}; }
constexpr Extent Pixels(int pixels) { return {0, 1, pixels, true}; }

// Where a pile lies: its top-left corner, and the step from one shown card to the next.
struct PileLayout {
  Extent left;
  Extent top;
  Extent fanX;
  Extent fanY;
};

// The table's size.
struct TableSize {
  Extent width;
  Extent height;
};

}  // namespace model
