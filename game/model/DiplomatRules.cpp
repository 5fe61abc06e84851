/*
 * Diplomat's table layout, counters, deal and move rules. Deal records the level and lays four
 * face-up rows across the eight columns, and the rest goes face down to the stock. Check accepts a
 * stock turn or a one-card move that CanLift and CanPlace allow. LegalMoves lists the same moves
 * from the same two tests. Apply changes the position and counts cards reaching the foundations,
 * and IsWon reads that count.
 */
#include "DiplomatRules.h"

#include <array>

#include "Dealer.h"

namespace model {

namespace {

constexpr int kMargin = 6;       // left edge and gap between piles, in pixels
constexpr int kTopMargin = 5;
constexpr int kRowGap = 9;       // the second row starts one card height and 9 pixels down
constexpr int kExtraWidth = 66;  // nine gaps of 6 pixels plus the right edge
constexpr int kTableHeightInCards = 5;

// The stock and the waste stand in position 0, foundation and column i in position i + 1.
constexpr Extent PositionLeft(int i) { return Widths(i, 1, kMargin + i * kMargin); }
constexpr Extent kSecondRow = Heights(1, 1, kRowGap);
constexpr Extent kColumnFan = Widths(14, 88);

// Foundation i and column i share the left edge of position i + 1: foundations on the top row,
// columns fanned on the second row below them.
constexpr PileInfo Foundation(int i) {
  return {PileRole::Foundation, i + 1, {PositionLeft(i + 1), Pixels(kTopMargin), {}, {}}};
}
constexpr PileInfo Column(int i) {
  return {PileRole::Column, i + 1, {PositionLeft(i + 1), kSecondRow, {}, kColumnFan}};
}

// The order must match the pile constants: stock 0, waste 1, foundations 2 .. 9, columns 10 .. 17.
constexpr std::array<PileInfo, DiplomatRules::kPileCount> kPiles = {{
    {PileRole::Stock, 1, {PositionLeft(0), Pixels(kTopMargin), {}, {}}},
    {PileRole::Waste, 1, {PositionLeft(0), kSecondRow, {}, {}}},
    Foundation(0), Foundation(1), Foundation(2), Foundation(3),
    Foundation(4), Foundation(5), Foundation(6), Foundation(7),
    Column(0), Column(1), Column(2), Column(3),
    Column(4), Column(5), Column(6), Column(7),
}};

// Indexed by kFoundationCards (0) and kLevel (1).
constexpr std::array<CounterInfo, 2> kCounters = {{{"foundationCards", false}, {"level", false}}};

}  // namespace

std::span<const PileInfo> DiplomatRules::Piles() const { return kPiles; }
std::span<const CounterInfo> DiplomatRules::Counters() const { return kCounters; }

TableSize DiplomatRules::Size() const {
  // Nine card widths (the stock's position plus eight) and 66 pixels, by five card heights.
  return {Widths(kColumnCount + 1, 1, kExtraWidth), Heights(kTableHeightInCards)};
}

Position DiplomatRules::Deal(uint32_t seed, int level) const {
  Position p = EmptyPosition();
  // Any level other than kNormal is stored as kHard; 2 becomes 1.
  p.SetCounter(kLevel, level == kNormal ? kNormal : kHard);
  Dealer dealer(seed);
  CopyCounter copies;
  // Card k of the deal goes to column 10 + k % 8, so each row fills all eight columns before the
  // next starts.
  for (int row = 0; row < kDealRows; ++row)
    for (int c = kFirstColumn; c <= kLastColumn; ++c) p.Push(c, copies.Number(dealer.Pick()).WithFace(true));
  // The remaining 72 cards go face down to the stock; the Dealer starts a second pass after 52,
  // and CopyCounter numbers that pass's cards as copy 1.
  for (int k = 0; k < kStockCards; ++k) p.Push(kStock, copies.Number(dealer.Pick()));
  return p;
}

bool DiplomatRules::CanPlace(const Position& position, CardId card, int target) {
  if (IsFoundation(target)) {
    return position.Empty(target) ? card.Value() == kAce
                                  : IsSameSuitAscending(position.Top(target), card);
  }
  if (!IsColumn(target)) return false;
  if (!position.Empty(target)) return IsDescending(position.Top(target), card);
  // An empty column takes any card at kNormal, only a king otherwise.
  return position.Counter(kLevel) == kNormal || card.Value() == kKing;
}

bool DiplomatRules::CanLift(const Position& position, int pile, int index) const {
  // An empty pile gives Size - 1 = -1, which index >= 0 rules out.
  return (pile == kWaste || IsColumn(pile)) && index >= 0 && index == position.Size(pile) - 1;
}

Verdict DiplomatRules::Check(const Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::TurnStock:
      return {!position.Empty(kStock), {}};
    case MoveKind::Cards:
      // A target below 0 needs no test here: CanPlace refuses any pile that is neither foundation
      // nor column.
      if (move.from == move.to || move.to >= kPileCount) return {};
      if (!CanLift(position, move.from, move.index)) return {};
      return {CanPlace(position, position.At(move.from, move.index), move.to), {}};
    default:
      return {};
  }
}

void DiplomatRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  auto movesFrom = [&](int from) {
    const int index = position.Size(from) - 1;
    if (index < 0) return;
    const CardId card = position.At(from, index);
    // Targets run from pile 2 to 17, so the stock and the waste never receive a card.
    for (int to = kFirstFoundation; to <= kLastColumn; ++to)
      if (to != from && CanPlace(position, card, to)) out.push_back(Move::Cards(from, index, to));
  };
  movesFrom(kWaste);
  for (int c = kFirstColumn; c <= kLastColumn; ++c) movesFrom(c);
  if (!position.Empty(kStock)) out.push_back(Move::Of(MoveKind::TurnStock));
}

void DiplomatRules::Apply(Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::TurnStock:
      position.Push(kWaste, position.Pop(kStock).WithFace(true));
      break;
    case MoveKind::Cards:
      position.MoveCards(move.from, move.index, move.to);
      // Each move carries one card, so one is added per foundation move; 104 of them wins.
      if (IsFoundation(move.to)) position.AddToCounter(kFoundationCards, 1);
      break;
    default:
      break;
  }
}

bool DiplomatRules::IsWon(const Position& position) const {
  return position.Counter(kFoundationCards) >= kDeckCards;
}

}  // namespace model
