#include "SpiderRules.h"

#include <array>

#include "Dealer.h"

namespace model {

namespace {

constexpr int kMargin = 6;      // left edge and gap between columns, in pixels
constexpr int kTopMargin = 5;   // above the columns and below the stock
constexpr int kExtraWidth = 72; // ten gaps of 6 pixels plus the right edge
constexpr int kTableHeightInCards = 5;
constexpr int kDiscardColumn = 3;  // the discard pile starts three card widths in
// A proper deck offers a card of the level within every pass of 52 picks. After this many
// rejections in a row the next card is taken as it is, as the card library's deal does for a
// deck whose faces carry none of the level's suits, so the deal always ends.
constexpr int kMaxRejections = 2 * kDeckFaces;

constexpr Extent ColumnLeft(int j) { return Widths(j, 1, kMargin + j * kMargin); }
// The stock and the discard pile stand one card height and the margin above the bottom of the
// table.
constexpr Extent kBottomRow = Heights(kTableHeightInCards - 1, 1, -kTopMargin);
constexpr Extent kColumnFan = Widths(14, 88);
constexpr Extent kDiscardFan = Widths(18, 88);

constexpr PileInfo Column(int j) {
  return {PileRole::Column, j + 1, {ColumnLeft(j), Pixels(kTopMargin), {}, kColumnFan}};
}

constexpr std::array<PileInfo, SpiderRules::kPileCount> kPiles = {{
    Column(0), Column(1), Column(2), Column(3), Column(4),
    Column(5), Column(6), Column(7), Column(8), Column(9),
    {PileRole::Stock, 1, {Pixels(kMargin), kBottomRow, {}, {}}},
    {PileRole::Discard, 1, {Widths(kDiscardColumn, 1, kMargin), kBottomRow, kDiscardFan, {}}},
}};

constexpr std::array<CounterInfo, 2> kCounters = {{{"runsRemoved", false}, {"level", false}}};

void TurnUpTop(Position& position, int pile) {
  if (!position.Empty(pile)) position.SetFace(pile, -1, true);
}

int TableCards(const Position& position) {
  int cards = 0;
  for (int c = SpiderRules::kFirstColumn; c <= SpiderRules::kLastColumn; ++c) cards += position.Size(c);
  return cards;
}

bool AnyColumnEmpty(const Position& position) {
  for (int c = SpiderRules::kFirstColumn; c <= SpiderRules::kLastColumn; ++c)
    if (position.Empty(c)) return true;
  return false;
}

// Whether the stock may deal in this position, the stock's own emptiness aside.
Verdict StockMayDeal(const Position& position) {
  if (AnyColumnEmpty(position) && TableCards(position) >= SpiderRules::kColumnCount)
    return {false, SpiderRules::kNoEmptyColumnText};
  return {true, {}};
}

}  // namespace

std::span<const PileInfo> SpiderRules::Piles() const { return kPiles; }
std::span<const CounterInfo> SpiderRules::Counters() const { return kCounters; }

TableSize SpiderRules::Size() const {
  return {Widths(kColumnCount, 1, kExtraWidth), Heights(kTableHeightInCards)};
}

bool SpiderRules::UsesSuit(int level, int suit) {
  switch (level) {
    case kFourSuits:
      return true;
    case kTwoSuits:
      return suit == kHearts || suit == kSpades;
    default:
      return suit == kSpades;
  }
}

Position SpiderRules::Deal(uint32_t seed, int level) const {
  if (level < kOneSuit || level > kFourSuits) level = kOneSuit;
  Position p = EmptyPosition();
  p.SetCounter(kLevel, level);
  Dealer dealer(seed);
  CopyCounter copies;
  auto draw = [&] {
    for (int rejected = 0;; ++rejected) {
      const CardId card = dealer.Pick();
      if (UsesSuit(level, card.Suit()) || rejected >= kMaxRejections) return copies.Number(card);
    }
  };
  for (int row = 0; row < kDealRows; ++row)
    for (int j = kFirstColumn; j <= kLastColumn; ++j) p.Push(j, draw().WithFace(row == kDealRows - 1));
  for (int k = 0; k < kStockCards; ++k) p.Push(kStock, draw());
  return p;
}

int SpiderRules::RunStart(const Position& position, int column) {
  const int size = position.Size(column);
  if (size <= 1) return 0;
  int start = size - 1;
  if (!position.At(column, start).FaceUp()) return start;
  while (start > 0) {
    const CardId below = position.At(column, start - 1);
    if (!below.FaceUp() || !IsSameSuitDescending(below, position.At(column, start))) break;
    --start;
  }
  return start;
}

bool SpiderRules::CanPlace(const Position& position, CardId card, int column) {
  return position.Empty(column) || IsDescending(position.Top(column), card);
}

bool SpiderRules::CanLift(const Position& position, int pile, int index) const {
  if (!IsColumn(pile)) return false;
  const int size = position.Size(pile);
  if (index < 0 || index >= size) return false;
  return index == size - 1 || index >= RunStart(position, pile);
}

Verdict SpiderRules::Check(const Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::DealRow: {
      Verdict verdict = StockMayDeal(position);
      if (verdict && position.Empty(kStock)) verdict.legal = false;
      return verdict;
    }
    case MoveKind::Cards: {
      const int from = move.from, to = move.to;
      if (!IsColumn(from) || !IsColumn(to) || from == to) return {};
      if (!CanLift(position, from, move.index)) return {};
      return {CanPlace(position, position.At(from, move.index), to), {}};
    }
    default:
      return {};
  }
}

void SpiderRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  for (int from = kFirstColumn; from <= kLastColumn; ++from) {
    const int size = position.Size(from);
    if (size == 0) continue;
    const int start = RunStart(position, from);
    for (int index = size - 1; index >= start; --index) {
      const CardId card = position.At(from, index);
      for (int to = kFirstColumn; to <= kLastColumn; ++to)
        if (to != from && CanPlace(position, card, to)) out.push_back(Move::Cards(from, index, to));
    }
  }
  if (!position.Empty(kStock) && StockMayDeal(position)) out.push_back(Move::Of(MoveKind::DealRow));
}

bool SpiderRules::RemoveRun(Position& position, int column) {
  const int size = position.Size(column);
  if (size < kRunLength) return false;
  const int suit = position.Top(column).Suit();
  for (int k = 1; k <= kRunLength; ++k) {
    const CardId card = position.At(column, size - k);
    if (card.Suit() != suit || card.Value() != k) return false;
  }
  // The ace goes first, so the king ends on top of its run.
  for (int k = 0; k < kRunLength; ++k) position.Push(kDiscard, position.Pop(column));
  TurnUpTop(position, column);
  position.AddToCounter(kRunsRemoved, 1);
  return true;
}

void SpiderRules::Apply(Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::DealRow:
      for (int j = kFirstColumn; j <= kLastColumn && !position.Empty(kStock); ++j) {
        position.Push(j, position.Pop(kStock).WithFace(true));
        RemoveRun(position, j);
      }
      break;
    case MoveKind::Cards:
      position.MoveCards(move.from, move.index, move.to);
      TurnUpTop(position, move.from);
      RemoveRun(position, move.to);
      break;
    default:
      break;
  }
}

bool SpiderRules::IsWon(const Position& position) const {
  return position.Counter(kRunsRemoved) >= kRunsToWin;
}

}  // namespace model
