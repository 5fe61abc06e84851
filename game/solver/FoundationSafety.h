#pragma once

#include <array>

#include "CardId.h"
#include "Position.h"

namespace solver {

// The highest value on the foundations of each suit, read from foundation piles `first` ..
// `last` that are built up by suit from the ace (0 where a suit has none). With several
// foundations of a suit, the lowest of them.
std::array<int, model::kSuits> FoundationHeights(const model::Position& position, int first, int last);

// Whether `card` can never be needed in a column built down in alternating colours: both
// suits of the other colour already hold the card below it on their foundations (or it is
// an ace or a two).
bool NoLongerNeededAlternating(model::CardId card, const std::array<int, model::kSuits>& heights);

}  // namespace solver
