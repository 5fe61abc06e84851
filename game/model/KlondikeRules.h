#pragma once

#include "Rules.h"

namespace model {

// Klondike: seven columns dealt 1 to 7 deep with the top cards face up, a stock turned three
// cards at a time onto a waste (the waste turned back by itself when the stock runs out, any
// number of times, even in the middle of a turn), columns built down in alternating colours
// with kings on empty columns, four foundations built up by suit from the ace. A column gives
// its top card or its whole face-up run; the waste its top card; a foundation takes single
// cards only. A column's new top card is turned up after every move. Won when every
// foundation is topped by a king.
class KlondikeRules : public Rules {
 public:
  static constexpr int kFirstColumn = 0;
  static constexpr int kLastColumn = 6;
  static constexpr int kColumnCount = 7;
  static constexpr int kStock = 7;
  static constexpr int kWaste = 8;
  static constexpr int kFirstFoundation = 9;
  static constexpr int kLastFoundation = 12;
  static constexpr int kPileCount = 13;
  static constexpr int kCardsTurned = 3;
  // Counter: how many times the waste was turned back onto the stock.
  static constexpr int kPasses = 0;

  static bool IsColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }
  static bool IsFoundation(int pile) { return pile >= kFirstFoundation && pile <= kLastFoundation; }

  std::string_view Name() const override { return "Klondike"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;

  // Whether `card` may go onto pile `target` (a column or a foundation): an ace on an empty
  // foundation, a king on an empty column, the next card of the suit on a foundation, one
  // lower in the other colour on a column.
  static bool CanPlace(const Position& position, CardId card, int target);
};

}  // namespace model
