#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "CardId.h"

namespace model {

// The random dealing of the card library's deck, card for card: a Mersenne Twister seeded with
// the deal's seed picks among the faces not yet dealt (the r-th unused one in the order suit *
// 13 + value - 1, r = next number mod cards left), and starts a new pass through the 52 faces
// after the last one. So a deal made from the model and one made through the deck with the
// same seed lay the same cards in the same places, and a seed keeps dealing the same cards in
// every later version.
class Dealer {
 public:
  explicit Dealer(uint32_t seed) : random_(seed) {}

  // The next face of the current pass (face up false, copy 0).
  CardId Pick();

 private:
  std::mt19937 random_;
  std::array<bool, kDeckFaces> used_{};
  int left_ = kDeckFaces;
};

// Gives each card of a deal its copy number: the n-th time a value and suit is dealt it is
// copy n - 1 (0 .. 7).
class CopyCounter {
 public:
  CardId Number(CardId card) {
    uint8_t& n = seen_[size_t(card.FaceIndex())];
    return CardId(card.Value(), card.Suit(), n++, card.FaceUp());
  }

 private:
  std::array<uint8_t, kDeckFaces> seen_{};
};

}  // namespace model
