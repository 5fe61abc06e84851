#include "SpiderGuide.h"

#include <array>

#include "SpiderRules.h"

namespace solver {

namespace {

using S = model::SpiderRules;

constexpr std::array<PileRange, 1> kColumns = {{{S::kFirstColumn, S::kLastColumn}}};

constexpr int kRunRemoved = 1000;
constexpr int kFaceDownCard = -40;
constexpr int kSameSuitLink = 8;  // a face-up card on the next higher of its suit
constexpr int kOtherSuitLink = 2;  // on the next higher of another suit
constexpr int kEmptyColumn = 25;
constexpr int kDeal = -200;

}  // namespace

std::span<const PileRange> SpiderGuide::Interchangeable(const model::Position& position) const {
  if (!position.Empty(S::kStock)) return {};
  return kColumns;
}

int SpiderGuide::Score(const model::Position&, const model::Move& move, const model::Position& after) const {
  int score = kRunRemoved * after.Counter(S::kRunsRemoved);
  if (move.kind == model::MoveKind::DealRow) score += kDeal;
  for (int c = S::kFirstColumn; c <= S::kLastColumn; ++c) {
    const auto cards = after.Pile(c);
    if (cards.empty()) score += kEmptyColumn;
    for (size_t i = 0; i < cards.size(); ++i) {
      if (!cards[i].FaceUp()) {
        score += kFaceDownCard;
        continue;
      }
      if (i == 0 || !cards[i - 1].FaceUp() || !model::IsDescending(cards[i - 1], cards[i])) continue;
      score += cards[i - 1].Suit() == cards[i].Suit() ? kSameSuitLink : kOtherSuitLink;
    }
  }
  return score;
}

}  // namespace solver
