/*
 * Plays Monte Carlo on a Position. A constexpr table places the 25 grid piles, the stock and the
 * removed pile. Deal fills them, and LegalMoves, Check and Apply use the same pair and close-up
 * tests, so every listed move is also accepted. Removing a pair moves both top cards to the
 * removed pile and adds to counter 0, which alone decides the win.
 */
#include "MonteCarloRules.h"

#include <array>
#include <cstdlib>

#include "Dealer.h"

namespace model {

namespace {

constexpr int kStockCards = kDeckFaces - MonteCarloRules::kGridCells;
constexpr int kMargin = 6;     // left edge and gap between columns, in pixels
constexpr int kTopMargin = 5;  // above the grid and below the stock
constexpr int kRowGap = 4;
constexpr int kSideColumn = 6;  // the stock and the removed pile stand in the seventh column
constexpr int kExtraWidth = 54;  // seven gaps of 6 pixels plus the free column's edges
constexpr int kExtraHeight = 30;

// Column c starts after c card widths, one margin at the edge and one per earlier gap; with
// 71-pixel cards, column 2 starts at 2 * 71 + 6 + 12 = 160 pixels.
constexpr Extent ColumnLeft(int c) { return Widths(c, 1, kMargin + c * kMargin); }
constexpr Extent RowTop(int r) { return Heights(r, 1, kTopMargin + r * kRowGap); }

constexpr PileInfo GridPile(int i) {
  const int r = i / MonteCarloRules::kGridSide;
  const int c = i % MonteCarloRules::kGridSide;
  return {PileRole::Grid, i + 1, {ColumnLeft(c), RowTop(r), {}, {}}};
}

constexpr std::array<PileInfo, MonteCarloRules::kPileCount> MakePiles() {
  std::array<PileInfo, MonteCarloRules::kPileCount> piles{};
  for (int i = MonteCarloRules::kFirstGrid; i <= MonteCarloRules::kLastGrid; ++i)
    piles[size_t(i)] = GridPile(i);
  // The stock stands one card height and the margin above the bottom of the table.
  piles[MonteCarloRules::kStock] = {
      PileRole::Stock, 1,
      {ColumnLeft(kSideColumn), Heights(MonteCarloRules::kGridSide - 1, 1, kExtraHeight - kTopMargin), {}, {}}};
  piles[MonteCarloRules::kRemoved] = {PileRole::Discard, 1, {ColumnLeft(kSideColumn), Pixels(kTopMargin), {}, {}}};
  return piles;
}

constexpr std::array<PileInfo, MonteCarloRules::kPileCount> kPiles = MakePiles();

constexpr std::array<CounterInfo, 1> kCounters = {{{"pairsRemoved", false}}};

// The a < b test matches LegalMoves, which offers only the lower pile first, so the same pair
// given the other way round is refused. Both piles are tested for emptiness before Top is read.
bool IsPair(const Position& position, int a, int b) {
  return a < b && MonteCarloRules::Touch(a, b) && !position.Empty(a) && !position.Empty(b) &&
         position.Top(a).Value() == position.Top(b).Value();
}

}  // namespace

std::span<const PileInfo> MonteCarloRules::Piles() const { return kPiles; }
std::span<const CounterInfo> MonteCarloRules::Counters() const { return kCounters; }

TableSize MonteCarloRules::Size() const {
  return {Widths(kSideColumn + 1, 1, kExtraWidth), Heights(kGridSide, 1, kExtraHeight)};
}

// Rows and columns are compared apart, so row ends do not wrap: places 4 and 5 differ by 4 columns
// and do not touch, while 6 and 12 touch at a corner.
bool MonteCarloRules::Touch(int a, int b) {
  if (a == b || !IsGrid(a) || !IsGrid(b)) return false;
  return std::abs(a / kGridSide - b / kGridSide) <= 1 && std::abs(a % kGridSide - b % kGridSide) <= 1;
}

Position MonteCarloRules::Deal(uint32_t seed, int) const {
  Position p = EmptyPosition();
  Dealer dealer(seed);
  for (int i = kFirstGrid; i <= kLastGrid; ++i) p.Push(i, dealer.Pick().WithFace(true));
  for (int k = 0; k < kStockCards; ++k) p.Push(kStock, dealer.Pick());
  return p;
}

// Scans in reading order, and any card after a gap means closing up would move it. With places 0
// to 2 full, 3 empty and 4 full, it returns true at 4. Gaps that lie only at the end matter only
// while the stock can fill them.
bool MonteCarloRules::CanCloseUp(const Position& position) {
  bool gap = false;
  for (int i = kFirstGrid; i <= kLastGrid; ++i) {
    if (position.Empty(i))
      gap = true;
    else if (gap)
      return true;
  }
  return gap && !position.Empty(kStock);
}

void MonteCarloRules::LegalMoves(const Position& position, std::vector<Move>& out) const {
  out.clear();
  // The neighbours after a place in reading order: right, then the row below.
  static constexpr int kForward[][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
  // Only neighbours later in reading order are visited, so each touching pair is listed once with
  // its lower pile first. The bounds test stops column -1 or 5 from wrapping into another row.
  for (int a = kFirstGrid; a <= kLastGrid; ++a) {
    if (position.Empty(a)) continue;
    const int r = a / kGridSide;
    const int c = a % kGridSide;
    for (const auto& [dr, dc] : kForward) {
      const int rr = r + dr;
      const int cc = c + dc;
      if (rr >= kGridSide || cc < 0 || cc >= kGridSide) continue;
      const int b = rr * kGridSide + cc;
      if (!position.Empty(b) && position.Top(a).Value() == position.Top(b).Value())
        out.push_back(Move::Of(MoveKind::RemovePair, a, b));
    }
  }
  if (CanCloseUp(position)) out.push_back(Move::Of(MoveKind::CloseUp));
}

Verdict MonteCarloRules::Check(const Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::RemovePair:
      return {IsPair(position, move.from, move.to), {}};
    case MoveKind::CloseUp:
      return {CanCloseUp(position), {}};
    default:
      return {};
  }
}

void MonteCarloRules::Apply(Position& position, const Move& move) const {
  switch (move.kind) {
    case MoveKind::RemovePair:
      // The pair goes from's card first, then to's. Apply tests nothing, so the move must already
      // have passed Check.
      position.MoveCards(move.from, position.Size(move.from) - 1, kRemoved);
      position.MoveCards(move.to, position.Size(move.to) - 1, kRemoved);
      position.AddToCounter(kPairsRemoved, 1);
      break;
    case MoveKind::CloseUp: {
      int next = kFirstGrid;  // the first place not yet closed up
      for (int i = kFirstGrid; i <= kLastGrid; ++i) {
        if (position.Empty(i)) continue;
        // Every place from next to i - 1 is empty by now, so the whole one-card pile moves into
        // the first gap and the cards keep their order. For example, with place 3 empty, the card
        // at 4 moves to 3.
        if (i != next) position.MoveCards(i, 0, next);
        ++next;
      }
      // Fills the trailing gaps from the stock's top, each card turned face up, and stops when the
      // stock runs out.
      for (; next <= kLastGrid && !position.Empty(kStock); ++next)
        position.Push(next, position.Pop(kStock).WithFace(true));
      break;
    }
    default:
      break;
  }
}

bool MonteCarloRules::CanLift(const Position&, int, int) const { return false; }

bool MonteCarloRules::IsWon(const Position& position) const {
  return position.Counter(kPairsRemoved) >= kPairsToWin;
}

std::string MonteCarloRules::StatusText(const Position& position) const {
  return "Pairs removed: " + std::to_string(position.Counter(kPairsRemoved));
}

}  // namespace model
