#include "DiplomatGuide.h"

#include <algorithm>
#include <array>

#include "DiplomatRules.h"
#include "DiplomatSearch.h"
#include "FoundationSafety.h"

namespace solver {

namespace {

using D = model::DiplomatRules;

constexpr std::array<PileRange, 2> kInterchangeable = {{
    {D::kFirstFoundation, D::kLastFoundation},
    {D::kFirstColumn, D::kLastColumn},
}};

constexpr int kFoundationCard = 50;
constexpr int kEmptyColumn = 15;
constexpr int kOrderedCard = 2;  // per card in the descending run that starts a column
constexpr int kTurn = -20;
// The costs of disorder, in a column or the waste: per card lying over a card that its suit's
// lower foundation takes next, the card after that and the one after that (the sooner a card
// is needed, the more a card over it is in the way), and per card lying over a lower card (it
// must leave first).
constexpr std::array<int, 3> kOverNeeded = {6, 3, 1};
constexpr int kBlocker = 5;

constexpr std::array<int, 1> kDealtInOrder = {D::kStock};

}  // namespace

std::span<const int> DiplomatGuide::DealtInOrder() const { return kDealtInOrder; }

std::span<const PileRange> DiplomatGuide::Interchangeable(const model::Position&) const {
  return kInterchangeable;
}

int DiplomatGuide::SafeMove(const model::Position& position, std::span<const model::Move> moves) const {
  // Every card below the lowest foundation's next card is up in all eight copies.
  int lowest = model::kKing;
  for (int f = D::kFirstFoundation; f <= D::kLastFoundation; ++f)
    lowest = std::min(lowest, position.Empty(f) ? 0 : position.Top(f).Value());
  for (size_t i = 0; i < moves.size(); ++i) {
    const model::Move& m = moves[i];
    if (m.kind == model::MoveKind::Cards && D::IsFoundation(m.to) &&
        position.Top(m.from).Value() <= lowest + 1)
      return int(i);
  }
  return -1;
}

Result DiplomatGuide::Decide(const model::Position& position, const Limits& limits,
                             const std::function<Bound()>& stop) const {
  static const model::DiplomatRules rules;
  return DiplomatSearch(rules).Solve(position, limits, stop);
}

int DiplomatGuide::Score(const model::Position&, const model::Move& move, const model::Position& after) const {
  int score = kFoundationCard * after.Counter(D::kFoundationCards);
  if (move.kind == model::MoveKind::TurnStock) score += kTurn;
  const std::array<int, model::kSuits> heights = FoundationHeights(after, D::kFirstFoundation, D::kLastFoundation);
  auto disorder = [&](std::span<const model::CardId> cards) {
    int cost = 0;
    int lowest = model::kKing + 1;
    for (size_t k = 0; k < cards.size(); ++k) {
      const model::CardId card = cards[k];
      const int distance = card.Value() - heights[size_t(card.Suit())] - 1;
      if (distance >= 0 && distance < int(kOverNeeded.size()))
        cost += kOverNeeded[size_t(distance)] * int(cards.size() - 1 - k);
      if (card.Value() > lowest) cost += kBlocker;
      lowest = std::min(lowest, card.Value());
    }
    return cost;
  };
  score -= disorder(after.Pile(D::kWaste));
  for (int c = D::kFirstColumn; c <= D::kLastColumn; ++c) {
    const auto cards = after.Pile(c);
    if (cards.empty()) {
      score += kEmptyColumn;
      continue;
    }
    score -= disorder(cards);
    size_t ordered = 1;
    while (ordered < cards.size() && model::IsDescending(cards[ordered - 1], cards[ordered])) ++ordered;
    score += kOrderedCard * int(ordered);
  }
  return score;
}

}  // namespace solver
