/*
 * Implements Klondike's rules over thirteen piles: a layout measured in card sizes and pixels, a
 * deal drawn from Dealer, move checking and listing, and move application. Check and LegalMoves
 * accept the same placements; Check goes through CanPlace, while LegalMoves reads each target's
 * top card once and tests it inline. Apply cycles the stock through the waste, counting each
 * turn-back in the passes counter, and turns up a column's new top card after cards leave it.
 */
#include "KlondikeRules.h"

#include <array>

#include "Dealer.h"

namespace model {

namespace {

// The 52 cards minus the 1 + 2 + ... + 7 = 28 dealt to the columns.
constexpr int kStockCards = 24;
constexpr int kMargin = 6;     // left edge and gap between piles, in pixels
constexpr int kTopMargin = 5;  // above the columns and below the bottom row

// Column i starts i card widths plus (i + 1) margins from the left edge; column 2, for example,
// sits at two widths plus 18 pixels.
constexpr Extent ColumnLeft(int i) { return Widths(i, 1, i * kMargin + kMargin); }
// The bottom row stands one card height and the margin above the bottom of a table three and
// a half cards high.
constexpr Extent kBottomRow = Heights(5, 2, -kTopMargin);
// The fan step is 10/88 of the card's width.
constexpr Extent kFan = Widths(10, 88);

// The order must match the index constants: columns 0-6, stock 7, waste 8, foundations 9-12. The
// bottom row leaves column 2's slot empty and puts the foundations under columns 3 to 6.
constexpr std::array<PileInfo, KlondikeRules::kPileCount> kPiles = {{
    {PileRole::Column, 1, {ColumnLeft(0), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 2, {ColumnLeft(1), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 3, {ColumnLeft(2), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 4, {ColumnLeft(3), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 5, {ColumnLeft(4), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 6, {ColumnLeft(5), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Column, 7, {ColumnLeft(6), Pixels(kTopMargin), {}, kFan}},
    {PileRole::Stock, 1, {ColumnLeft(0), kBottomRow, {}, {}}},
    {PileRole::Waste, 1, {ColumnLeft(1), kBottomRow, {}, {}}},
    {PileRole::Foundation, 1, {ColumnLeft(3), kBottomRow, {}, {}}},
    {PileRole::Foundation, 2, {ColumnLeft(4), kBottomRow, {}, {}}},
    {PileRole::Foundation, 3, {ColumnLeft(5), kBottomRow, {}, {}}},
    {PileRole::Foundation, 4, {ColumnLeft(6), kBottomRow, {}, {}}},
}};

constexpr std::array<CounterInfo, 1> kCounters = {{{"passes", false}}};

// The whole face-up run of a column starts at its first face-up card.
int FirstFaceUp(const Position& position, int pile) {
  const auto cards = position.Pile(pile);
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i].FaceUp()) return int(i);
  // Gives the pile's size when no card is face up, so an empty column gives 0.
  return int(cards.size());
}

void TurnUpTop(Position& position, int pile) {
  // The guard skips a column emptied by the move; index -1 names the top card.
  if (!position.Empty(pile)) position.SetFace(pile, -1, true);
}

}  // namespace

std::span<const PileInfo> KlondikeRules::Piles() const { return kPiles; }
std::span<const CounterInfo> KlondikeRules::Counters() const { return kCounters; }

TableSize KlondikeRules::Size() const {
  // The width is seven card widths, seven margins and 12 more pixels; the height is three and a
  // half cards.
  return {Widths(kColumnCount, 1, kColumnCount * kMargin + 12), Heights(7, 2)};
}

Position KlondikeRules::Deal(uint32_t seed, int) const {
  Position p = EmptyPosition();
  Dealer dealer(seed);
  // In pass p, only columns still holding p cards take one, and a card is face up only when it
  // lands at index i of column i. So column i ends with i + 1 cards and only its top card face up.
  for (int pass = 0; pass < kColumnCount; ++pass) {
    for (int i = 0; i < kColumnCount; ++i) {
      const int before = p.Size(kFirstColumn + i);
      if (before > i) continue;
      p.Push(kFirstColumn + i, dealer.Pick().WithFace(before == i));
    }
  }
  for (int k = 0; k < kStockCards; ++k) p.Push(kStock, dealer.Pick());
  return p;
}

bool KlondikeRules::CanPlace(const Position& position, CardId card, int target) {
  // On an empty pile, only an ace may go to a foundation and only a king to a column; any other
  // card on any other empty pile is refused.
  if (position.Empty(target))
    return (card.Value() == kAce && IsFoundation(target)) ||
           (card.Value() == kKing && IsColumn(target));
  const CardId top = position.Top(target);
  if (IsFoundation(target)) return IsSameSuitAscending(top, card);
  return IsAlternateDescending(top, card);
}

bool KlondikeRules::CanLift(const Position& position, int pile, int index) const {
  const int size = position.Size(pile);
  if (index < 0 || index >= size) return false;
  // From the waste, only its top card lifts. From a column, either its top card or its first
  // face-up card lifts, so a run always moves whole. The stock and the foundations never give a
  // card.
  if (pile == kWaste) return index == size - 1;
  if (!IsColumn(pile)) return false;
  return index == size - 1 || index == FirstFaceUp(position, pile);
}

Verdict KlondikeRules::Check(const Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::TurnStock:
      return {!position.Empty(kStock) || !position.Empty(kWaste), {}};
    case MoveKind::Cards: {
      const int from = move.from, to = move.to;
      if (from >= kPileCount || to >= kPileCount || from == to) return {};
      if (!CanLift(position, from, move.index)) return {};
      if (!IsColumn(to) && !IsFoundation(to)) return {};
      // Moving a whole run onto a foundation is refused; a foundation takes only a pile's top
      // card.
      const bool single = move.index == position.Size(from) - 1;
      if (IsFoundation(to) && !single) return {};
      return {CanPlace(position, position.At(from, move.index), to), {}};
    }
    default:
      return {};
  }
}

void KlondikeRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  // What each target takes, read once: the top card of every column and foundation (a
  // default CardId, value 0, for an empty pile).
  std::array<CardId, kPileCount> tops{};
  for (int t = kFirstColumn; t <= kLastColumn; ++t)
    if (!position.Empty(t)) tops[size_t(t)] = position.Top(t);
  for (int t = kFirstFoundation; t <= kLastFoundation; ++t)
    if (!position.Empty(t)) tops[size_t(t)] = position.Top(t);
  auto movesFrom = [&](int from, int index, bool single) {
    const CardId card = position.At(from, index);
    if (single) {
      for (int to = kFirstFoundation; to <= kLastFoundation; ++to) {
        const CardId top = tops[size_t(to)];
        // A value of 0 marks an empty foundation, and only an ace may start it.
        if (top.Value() == 0 ? card.Value() == kAce : IsSameSuitAscending(top, card))
          out.push_back(Move::Cards(from, index, to));
      }
    }
    for (int to = kFirstColumn; to <= kLastColumn; ++to) {
      if (to == from) continue;
      const CardId top = tops[size_t(to)];
      if (top.Value() == 0 ? card.Value() == kKing : IsAlternateDescending(top, card))
        out.push_back(Move::Cards(from, index, to));
    }
  };
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    const int size = position.Size(c);
    if (size == 0) continue;
    const int run = FirstFaceUp(position, c);
    // When the face-up run is just the top card, it is listed once, by the call below, and that
    // call adds the foundation targets.
    if (run < size - 1) movesFrom(c, run, false);
    movesFrom(c, size - 1, true);
  }
  if (!position.Empty(kWaste)) movesFrom(kWaste, position.Size(kWaste) - 1, true);
  // Turning the stock is listed last, whenever the stock or the waste holds a card.
  if (!position.Empty(kStock) || !position.Empty(kWaste)) out.push_back(Move::Of(MoveKind::TurnStock));
}

void KlondikeRules::Apply(Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::TurnStock:
      // A turn recycles the waste whenever the stock runs dry. For example, with one stock card
      // left: that card moves, the next step finds the stock empty, turns the waste back (passes +
      // 1), and the turn goes on.
      for (int i = 0; i < kCardsTurned; ++i) {
        if (position.Empty(kStock)) {
          if (position.Empty(kWaste)) break;
          // The waste turned back: its first card is the stock's top again.
          position.TurnOver(kWaste, false);
          position.MoveCards(kWaste, 0, kStock);
          position.AddToCounter(kPasses, 1);
        }
        position.MoveCards(kStock, position.Size(kStock) - 1, kWaste);
        position.SetFace(kWaste, -1, true);
      }
      break;
    case MoveKind::Cards:
      position.MoveCards(move.from, move.index, move.to);
      // Only a column can uncover a face-down card; the waste's cards are turned up when they
      // arrive.
      if (IsColumn(move.from)) TurnUpTop(position, move.from);
      break;
    default:
      break;
  }
}

bool KlondikeRules::IsWon(const Position& position) const {
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
    if (position.Empty(f) || position.Top(f).Value() != kKing) return false;
  return true;
}

}  // namespace model
