#include "FreeCellRules.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "Dealer.h"

namespace model {

namespace {

using F = FreeCellRules;

constexpr int kMargin = 6;        // left edge and gap between columns, in pixels
constexpr int kTopMargin = 5;     // above the free cells and foundations
constexpr int kCellGap = 1;       // between free cells and between foundations
constexpr int kExtraWidth = 60;   // the columns' gaps and edges
constexpr int kExtraHeight = 15;  // margins around the top row
constexpr int kTableHeightInCards = 4;
constexpr int kFoundationRightEdge = 10;
// The foundations stand against the right edge of a table 8 cards and kExtraWidth wide.
constexpr int kFoundationLeftInCards = F::kColumnCount - F::kFoundationCount;

constexpr Extent FreeCellLeft(int i) { return Widths(i, 1, kMargin + i * kCellGap); }
constexpr Extent FoundationLeft(int i) {
  return Widths(kFoundationLeftInCards + i, 1, kExtraWidth - kFoundationRightEdge + i * kCellGap);
}
constexpr Extent ColumnLeft(int j) { return Widths(j, 1, kMargin + j * kMargin); }
// The columns start one card height and the top margins down.
constexpr Extent kColumnTop = Heights(1, 1, kExtraHeight);
// The fan step is 14/88 of the card's width.
constexpr Extent kFan = Widths(14, 88);

constexpr std::array<PileInfo, F::kPileCount> kPiles = {{
    {PileRole::FreeCell, 1, {FreeCellLeft(0), Pixels(kTopMargin), {}, {}}},
    {PileRole::FreeCell, 2, {FreeCellLeft(1), Pixels(kTopMargin), {}, {}}},
    {PileRole::FreeCell, 3, {FreeCellLeft(2), Pixels(kTopMargin), {}, {}}},
    {PileRole::FreeCell, 4, {FreeCellLeft(3), Pixels(kTopMargin), {}, {}}},
    {PileRole::Foundation, 1, {FoundationLeft(0), Pixels(kTopMargin), {}, {}}},
    {PileRole::Foundation, 2, {FoundationLeft(1), Pixels(kTopMargin), {}, {}}},
    {PileRole::Foundation, 3, {FoundationLeft(2), Pixels(kTopMargin), {}, {}}},
    {PileRole::Foundation, 4, {FoundationLeft(3), Pixels(kTopMargin), {}, {}}},
    {PileRole::Column, 1, {ColumnLeft(0), kColumnTop, {}, kFan}},
    {PileRole::Column, 2, {ColumnLeft(1), kColumnTop, {}, kFan}},
    {PileRole::Column, 3, {ColumnLeft(2), kColumnTop, {}, kFan}},
    {PileRole::Column, 4, {ColumnLeft(3), kColumnTop, {}, kFan}},
    {PileRole::Column, 5, {ColumnLeft(4), kColumnTop, {}, kFan}},
    {PileRole::Column, 6, {ColumnLeft(5), kColumnTop, {}, kFan}},
    {PileRole::Column, 7, {ColumnLeft(6), kColumnTop, {}, kFan}},
    {PileRole::Column, 8, {ColumnLeft(7), kColumnTop, {}, kFan}},
}};

constexpr std::array<CounterInfo, 1> kCounters = {{{"cardsToMove", false}}};

// The cards a foundation takes automatically: up to two above the lowest foundation.
constexpr int kAutoPlayReach = 2;
// The piles AutoPlay offers cards from, in the order it looks at them.
constexpr std::array<int, F::kFreeCellCount + F::kColumnCount> kAutoPlaySources = {
    F::kFirstFreeCell,   F::kFirstFreeCell + 1, F::kFirstFreeCell + 2, F::kFirstFreeCell + 3,
    F::kFirstColumn,     F::kFirstColumn + 1,   F::kFirstColumn + 2,   F::kFirstColumn + 3,
    F::kFirstColumn + 4, F::kFirstColumn + 5,   F::kFirstColumn + 6,   F::kFirstColumn + 7};

// The classic numbering's generator (a linear congruential one: 15-bit results from the
// high half of a 32-bit state) and its deck, value-major: the ace of clubs, diamonds,
// hearts, spades, then the twos, ...
constexpr uint32_t kClassicMultiplier = 214013;
constexpr uint32_t kClassicIncrement = 2531011;
constexpr int kClassicShift = 16;
constexpr uint32_t kClassicMask = 0x7fff;

// The cards the foundations with these top cards take, as bits at CardId::Face6: every ace
// while a foundation is empty, and the next card of each suit on a foundation.
uint64_t FoundationWants(const std::array<CardId, F::kFoundationCount>& tops) {
  constexpr uint64_t kAces =
      uint64_t(1) << CardId(kAce, kClubs).Face6() | uint64_t(1) << CardId(kAce, kDiamonds).Face6() |
      uint64_t(1) << CardId(kAce, kHearts).Face6() | uint64_t(1) << CardId(kAce, kSpades).Face6();
  uint64_t wants = 0;
  for (const CardId top : tops) {
    // Face6 + 1 is the next value of the same suit.
    if (top.Value() == 0)
      wants |= kAces;
    else if (top.Value() < kKing)
      wants |= uint64_t(1) << (top.Face6() + 1);
  }
  return wants;
}

// Every card of value 1 .. `value` (at most a king), as bits at CardId::Face6.
uint64_t CardsUpTo(int value) {
  const uint64_t values = ((uint64_t(1) << (std::min(value, kKing) + 1)) - 1) & ~uint64_t(1);
  uint64_t cards = 0;
  for (int suit = 0; suit < kSuits; ++suit) cards |= values << CardId(0, suit).Face6();
  return cards;
}

// The cards a column topped by `top` takes, as bits at CardId::Face6: one lower, either suit of
// the other colour.
uint64_t ColumnWants(CardId top) {
  if (top.Value() <= kAce) return 0;
  const int value = top.Value() - 1;
  const int first = top.Color() == 0 ? kDiamonds : kClubs;
  const int second = top.Color() == 0 ? kHearts : kSpades;
  return uint64_t(1) << CardId(value, first).Face6() | uint64_t(1) << CardId(value, second).Face6();
}

// `card` may go onto foundation `f`: an ace onto an empty one, else the next card of its suit.
bool FitsFoundation(const Position& p, CardId card, int f) {
  if (p.Empty(f)) return card.Value() == kAce;
  return IsSameSuitAscending(p.Top(f), card);
}

// The card of `from`'s run (which starts at `runStart`) that continues `target`'s top card
// in a column: one lower and of the other colour. -1 when no card of the run does. The run
// descends one by one, so only one card can have the value.
int ContinuingCard(const Position& p, int from, int runStart, CardId target) {
  const int size = p.Size(from);
  const int wanted = target.Value() - 1;
  const int depth = wanted - p.Top(from).Value();  // cards above the wanted one
  if (depth < 0 || depth >= size - runStart) return -1;
  const int index = size - 1 - depth;
  return p.At(from, index).Color() != target.Color() ? index : -1;
}

// What a drop of `from`'s cards on `to` does: `count` cards from the top go (0 refuses);
// `tooLong` with `wanted` cards when a run that continues `to`'s top card exceeds `limit`.
struct Reach {
  int count = 0;
  bool tooLong = false;
  int wanted = 0;
  int limit = 0;
};

Reach ReachOf(const Position& p, int from, int to) {
  const int size = p.Size(from);
  if (size == 0) return {};
  if (F::IsFreeCell(to)) return {p.Empty(to) ? 1 : 0};
  if (F::IsFoundation(to)) return {FitsFoundation(p, p.Top(from), to) ? 1 : 0};
  const int runStart = F::RunStart(p, from);
  int n = 0;
  if (p.Empty(to)) {
    n = size - runStart;
  } else {
    const int fit = ContinuingCard(p, from, runStart, p.Top(to));
    if (fit >= 0) n = size - fit;
  }
  if (n == 0) return {};
  const int limit = F::MoveLimit(p);
  if (n <= limit) return {n};
  if (p.Empty(to)) return {limit};
  return {0, true, n, limit};
}

}  // namespace

std::span<const PileInfo> FreeCellRules::Piles() const { return kPiles; }
std::span<const CounterInfo> FreeCellRules::Counters() const { return kCounters; }

TableSize FreeCellRules::Size() const {
  return {Widths(kColumnCount, 1, kExtraWidth), Heights(kTableHeightInCards, 1, kExtraHeight)};
}

Position FreeCellRules::Deal(uint32_t seed, int) const {
  Position p = EmptyPosition();
  Dealer dealer(seed);
  for (int k = 0; k < kDeckFaces; ++k)
    p.Push(kFirstColumn + k % kColumnCount, dealer.Pick().WithFace(true));
  p.SetCounter(kCardsToMove, kDeckFaces);
  return p;
}

Position FreeCellRules::DealClassic(uint32_t number) {
  Position p(kPileCount, int(kCounters.size()));
  if (number < kFirstClassicDeal || number > kLastClassicDeal) return p;
  std::array<CardId, kDeckFaces> deck;
  for (int i = 0; i < kDeckFaces; ++i)
    deck[size_t(i)] = CardId(kAce + i / kSuits, i % kSuits, 0, true);
  uint32_t state = number;
  for (int k = 0; k < kDeckFaces; ++k) {
    state = state * kClassicMultiplier + kClassicIncrement;
    const uint32_t random = (state >> kClassicShift) & kClassicMask;
    const size_t last = size_t(kDeckFaces - 1 - k);
    std::swap(deck[random % (last + 1)], deck[last]);
    p.Push(kFirstColumn + k % kColumnCount, deck[last]);
  }
  p.SetCounter(kCardsToMove, kDeckFaces);
  return p;
}

int FreeCellRules::RunStart(const Position& position, int pile) {
  const auto cards = position.Pile(pile);
  int start = int(cards.size());
  if (start == 0) return 0;
  --start;
  while (start > 0 && IsAlternateDescending(cards[size_t(start - 1)], cards[size_t(start)]))
    --start;
  return start;
}

int FreeCellRules::MoveLimit(const Position& position) {
  int limit = 1;
  for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c) limit += position.Empty(c) ? 1 : 0;
  for (int c = kFirstColumn; c <= kLastColumn; ++c) limit += position.Empty(c) ? 1 : 0;
  return limit;
}

Move FreeCellRules::DropMove(const Position& position, int from, int to) {
  const int size = position.Size(from);
  if (size == 0) return Move::Cards(from, 0, to);
  const Reach reach = ReachOf(position, from, to);
  if (reach.count > 0) return Move::Cards(from, size - reach.count, to);
  if (reach.tooLong) return Move::Cards(from, size - reach.wanted, to);
  return Move::Cards(from, size - 1, to);
}

int FreeCellRules::DoubleClickTarget(const Position& position, int column) {
  if (!IsColumn(column) || position.Empty(column)) return -1;
  for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c)
    if (position.Empty(c)) return c;
  return -1;
}

bool FreeCellRules::CanLift(const Position& position, int pile, int index) const {
  if (pile < 0 || pile >= kPileCount || IsFoundation(pile)) return false;
  const int size = position.Size(pile);
  if (index < 0 || index >= size) return false;
  return index == size - 1 || index >= RunStart(position, pile);
}

Verdict FreeCellRules::Check(const Position& position, const Move& move) const {
  if (move.kind != MoveKind::Cards) return {};
  const int from = move.from, to = move.to;
  if (from >= kPileCount || to >= kPileCount || from == to || IsFoundation(from)) return {};
  const int size = position.Size(from);
  if (move.index >= size) return {};
  const Reach reach = ReachOf(position, from, to);
  if (reach.count > 0) return {move.index == size - reach.count, {}};
  if (reach.tooLong && move.index == size - reach.wanted)
    return {false, "You can only move " + std::to_string(reach.limit) + " cards!"};
  return {};
}

void FreeCellRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  // The targets, read once: the empty free cells and columns, the cards the foundations and
  // the columns take (bits at CardId::Face6) and the piles' top cards.
  std::array<int, kFreeCellCount> emptyCells{};
  std::array<int, kColumnCount> emptyColumns{};
  std::array<CardId, kPileCount> tops{};
  int cellCount = 0, emptyColumnCount = 0;
  for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c)
    if (position.Empty(c)) emptyCells[size_t(cellCount++)] = c;
  std::array<CardId, kFoundationCount> foundationTops{};
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
    if (!position.Empty(f))
      tops[size_t(f)] = foundationTops[size_t(f - kFirstFoundation)] = position.Top(f);
  const uint64_t foundationWants = FoundationWants(foundationTops);
  uint64_t columnWants = 0;
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    if (position.Empty(c)) {
      emptyColumns[size_t(emptyColumnCount++)] = c;
      continue;
    }
    tops[size_t(c)] = position.Top(c);
    columnWants |= ColumnWants(tops[size_t(c)]);
  }
  const int limit = 1 + cellCount + emptyColumnCount;

  auto movesFrom = [&](int from) {
    const auto cards = position.Pile(from);
    const int n = int(cards.size());
    if (n == 0) return;
    const CardId card = cards[size_t(n - 1)];
    if (foundationWants >> card.Face6() & 1)
      for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
        if (FitsFoundation(position, card, f)) out.push_back(Move::Cards(from, n - 1, f));
    const int runStart = RunStart(position, from);
    for (int i = 0; i < emptyColumnCount; ++i)
      out.push_back(Move::Cards(from, std::max(runStart, n - limit), emptyColumns[size_t(i)]));
    // Onto a card: the card of the run that continues it, as far down as the limit allows.
    for (int index = n - 1; index >= runStart && index >= n - limit; --index) {
      const CardId lower = cards[size_t(index)];
      if ((columnWants >> lower.Face6() & 1) == 0) continue;
      for (int c = kFirstColumn; c <= kLastColumn; ++c)
        if (c != from && !position.Empty(c) && IsAlternateDescending(tops[size_t(c)], lower))
          out.push_back(Move::Cards(from, index, c));
    }
    for (int i = 0; i < cellCount; ++i)
      if (emptyCells[size_t(i)] != from)
        out.push_back(Move::Cards(from, n - 1, emptyCells[size_t(i)]));
  };
  for (int c = kFirstFreeCell; c <= kLastFreeCell; ++c) movesFrom(c);
  for (int c = kFirstColumn; c <= kLastColumn; ++c) movesFrom(c);
}

void FreeCellRules::Apply(Position& position, const Move& move) const {
  if (move.kind != MoveKind::Cards) return;
  const int moved = position.Size(move.from) - move.index;
  position.MoveCards(move.from, move.index, move.to);
  if (IsFoundation(move.to)) position.AddToCounter(kCardsToMove, -moved);
  AutoPlay(position);
}

void FreeCellRules::AutoPlay(Position& position) {
  Position& p = position;
  // The foundations' top cards (value 0: empty), kept in step as cards go up.
  std::array<CardId, kFoundationCount> tops{};
  for (int i = 0; i < kFoundationCount; ++i)
    if (!p.Empty(kFirstFoundation + i)) tops[size_t(i)] = p.Top(kFirstFoundation + i);
  bool moved = true;
  while (moved) {
    moved = false;
    int lowest = kKing;
    for (const CardId top : tops) lowest = std::min(lowest, top.Value());
    // The cards that may go up in this pass: wanted by a foundation, and of a value within
    // reach (the limit holds for the whole pass, the wanted cards change with every card).
    const uint64_t withinReach = CardsUpTo(lowest + kAutoPlayReach);
    uint64_t goes = FoundationWants(tops) & withinReach;
    for (const int pile : kAutoPlaySources) {
      const int size = p.Size(pile);
      if (size == 0) continue;
      const CardId card = p.Top(pile);
      if ((goes >> card.Face6() & 1) == 0) continue;
      // The first foundation that takes it: the first empty one for an ace.
      int i = 0;
      while (tops[size_t(i)].Value() == 0 ? card.Value() != kAce
                                          : !IsSameSuitAscending(tops[size_t(i)], card))
        ++i;
      p.MoveCards(pile, size - 1, kFirstFoundation + i);
      tops[size_t(i)] = card;
      goes = FoundationWants(tops) & withinReach;
      p.AddToCounter(kCardsToMove, -1);
      moved = true;
    }
  }
}

bool FreeCellRules::IsWon(const Position& position) const {
  for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
    if (position.Empty(f) || position.Top(f).Value() != kKing) return false;
  return true;
}

std::string FreeCellRules::StatusText(const Position& position) const {
  return "Cards to move: " + std::to_string(position.Counter(kCardsToMove));
}

}  // namespace model
