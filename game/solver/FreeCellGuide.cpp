#include "FreeCellGuide.h"

#include <array>

#include "FoundationSafety.h"
#include "FreeCellRules.h"

namespace solver {

namespace {

using F = model::FreeCellRules;

constexpr std::array<PileRange, 3> kInterchangeable = {{
    {F::kFirstFreeCell, F::kLastFreeCell},
    {F::kFirstFoundation, F::kLastFoundation},
    {F::kFirstColumn, F::kLastColumn},
}};

// The weights of the ordering heuristic.
constexpr int kFoundationCard = 100;
constexpr int kEmptyCell = 20;
constexpr int kEmptyColumn = 50;
constexpr int kBuriedWanted = 50;  // per card above a card a foundation wants next
constexpr int kOrderedCard = 5;   // per card in the alternating run that starts a column

}  // namespace

std::span<const PileRange> FreeCellGuide::Interchangeable(const model::Position&) const {
  return kInterchangeable;
}

int FreeCellGuide::SafeMove(const model::Position& position, std::span<const model::Move> moves) const {
  const auto heights = FoundationHeights(position, F::kFirstFoundation, F::kLastFoundation);
  for (size_t i = 0; i < moves.size(); ++i) {
    const model::Move& m = moves[i];
    if (m.kind == model::MoveKind::Cards && F::IsFoundation(m.to) &&
        NoLongerNeededAlternating(position.Top(m.from), heights))
      return int(i);
  }
  return -1;
}

int FreeCellGuide::Score(const model::Position&, const model::Move&, const model::Position& after) const {
  const auto heights = FoundationHeights(after, F::kFirstFoundation, F::kLastFoundation);
  int score = 0;
  for (int f = F::kFirstFoundation; f <= F::kLastFoundation; ++f) score += kFoundationCard * after.Size(f);
  for (int c = F::kFirstFreeCell; c <= F::kLastFreeCell; ++c) score += after.Empty(c) ? kEmptyCell : 0;
  for (int c = F::kFirstColumn; c <= F::kLastColumn; ++c) {
    const auto cards = after.Pile(c);
    if (cards.empty()) {
      score += kEmptyColumn;
      continue;
    }
    size_t ordered = 1;
    while (ordered < cards.size() && model::IsAlternateDescending(cards[ordered - 1], cards[ordered])) ++ordered;
    score += kOrderedCard * int(ordered);
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].Value() == heights[size_t(cards[i].Suit())] + 1)
        score -= kBuriedWanted * int(cards.size() - 1 - i);
  }
  return score;
}

}  // namespace solver
