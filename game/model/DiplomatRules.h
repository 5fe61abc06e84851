#pragma once

#include "Rules.h"

namespace model {

// Diplomat with two decks (104 cards): eight columns of four face-up cards built down
// regardless of suit, eight foundations built up by suit from the ace (either copy of a card
// may continue either foundation of its suit), and a stock turned one card at a time onto a
// waste, once through. Cards move one at a time, from the top of the waste or of a column;
// foundation cards stay. Won when the 104th card has been put on a foundation (the counter
// "foundationCards" reaches 104).
//
// The level decides what may go onto an empty column: 0 any card, 1 only a king. Deal treats
// any level but 0 as 1.
class DiplomatRules : public Rules {
 public:
  static constexpr int kStock = 0;
  static constexpr int kWaste = 1;
  static constexpr int kFirstFoundation = 2;
  static constexpr int kLastFoundation = 9;
  static constexpr int kFirstColumn = 10;
  static constexpr int kLastColumn = 17;
  static constexpr int kColumnCount = 8;
  static constexpr int kPileCount = 18;

  static constexpr int kDeckCards = 104;
  static constexpr int kDealRows = 4;
  static constexpr int kStockCards = kDeckCards - kDealRows * kColumnCount;

  static constexpr int kNormal = 0;
  static constexpr int kHard = 1;

  // Counters: the cards put on the foundations, and the level the deal was made for.
  static constexpr int kFoundationCards = 0;
  static constexpr int kLevel = 1;

  static constexpr bool IsFoundation(int pile) { return pile >= kFirstFoundation && pile <= kLastFoundation; }
  static constexpr bool IsColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }

  std::string_view Name() const override { return "Diplomat"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  // Cards (the top card of the waste or a column onto a foundation or another column) and
  // TurnStock (while the stock holds a card). Every refusal is silent.
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;

  // Whether `card` may go onto pile `target` of `position` (whose level counter decides what
  // an empty column takes): never the stock or the waste; an ace on an empty foundation, else
  // the next card of the foundation's suit; on an empty column any card at level 0 and only a
  // king otherwise, else a card one lower than the column's top card, whatever its suit.
  static bool CanPlace(const Position& position, CardId card, int target);
};

}  // namespace model
