#include "FoundationSafety.h"

#include <algorithm>

namespace solver {

namespace {

// An ace needs nothing; a two only an ace of the other colour, which goes up before it would.
constexpr int kAlwaysSafe = 2;

}  // namespace

std::array<int, model::kSuits> FoundationHeights(const model::Position& position, int first, int last) {
  std::array<int, model::kSuits> heights{};
  std::array<int, model::kSuits> piles{};
  for (int f = first; f <= last; ++f) {
    if (position.Empty(f)) continue;
    const model::CardId top = position.Top(f);
    const size_t suit = size_t(top.Suit());
    heights[suit] = piles[suit] == 0 ? top.Value() : std::min(heights[suit], top.Value());
    ++piles[suit];
  }
  // A suit with fewer piles than foundations of it counts as the lowest of them: empty.
  const int perSuit = (last - first + 1) / model::kSuits;
  for (size_t s = 0; s < heights.size(); ++s)
    if (piles[s] < perSuit) heights[s] = 0;
  return heights;
}

bool NoLongerNeededAlternating(model::CardId card, const std::array<int, model::kSuits>& heights) {
  const int value = card.Value();
  if (value <= kAlwaysSafe) return true;
  for (int suit = 0; suit < model::kSuits; ++suit) {
    const bool otherColour = (suit == model::kDiamonds || suit == model::kHearts) != (card.Color() == 1);
    if (otherColour && heights[size_t(suit)] < value - 1) return false;
  }
  return true;
}

}  // namespace solver
