#pragma once

#include <optional>

#include "CardGame.h"
#include "KlondikeRules.h"

class Card;

// Klondike on the table: the rules are model::KlondikeRules; this view turns the player's
// gestures into its moves. A click on the stock turns it; a double-click sends a column's or
// the waste's top card to the first foundation that takes it (else a beep); a press lifts a
// column's top card, or its whole face-up run when another of its cards is pressed, or the
// waste's top card; a drop goes to the column or foundation the lifted cards cover most.
class Klondike : public CardGame {
 public:
  using Rules = model::KlondikeRules;
  static constexpr int kFirstColumn = Rules::kFirstColumn;
  static constexpr int kLastColumn = Rules::kLastColumn;
  static constexpr int kColumnCount = Rules::kColumnCount;
  static constexpr int kStock = Rules::kStock;
  static constexpr int kWaste = Rules::kWaste;
  static constexpr int kFirstFoundation = Rules::kFirstFoundation;
  static constexpr int kLastFoundation = Rules::kLastFoundation;
  static constexpr int kCellCount = Rules::kPileCount;
  static constexpr int kCardsTurned = Rules::kCardsTurned;

  Klondike(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Layout() override;
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;
  std::optional<model::Move> DropMove() const override;

  static bool IsColumn(int cell) { return Rules::IsColumn(cell); }
  static bool IsFoundation(int cell) { return Rules::IsFoundation(cell); }
};
