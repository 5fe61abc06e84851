#include "PyramidGuide.h"

#include "PyramidRules.h"

namespace solver {

namespace {

using P = model::PyramidRules;

constexpr int kPyramidCard = 20;  // per pyramid card removed by the move
constexpr int kOtherCard = 5;     // per stock or waste card removed
constexpr int kTurn = -1;
constexpr int kRecycle = -5;

int ValueOfPile(int pile) { return P::IsPyramid(pile) ? kPyramidCard : kOtherCard; }

}  // namespace

int PyramidGuide::SafeMove(const model::Position&, std::span<const model::Move> moves) const {
  for (size_t i = 0; i < moves.size(); ++i)
    if (moves[i].kind == model::MoveKind::RemoveOne) return int(i);
  return -1;
}

int PyramidGuide::Score(const model::Position&, const model::Move& move, const model::Position&) const {
  switch (move.kind) {
    case model::MoveKind::RemovePair:
      return ValueOfPile(move.from) + ValueOfPile(move.to);
    case model::MoveKind::RemoveOne:
      return ValueOfPile(move.from);
    case model::MoveKind::TurnStock:
      return kTurn;
    case model::MoveKind::RecycleWaste:
      return kRecycle;
    default:
      return 0;
  }
}

bool PyramidGuide::TurnsStock(const model::Move& move) const {
  return move.kind == model::MoveKind::TurnStock || move.kind == model::MoveKind::RecycleWaste;
}

bool PyramidGuide::UsesStock(const model::Move& move) const {
  auto stockOrWaste = [](int pile) { return pile == P::kStock || pile == P::kWaste; };
  switch (move.kind) {
    case model::MoveKind::RemovePair:
      return stockOrWaste(move.from) || stockOrWaste(move.to);
    case model::MoveKind::RemoveOne:
      return stockOrWaste(move.from);
    default:
      return false;
  }
}

}  // namespace solver
