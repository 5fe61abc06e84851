/*
 * Plays Pyramid on a Position. Constexpr tables give each pile's place and, for every pyramid pile
 * above the bottom row, the first of the two piles covering it, and IsFree reads that table.
 * LegalMoves lists kings, free pairs and stock moves. Check judges a single move with the same
 * tests. Apply removes cards through RemoveTop, which counts each one, and then always turns the
 * stock's new top card face up.
 */
#include "PyramidRules.h"

#include "Dealer.h"

namespace model {

namespace {

using R = PyramidRules;

constexpr int kStockCards = kDeckFaces - R::kPyramidCards;
constexpr int kMargin = 6;     // left edge and gap between card positions, in pixels
constexpr int kTopMargin = 5;
constexpr int kRowGap = 4;     // added to a third of the card height between rows
constexpr int kRowStepDen = 3;
constexpr int kColumns = 7;    // card positions across the table
constexpr int kWasteColumn = 6;
constexpr int kExtraWidth = 54;
constexpr int kExtraHeight = 34;

// Card k of row r stands in column position k + (6 - r) / 2, odd rows half a card further
// right: (2 * position + 1) / 2 card widths rounds down exactly as position * width + width / 2.
constexpr PileLayout PyramidPlace(int r, int k) {
  // The apex (r 0) sits in column 3, or 6 half-widths. Row 5's first card sits in column 0 with
  // halves 1, which puts it half a card right of row 6's first card.
  const int column = k + (R::kRows - 1 - r) / 2;
  const int halves = 2 * column + r % 2;
  // Row r starts 5 + 4r pixels plus r times a third of the card height, each third rounded down
  // first. With 96-pixel cards, row 2 starts at 5 + 8 + 2 * 32 = 77.
  return {Widths(halves, 2, kMargin + column * kMargin),
          WithSteps(Heights(0, 1, kTopMargin + r * kRowGap), r, kRowStepDen), {}, {}};
}

constexpr std::array<PileInfo, R::kPileCount> MakePiles() {
  std::array<PileInfo, R::kPileCount> piles{};
  for (int r = 0; r < R::kRows; ++r)
    for (int k = 0; k <= r; ++k) {
      const int pile = R::kRowStart[size_t(r)] + k;
      piles[size_t(pile)] = {PileRole::Pyramid, pile + 1, PyramidPlace(r, k)};
    }
  piles[R::kStock] = {PileRole::Stock, 1, {Pixels(kMargin), Pixels(kTopMargin), {}, {}}};
  piles[R::kWaste] = {PileRole::Waste, 1,
                      {Widths(kWasteColumn, 1, kMargin + kWasteColumn * kMargin), Pixels(kTopMargin), {}, {}}};
  // The removed cards are never shown.
  piles[R::kRemoved] = {PileRole::Discard, 1, {Pixels(0), Pixels(0), {}, {}}};
  return piles;
}

constexpr std::array<PileInfo, R::kPileCount> kPiles = MakePiles();

constexpr std::array<CounterInfo, 1> kCounters = {{{"cardsRemoved", false}}};

// The first pile of the row below the one holding pyramid pile `pile` (< kFirstBottomRow) that
// covers it.
constexpr std::array<uint8_t, R::kFirstBottomRow> MakeCoveredBy() {
  std::array<uint8_t, R::kFirstBottomRow> below{};
  for (int r = 0; r + 1 < R::kRows; ++r)
    for (int k = 0; k <= r; ++k) below[size_t(R::kRowStart[size_t(r)] + k)] = uint8_t(R::kRowStart[size_t(r + 1)] + k);
  return below;
}

constexpr std::array<uint8_t, R::kFirstBottomRow> kCoveredBy = MakeCoveredBy();

void TurnUpStock(Position& position) {
  if (!position.Empty(R::kStock)) position.SetFace(R::kStock, -1, true);
}

void RemoveTop(Position& position, int pile) {
  position.MoveCards(pile, position.Size(pile) - 1, R::kRemoved);
  position.AddToCounter(R::kCardsRemoved, 1);
}

// A king goes wherever it lies in the pyramid, covered or not, and from the stock or waste top.
bool IsKing(const Position& position, int pile) {
  return (R::IsPyramid(pile) || pile == R::kStock || pile == R::kWaste) && !position.Empty(pile) &&
         position.Top(pile).Value() == kKing;
}

}  // namespace

std::span<const PileInfo> PyramidRules::Piles() const { return kPiles; }
std::span<const CounterInfo> PyramidRules::Counters() const { return kCounters; }

TableSize PyramidRules::Size() const {
  return {Widths(kColumns, 1, kExtraWidth), WithSteps(Heights(1, 1, kExtraHeight), kRows - 1, kRowStepDen)};
}

bool PyramidRules::IsFree(const Position& position, int pile) {
  // Covers the bottom row and every pile after it, which includes stock, waste and removed.
  if (pile >= kFirstBottomRow) return true;
  if (pile < 0) return false;
  const int below = kCoveredBy[size_t(pile)];
  return position.Empty(below) && position.Empty(below + 1);
}

bool PyramidRules::InPlay(const Position& position, int pile) {
  return (IsPyramid(pile) || pile == kStock || pile == kWaste) && !position.Empty(pile) &&
         IsFree(position, pile);
}

Position PyramidRules::Deal(uint32_t seed, int) const {
  Position p = EmptyPosition();
  Dealer dealer(seed);
  for (int i = kFirstPyramid; i <= kLastPyramid; ++i) p.Push(i, dealer.Pick().WithFace(true));
  for (int k = 0; k < kStockCards; ++k) p.Push(kStock, dealer.Pick());
  TurnUpStock(p);
  return p;
}

void PyramidRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  std::array<uint8_t, kPileCount> free{};
  int freeCount = 0;
  // Walks the pyramid, the stock and the waste. A king is offered whether or not it is covered.
  // Other cards count only when free, and they are collected in rising pile order, so each pair
  // below lists its lower pile first.
  for (int pile = kFirstPyramid; pile <= kWaste; ++pile) {
    if (position.Empty(pile)) continue;
    if (position.Top(pile).Value() == kKing)
      out.push_back(Move::Of(MoveKind::RemoveOne, pile));
    else if (IsFree(position, pile))
      free[size_t(freeCount++)] = uint8_t(pile);
  }
  for (int i = 0; i < freeCount; ++i) {
    const int value = position.Top(free[size_t(i)]).Value();
    for (int j = i + 1; j < freeCount; ++j)
      if (value + position.Top(free[size_t(j)]).Value() == kPairSum)
        out.push_back(Move::Of(MoveKind::RemovePair, free[size_t(i)], free[size_t(j)]));
  }
  // Only one of the two stock moves is ever offered. RecycleWaste appears only once the stock is
  // empty.
  if (!position.Empty(kStock))
    out.push_back(Move::Of(MoveKind::TurnStock));
  else if (!position.Empty(kWaste))
    out.push_back(Move::Of(MoveKind::RecycleWaste));
}

Verdict PyramidRules::Check(const Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::RemoveOne:
      return {IsKing(position, move.from), {}};
    case MoveKind::RemovePair:
      // Both piles must be in play, which also requires them to hold a card, before Top is read.
      // The from < to test matches the order LegalMoves uses.
      return {move.from < move.to && InPlay(position, move.from) && InPlay(position, move.to) &&
                  position.Top(move.from).Value() + position.Top(move.to).Value() == kPairSum,
              {}};
    case MoveKind::TurnStock:
      return {!position.Empty(kStock), {}};
    case MoveKind::RecycleWaste:
      return {position.Empty(kStock) && !position.Empty(kWaste), {}};
    default:
      return {};
  }
}

void PyramidRules::Apply(Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::RemoveOne:
      RemoveTop(position, move.from);
      break;
    case MoveKind::RemovePair:
      RemoveTop(position, move.from);
      RemoveTop(position, move.to);
      break;
    case MoveKind::TurnStock:
      position.Push(kWaste, position.Pop(kStock).WithFace(true));
      break;
    case MoveKind::RecycleWaste:
      while (!position.Empty(kWaste)) position.Push(kStock, position.Pop(kWaste).WithFace(false));
      break;
    default:
      return;
  }
  // Runs after every handled kind, so whatever card the stock now shows lies face up. Unknown
  // kinds return early and change nothing.
  TurnUpStock(position);
}

bool PyramidRules::CanLift(const Position&, int, int) const { return false; }

bool PyramidRules::IsWon(const Position& position) const {
  return position.Counter(kCardsRemoved) >= kCardsToWin;
}

std::string PyramidRules::StatusText(const Position& position) const {
  return "Cards removed: " + std::to_string(position.Counter(kCardsRemoved));
}

}  // namespace model
