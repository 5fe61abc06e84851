#pragma once

#include "CardGame.h"

class Card;

// Klondike: seven columns dealt 1 to 7 cards deep with the top cards face up, a stock turned
// three cards at a time onto a waste pile (the waste turned back when the stock runs out, any
// number of times), columns built down in alternating colours (kings on empty columns), four
// foundations built up by suit from the ace. Won when every foundation is topped by a king.
// Its whole state lies in its cells.
class Klondike : public CardGame {
 public:
  static constexpr int kFirstColumn = 0;
  static constexpr int kLastColumn = 6;
  static constexpr int kColumnCount = 7;
  static constexpr int kStock = 7;
  static constexpr int kWaste = 8;
  static constexpr int kFirstFoundation = 9;
  static constexpr int kLastFoundation = 12;
  static constexpr int kCellCount = 13;
  static constexpr int kCardsTurned = 3;

  Klondike(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;

  // Whether `card` may go onto cell `target` (a column or a foundation; never the stock or the
  // waste): an ace on an empty foundation, a king on an empty column, the next card of the
  // suit on a foundation, one lower in the other colour on a column.
  bool CanPlace(const Card& card, int target) const;

  static bool IsColumn(int cell) { return cell >= kFirstColumn && cell <= kLastColumn; }
  static bool IsFoundation(int cell) { return cell >= kFirstFoundation && cell <= kLastFoundation; }

 private:
  void TurnStock();
  void TurnUpTop(int cell);
  void CheckWin();
};
