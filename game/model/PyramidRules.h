#pragma once

#include <array>

#include "Rules.h"

namespace model {

// Pyramid: 28 cards face up in seven rows (piles 0 .. 27, one card each, the apex first and
// every row from the left), each row lying over the lower part of the row above; the other 24
// form a stock whose top card is face up. Turning the stock moves its top card onto the waste
// face up and turns the next one up; once the stock is empty the waste is turned back onto it
// in its first order, any number of times. Two free cards whose values add up to 13 leave the
// game together, a king by itself wherever it lies (even covered). Free are the stock's and the
// waste's top cards, the bottom row, and a card whose two covering cards are gone. Won when the
// 52nd card is removed. No card is ever lifted.
class PyramidRules : public Rules {
 public:
  static constexpr int kRows = 7;
  static constexpr int kFirstPyramid = 0;
  static constexpr int kLastPyramid = 27;
  static constexpr int kPyramidCards = 28;
  static constexpr int kFirstBottomRow = 21;
  static constexpr int kStock = 28;
  static constexpr int kWaste = 29;
  static constexpr int kRemoved = 30;
  static constexpr int kPileCount = 31;
  static constexpr int kPairSum = 13;
  static constexpr int kCardsToWin = 52;
  // The first pile of each row; row r holds piles kRowStart[r] .. kRowStart[r] + r, and the
  // card k of row r is covered by cards k and k + 1 of row r + 1.
  static constexpr std::array<int, kRows> kRowStart = {0, 1, 3, 6, 10, 15, 21};
  // Counter: the cards removed, shown to the player; the 52nd wins. In a dealt game it is the
  // size of the removed pile, so it takes no part in the packed form.
  static constexpr int kCardsRemoved = 0;

  static bool IsPyramid(int pile) { return pile >= kFirstPyramid && pile <= kLastPyramid; }
  // Whether pile `pile` is uncovered: every pile from the bottom row on (the stock and waste
  // included), a pyramid pile above it when both piles that cover it are empty. Says nothing
  // of whether the pile holds a card.
  static bool IsFree(const Position& position, int pile);

  std::string_view Name() const override { return "Pyramid"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  // Every king (RemoveOne), every pair of free cards adding up to 13 (RemovePair, lower pile
  // first), TurnStock while the stock holds a card, RecycleWaste when it is empty and the
  // waste is not.
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;
  // "Cards removed: N".
  std::string StatusText(const Position& position) const override;

  // Whether the top card of `pile` may be clicked: the top of a pyramid pile, the stock or
  // the waste. The pile must hold a card.
  static bool InPlay(const Position& position, int pile);
};

}  // namespace model
