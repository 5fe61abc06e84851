#pragma once

#include <cstdint>

#include "CardGame.h"
#include "MonteCarloRules.h"

// Monte Carlo on the table: the rules are model::MonteCarloRules; this view turns the player's
// clicks into its moves and keeps the selection, which is no part of the position. A click on
// a grid card selects it, deselects it, or pairs it with the selected card (a refused pair
// beeps and keeps the selection); a click on the stock (its card or its empty frame) closes up
// the grid, and a selected card keeps its frame as it moves to its new place.
// The selected card carries wfSelected; `selectionActive` and `selectedCell` say where it is.
class MonteCarlo : public CardGame {
 public:
  using Rules = model::MonteCarloRules;
  static constexpr int kGridSide = Rules::kGridSide;
  static constexpr int kFirstGrid = Rules::kFirstGrid;
  static constexpr int kLastGrid = Rules::kLastGrid;
  static constexpr int kGridCells = Rules::kGridCells;
  static constexpr int kStock = Rules::kStock;
  static constexpr int kRemoved = Rules::kRemoved;
  static constexpr int kCellCount = Rules::kPileCount;
  static constexpr int kPairsToWin = Rules::kPairsToWin;

  MonteCarlo(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  // The deal, then no card selected and "Pairs removed: 0".
  void NewGame() override;
  void CreateCells() override;
  void Layout() override;
  // The stock (its card or its empty frame): CloseUp when it changes the position. A grid
  // card: select it, deselect it, or pair it with the selected card; then the status text and
  // the win test. The removed pile ignores clicks.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;

  // pairsRemoved (the position's counter), then the selection: `selectionActive` and
  // `selectedCell`.
  std::vector<int32_t> SaveCounters() const override;
  void RestoreCounters(std::span<const int32_t> counters) override;
  bool IsSelectionCounter(int index) const override;
  // After an undo or redo: no card selected, "Pairs removed: " with the restored count.
  void PositionRestored() override;
  // The keys: Activate clicks the focused card (the stock closes up); Escape drops the
  // selection.
  bool PlaysByClicks() const override { return true; }
  void CancelSelection() override;

  int32_t GetPairsRemoved() const;
  bool IsSelectionActive() const { return selectionActive_; }
  int32_t GetSelectedCell() const { return selectedCell_; }

  static bool Touch(int a, int b) { return Rules::Touch(a, b); }
  static bool IsGrid(int cell) { return Rules::IsGrid(cell); }

 private:
  void TryPair(int cell, CardWrapper& card);
  void Select(int cell, CardWrapper& card);
  void ClearSelection();
  void ShowCount();

  bool selectionActive_ = false;
  int32_t selectedCell_ = 0;
};
