#include "MonteCarloGuide.h"

#include <array>

#include "MonteCarloRules.h"

namespace solver {

namespace {

using M = model::MonteCarloRules;

constexpr int kPair = 100;
constexpr int kPairOpening = 10;  // per pair the position after the move offers

constexpr std::array<int, 1> kOutOfPlay = {M::kRemoved};

}  // namespace

std::span<const int> MonteCarloGuide::OutOfPlay() const { return kOutOfPlay; }

int MonteCarloGuide::Score(const model::Position&, const model::Move& move, const model::Position& after) const {
  if (move.kind != model::MoveKind::RemovePair) return 0;
  int pairs = 0;
  for (int a = M::kFirstGrid; a <= M::kLastGrid; ++a) {
    if (after.Empty(a)) continue;
    for (int b = a + 1; b <= M::kLastGrid; ++b)
      if (!after.Empty(b) && M::Touch(a, b) && after.Top(a).Value() == after.Top(b).Value()) ++pairs;
  }
  return kPair + kPairOpening * pairs + move.from;
}

}  // namespace solver
