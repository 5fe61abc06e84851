#include "KlondikeGuide.h"

#include <array>

#include "FoundationSafety.h"
#include "KlondikeRules.h"

namespace solver {

namespace {

using K = model::KlondikeRules;

constexpr std::array<PileRange, 2> kInterchangeable = {{
    {K::kFirstColumn, K::kLastColumn},
    {K::kFirstFoundation, K::kLastFoundation},
}};

constexpr int kFoundationCard = 40;
constexpr int kFaceDownCard = -100;
constexpr int kDeepColumn = -15;
constexpr int kStockTurn = -30;
constexpr int kRearrange = -10;
constexpr int kEmptyColumn = 5;

}  // namespace

std::span<const PileRange> KlondikeGuide::Interchangeable(const model::Position&) const {
  return kInterchangeable;
}

int KlondikeGuide::SafeMove(const model::Position& position, std::span<const model::Move> moves) const {
  const auto heights = FoundationHeights(position, K::kFirstFoundation, K::kLastFoundation);
  for (size_t i = 0; i < moves.size(); ++i) {
    const model::Move& m = moves[i];
    if (m.kind == model::MoveKind::Cards && K::IsColumn(m.from) && K::IsFoundation(m.to) &&
        NoLongerNeededAlternating(position.Top(m.from), heights))
      return int(i);
  }
  return -1;
}

int KlondikeGuide::Score(const model::Position& before, const model::Move& move,
                         const model::Position& after) const {
  int score = move.kind == model::MoveKind::TurnStock ? kStockTurn : 0;
  for (int f = K::kFirstFoundation; f <= K::kLastFoundation; ++f) score += kFoundationCard * after.Size(f);
  for (int c = K::kFirstColumn; c <= K::kLastColumn; ++c) {
    int faceDown = 0;
    for (const model::CardId card : after.Pile(c)) faceDown += card.FaceUp() ? 0 : 1;
    // A deep column of face-down cards costs more than its cards: dig it out first.
    score += kFaceDownCard * faceDown + kDeepColumn * faceDown * faceDown;
    if (after.Empty(c)) score += kEmptyColumn;
  }
  // A run moved between columns from a face-up card that uncovers no face-down card only
  // rearranges the table.
  if (move.kind == model::MoveKind::Cards && K::IsColumn(move.from) && K::IsColumn(move.to) &&
      move.index > 0 && before.At(move.from, move.index - 1).FaceUp())
    score += kRearrange;
  return score;
}

bool KlondikeGuide::TurnsStock(const model::Move& move) const { return move.kind == model::MoveKind::TurnStock; }

bool KlondikeGuide::UsesStock(const model::Move& move) const {
  return move.kind == model::MoveKind::Cards && move.from == K::kWaste;
}

bool KlondikeGuide::WorthTrying(const model::Position& before, const model::Move& move) const {
  // A run that lies on a face-up card moves onto another column only to rearrange it, unless
  // the card it uncovers can go to a foundation.
  if (!(move.kind == model::MoveKind::Cards && K::IsColumn(move.from) && K::IsColumn(move.to) &&
        move.index > 0 && before.At(move.from, move.index - 1).FaceUp()))
    return true;
  const model::CardId below = before.At(move.from, move.index - 1);
  return FoundationHeights(before, K::kFirstFoundation, K::kLastFoundation)[size_t(below.Suit())] ==
         below.Value() - 1;
}

}  // namespace solver
