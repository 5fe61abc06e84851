#pragma once

#include <cstdint>
#include <optional>

#include "CardGame.h"
#include "FreeCellRules.h"

// Free Cell on the table: the rules are model::FreeCellRules; this view turns the player's
// gestures into its moves. A press lifts a free cell's card, a column's top card, or a
// column's whole run when another card of the run is pressed (never a foundation's card); a
// drop on the cell the lifted cards cover most asks the rules for the move from the source to
// that cell (the rules choose how many cards go, whatever was lifted), and a refusal beeps. A
// double-click on a column sends its top card to the first empty free cell (else a beep). The
// status bar counts the cards not yet on a foundation after every move; a double-click leaves
// it empty.
class FreeCell : public CardGame {
 public:
  using Rules = model::FreeCellRules;
  static constexpr int kFirstFreeCell = Rules::kFirstFreeCell;
  static constexpr int kLastFreeCell = Rules::kLastFreeCell;
  static constexpr int kFirstFoundation = Rules::kFirstFoundation;
  static constexpr int kLastFoundation = Rules::kLastFoundation;
  static constexpr int kFirstColumn = Rules::kFirstColumn;
  static constexpr int kLastColumn = Rules::kLastColumn;
  static constexpr int kCellCount = Rules::kPileCount;
  static constexpr int16_t kDeckCards = model::kDeckFaces;

  FreeCell(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Layout() override;
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;
  std::optional<model::Move> DropMove() const override;

  // The position's cardsToMove, for a record of the table.
  std::vector<int32_t> SaveCounters() const override { return {GetCardsToMove()}; }
  void RestoreCounters(std::span<const int32_t> counters) override;
  // After an undo or redo: "Cards to move: " with the restored count.
  void PositionRestored() override;
  // The cards the keys chose, when the rules let exactly them go; else the cards a drop of the
  // focused pile's run there moves (Rules::DropMove), as with the mouse.
  model::Verdict KeyboardMove(const model::Move& move) override;

  // Asks the rules for the move of `source`'s cards to `target` and makes it, showing the
  // count of cards to move; a refusal beeps (and shows the rules' text when it has one).
  void MoveCards(int source, int target);

  // The cards not yet on a foundation (the position's counter cardsToMove).
  int16_t GetCardsToMove() const;
  // Sets that counter of the position (a position laid by hand).
  void SetCardsToMove(int16_t count);

  static bool IsFreeCell(int cell) { return Rules::IsFreeCell(cell); }
  static bool IsFoundation(int cell) { return Rules::IsFoundation(cell); }
  static bool IsColumn(int cell) { return Rules::IsColumn(cell); }
};
