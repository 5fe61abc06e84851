#pragma once

#include <cstdint>
#include <optional>

#include "LevelGame.h"
#include "SpiderRules.h"

// Spider on the table: the rules are model::SpiderRules; this view turns the player's gestures
// into its moves. A click on the stock (its top card or its empty frame) deals a row; a refusal
// shows its text and beeps. A press lifts the pressed card and every card above it when the
// rules let them be lifted together; a drop goes to the column the lifted cards cover most.
// The discard pile shows one king per finished run: the other twelve cards of a run are hidden
// and take no fan place. The level (0 one suit, 1 two, 2 four) is asked before every deal and
// kept in the game's settings key as "Level".
class Spider : public LevelGame {
 public:
  using Rules = model::SpiderRules;
  static constexpr int kFirstColumn = Rules::kFirstColumn;
  static constexpr int kLastColumn = Rules::kLastColumn;
  static constexpr int kColumnCount = Rules::kColumnCount;
  static constexpr int kStock = Rules::kStock;
  static constexpr int kDiscard = Rules::kDiscard;
  static constexpr int kCellCount = Rules::kPileCount;

  static constexpr int kDeckCards = Rules::kDeckCards;
  static constexpr int kDealRows = Rules::kDealRows;
  static constexpr int kStockCards = Rules::kStockCards;
  static constexpr int kRunLength = Rules::kRunLength;
  static constexpr int kRunsToWin = Rules::kRunsToWin;

  static constexpr int32_t kOneSuit = Rules::kOneSuit;
  static constexpr int32_t kTwoSuits = Rules::kTwoSuits;
  static constexpr int32_t kFourSuits = Rules::kFourSuits;
  static constexpr const char* kNoEmptyColumnText = Rules::kNoEmptyColumnText;

  Spider(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Layout() override;
  // Asks the level (preset with the current one) through the table's host, then deals. A
  // level outside 0 .. 2 (a stored value the dialog kept) becomes 0.
  void NewGame() override;
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;
  std::optional<model::Move> DropMove() const override;
  // Hides every card of the discard pile but the king on top of each run; shows all others.
  void DecorateCell(int cell) override;

  int32_t GetRunsRemoved() const;

  static bool IsColumn(int cell) { return Rules::IsColumn(cell); }
};
