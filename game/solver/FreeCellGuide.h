#pragma once

#include "Guide.h"

namespace solver {

// Free Cell: the free cells, the foundations and the columns are each interchangeable. A
// card goes to a foundation safely when both foundations of the other colour hold the card
// below it (no card could ever be laid on it). Moves that fill the foundations, empty free
// cells and columns and dig out the cards the foundations want next go first.
class FreeCellGuide : public Guide {
 public:
  std::span<const PileRange> Interchangeable(const model::Position& position) const override;
  int SafeMove(const model::Position& position, std::span<const model::Move> moves) const override;
  int Score(const model::Position& before, const model::Move& move,
            const model::Position& after) const override;
};

}  // namespace solver
