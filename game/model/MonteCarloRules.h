#pragma once

#include "Rules.h"

namespace model {

// Monte Carlo: 25 cards face up in a 5 x 5 grid (pile 5 * row + column, one card each), the
// other 27 face down in a stock. A pair of cards of one value whose grid places touch across a
// side or a corner leaves the game for the removed pile. Closing up moves the grid's cards
// forward in reading order so that every gap comes last, then fills the gaps from the stock,
// face up, while it lasts; it is a move only where it changes the position. Won when the 26th
// pair is removed. No card is ever lifted.
class MonteCarloRules : public Rules {
 public:
  static constexpr int kGridSide = 5;
  static constexpr int kFirstGrid = 0;
  static constexpr int kLastGrid = 24;
  static constexpr int kGridCells = kGridSide * kGridSide;
  static constexpr int kStock = 25;
  static constexpr int kRemoved = 26;
  static constexpr int kPileCount = 27;
  static constexpr int kPairsToWin = 26;
  // Counter: the pairs removed, shown to the player; the 26th wins. In a dealt game it is half
  // the removed pile, so it takes no part in the packed form.
  static constexpr int kPairsRemoved = 0;

  static bool IsGrid(int pile) { return pile >= kFirstGrid && pile <= kLastGrid; }
  // Whether grid piles `a` and `b` touch across a side or a corner (a pile does not touch
  // itself; piles outside the grid touch nothing).
  static bool Touch(int a, int b);

  std::string_view Name() const override { return "Monte Carlo"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  // Every touching pair of one value (RemovePair, lower pile first), then CloseUp when it
  // would change the position.
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;
  // "Pairs removed: N".
  std::string StatusText(const Position& position) const override;

  // Whether closing up would change the position: a card lies after a gap of the grid, or the
  // grid has a gap and the stock a card.
  static bool CanCloseUp(const Position& position);
};

}  // namespace model
