#pragma once

#include <array>
#include <cstdint>

#include "Bitmap.h"
#include "Card.h"

// The 52 corner symbols that mark the faces of a deck made in the editor, one per face in
// face order: symbol k belongs to suit k / 13 and value k % 13 + 1. Each is a light tile of
// 13 x 23 pixels with a one-pixel black frame, showing the rank (A, 2-10, J, Q, K) above the
// suit's pip, black for Clubs and Spades, red for Diamonds and Hearts. Its four corner pixels
// hold kTransparent, a colour used nowhere else in the symbol, so they are left out when the
// symbol is drawn. Drawn from our own small bitmap font, so the artwork is the same
// everywhere; the deck's cards carry the symbols enlarged to 26 x 46 with BilinearFilter.
class CornerSymbols {
 public:
  static constexpr int kCount = 52;
  static constexpr int kWidth = 13;
  static constexpr int kHeight = 23;
  static constexpr int kLargeWidth = 26;
  static constexpr int kLargeHeight = 46;
  static constexpr uint32_t kTransparent = Rgb(255, 255, 255);
  static constexpr uint32_t kTile = Rgb(252, 250, 240);
  static constexpr uint32_t kFrame = Rgb(0, 0, 0);
  static constexpr uint32_t kBlackInk = Rgb(0, 0, 0);
  static constexpr uint32_t kRedInk = Rgb(208, 0, 0);

  // Draws all 52 symbols and their enlargements.
  CornerSymbols();

  static constexpr int IndexOf(int value, CardSuit suit) { return value + 13 * int(suit) - 1; }
  // Draws symbol k (0-51) at 13 x 23.
  static Bitmap Draw(int k);

  // Symbol k (0-51) at 13 x 23 and at 26 x 46; owned by this object.
  const Bitmap& Get(int k) const { return small_[size_t(k)]; }
  const Bitmap& GetLarge(int k) const { return large_[size_t(k)]; }

 private:
  std::array<Bitmap, kCount> small_;
  std::array<Bitmap, kCount> large_;
};
