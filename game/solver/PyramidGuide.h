#pragma once

#include "Guide.h"

namespace solver {

// Pyramid: a king leaves safely at once (it pairs with nothing and only covers cards). Pairs
// that take cards off the pyramid go first; turning the
// stock comes after every pair, turning the waste back last.
class PyramidGuide : public Guide {
 public:
  int SafeMove(const model::Position& position, std::span<const model::Move> moves) const override;
  bool TurnsStock(const model::Move& move) const override;
  bool UsesStock(const model::Move& move) const override;
  int Score(const model::Position& before, const model::Move& move,
            const model::Position& after) const override;
};

}  // namespace solver
