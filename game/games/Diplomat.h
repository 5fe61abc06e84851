#pragma once

#include <cstdint>
#include <optional>

#include "DiplomatRules.h"
#include "LevelGame.h"

// Diplomat on the table: the rules are model::DiplomatRules; this view turns the player's
// gestures into its moves. A click on the stock turns its top card onto the waste (the empty
// stock does nothing); a press lifts the top card of the waste or of a column; a drop goes to
// the foundation or column the card covers most; a double-click sends the top card of a
// column or of the waste to a foundation that takes it. The level (0 normal: any card on an
// empty column; 1 hard: kings only) is asked before every deal and kept in the game's
// settings key as "Level".
class Diplomat : public LevelGame {
 public:
  using Rules = model::DiplomatRules;
  static constexpr int kStock = Rules::kStock;
  static constexpr int kWaste = Rules::kWaste;
  static constexpr int kFirstFoundation = Rules::kFirstFoundation;
  static constexpr int kLastFoundation = Rules::kLastFoundation;
  static constexpr int kFirstColumn = Rules::kFirstColumn;
  static constexpr int kLastColumn = Rules::kLastColumn;
  static constexpr int kColumnCount = Rules::kColumnCount;
  static constexpr int kCellCount = Rules::kPileCount;

  static constexpr int kDeckCards = Rules::kDeckCards;
  static constexpr int kDealRows = Rules::kDealRows;
  static constexpr int kStockCards = Rules::kStockCards;

  static constexpr int32_t kNormal = Rules::kNormal;
  static constexpr int32_t kHard = Rules::kHard;

  Diplomat(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Layout() override;
  // Asks the level through the table's host, preset with the current one (any level but 0
  // presented as hard, which it plays), then deals.
  void NewGame() override;
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;
  // The top card of a column or of the waste goes to the first foundation that takes it;
  // a beep when none does.
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;
  std::optional<model::Move> DropMove() const override;

  int32_t GetFoundationCards() const;

  static bool IsFoundation(int cell) { return Rules::IsFoundation(cell); }
  static bool IsColumn(int cell) { return Rules::IsColumn(cell); }
};
