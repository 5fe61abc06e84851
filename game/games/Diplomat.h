#pragma once

#include <cstdint>

#include "LevelGame.h"

class Card;

// Diplomat with two decks (104 cards): eight columns of four face-up cards built down
// regardless of suit, eight foundations built up by suit from the ace, and a stock turned one
// card at a time onto a waste pile, once through. Cards move one at a time. Won when all 104
// cards lie on the foundations. The level decides what may go into an empty column: 0 any
// card, anything else only a king (the dialog stores 1). It is asked before every deal and
// kept in the game's settings key as "Level".
// Its state is its cells plus `foundationCards`.
class Diplomat : public LevelGame {
 public:
  static constexpr int kStock = 0;
  static constexpr int kWaste = 1;
  static constexpr int kFirstFoundation = 2;
  static constexpr int kLastFoundation = 9;
  static constexpr int kFirstColumn = 10;
  static constexpr int kLastColumn = 17;
  static constexpr int kColumnCount = 8;
  static constexpr int kCellCount = 18;

  static constexpr int kDeckCards = 104;
  static constexpr int kDealRows = 4;
  static constexpr int kStockCards = kDeckCards - kDealRows * kColumnCount;

  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kHard = 1;

  Diplomat(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  // Asks the level through the table's host, preset with the current one (any level but 0
  // presented as hard, which it plays), then deals.
  void NewGame() override;
  // A click on the stock turns its top card onto the waste; the empty stock does nothing.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  // Lifts the pressed card when it is the top card of the waste or of a column.
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  // Drops the lifted card onto the foundation or column it covers most (above 25 percent) when
  // CanPlace allows it; then the win test.
  void CardMouseUp(int x, int y) override;

  std::vector<int32_t> SaveCounters() const override { return {foundationCards_}; }
  void RestoreCounters(std::span<const int32_t> counters) override;

  int32_t GetFoundationCards() const { return foundationCards_; }

  // Whether `card` may go onto cell `target`: never the stock or the waste; an ace on an empty
  // foundation, else the next card of the foundation's suit; on an empty column any card at
  // level 0 and only a king otherwise, else a card one lower than the column's top card,
  // whatever its suit.
  bool CanPlace(const Card& card, int target) const;

  static bool IsFoundation(int cell) { return cell >= kFirstFoundation && cell <= kLastFoundation; }
  static bool IsColumn(int cell) { return cell >= kFirstColumn && cell <= kLastColumn; }

 private:
  int32_t foundationCards_ = 0;
};
