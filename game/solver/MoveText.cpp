#include "MoveText.h"

namespace solver {

std::string MoveText(const model::Rules& rules, const model::Position& before, const model::Move& move) {
  switch (move.kind) {
    case model::MoveKind::Cards: {
      const int count = move.from < before.PileCount() ? before.Size(move.from) - move.index : 0;
      return rules.PileName(move.from) + " " + rules.PileName(move.to) + " " + std::to_string(count);
    }
    case model::MoveKind::TurnStock:
      return "turn";
    case model::MoveKind::RecycleWaste:
      return "recycle";
    case model::MoveKind::DealRow:
      return "deal";
    case model::MoveKind::RemovePair:
      return "pair " + rules.PileName(move.from) + " " + rules.PileName(move.to);
    case model::MoveKind::RemoveOne:
      return "remove " + rules.PileName(move.from);
    case model::MoveKind::CloseUp:
      return "close";
  }
  return "?";
}

}  // namespace solver
