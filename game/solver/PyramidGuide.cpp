#include "PyramidGuide.h"

#include <array>

#include "PyramidRules.h"

namespace solver {

namespace {

using P = model::PyramidRules;

constexpr int kPyramidCard = 20;  // per pyramid card removed by the move
constexpr int kOtherCard = 5;     // per stock or waste card removed
constexpr int kTurn = -1;
constexpr int kRecycle = -5;

int ValueOfPile(int pile) { return P::IsPyramid(pile) ? kPyramidCard : kOtherCard; }

constexpr std::array<int, 1> kOutOfPlay = {P::kRemoved};

}  // namespace

std::span<const int> PyramidGuide::OutOfPlay() const { return kOutOfPlay; }

int PyramidGuide::SafeMove(const model::Position& position, std::span<const model::Move> moves) const {
  for (size_t i = 0; i < moves.size(); ++i)
    if (moves[i].kind == model::MoveKind::RemoveOne) return int(i);
  // A pair whose two values are left in one card each: those two cards can only ever leave
  // together, and taking them now frees what they cover.
  std::array<int, model::kKing + 1> left{};
  for (int pile = P::kFirstPyramid; pile <= P::kWaste; ++pile)
    for (const model::CardId card : position.Pile(pile)) ++left[size_t(card.Value())];
  for (size_t i = 0; i < moves.size(); ++i) {
    const model::Move& m = moves[i];
    if (m.kind == model::MoveKind::RemovePair && left[size_t(position.Top(m.from).Value())] == 1 &&
        left[size_t(position.Top(m.to).Value())] == 1)
      return int(i);
  }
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
