#pragma once

namespace model {

// A length on the table in card units: num / den of the card's width (or height), plus a fixed
// number of pixels, the fraction rounded down as the integer formulas of the layout always did.
// Rows that stand a rounded-down fraction of a card apart add `steps` times (length / stepDen),
// rounded down before it is repeated: Pyramid's row r starts r * (height / 3) lower, which no
// single fraction gives at every card size.
struct Extent {
  int num = 0;
  int den = 1;
  int pixels = 0;
  bool ofWidth = true;  // a fraction of the card's width, else of its height
  int steps = 0;
  int stepDen = 1;

  constexpr int Pixels(int cardWidth, int cardHeight) const {
    const int length = ofWidth ? cardWidth : cardHeight;
    return length * num / den + steps * (length / stepDen) + pixels;
  }
};

constexpr Extent Widths(int num, int den = 1, int pixels = 0) { return {num, den, pixels, true}; }
constexpr Extent Heights(int num, int den = 1, int pixels = 0) { return {num, den, pixels, false}; }
constexpr Extent Pixels(int pixels) { return {0, 1, pixels, true}; }
// `base` plus `steps` times its card length divided by `stepDen`, rounded down first.
constexpr Extent WithSteps(Extent base, int steps, int stepDen) {
  base.steps = steps;
  base.stepDen = stepDen;
  return base;
}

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
