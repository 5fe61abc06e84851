#pragma once

#include <cstdint>

#include "CardGame.h"

class Card;

// Monte Carlo: 25 cards face up in a 5 x 5 grid, the other 27 in a stock. The player removes
// two cards of equal value that touch across a side or a corner, by clicking one and then the
// other; a click on the stock closes the gaps of the grid in reading order and fills the freed
// places from the stock. Won when all 26 pairs are removed.
// Its state is its cells (the selected card carries wfSelected) plus `pairsRemoved`,
// `selectionActive` and `selectedCell`.
class MonteCarlo : public CardGame {
 public:
  static constexpr int kGridSide = 5;
  static constexpr int kFirstGrid = 0;
  static constexpr int kLastGrid = 24;
  static constexpr int kGridCells = kGridSide * kGridSide;
  static constexpr int kStock = 25;
  static constexpr int kRemoved = 26;
  static constexpr int kCellCount = 27;
  static constexpr int kPairsToWin = 26;
  static constexpr const char* kStatusPrefix = "Pairs removed: ";

  MonteCarlo(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  // The stock (its card or its empty frame): Consolidate, then Refill; a card that was selected
  // stays selected and follows its card to its new cell. A grid card: select it, deselect it,
  // or pair it with the selected card (a refused pair beeps and keeps the selection); then the
  // status text and the win test. The removed pile ignores clicks.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;

  std::vector<int32_t> SaveCounters() const override;
  void RestoreCounters(std::span<const int32_t> counters) override;
  // `selectionActive` and `selectedCell` describe the selection only.
  bool IsSelectionCounter(int index) const override;
  // After an undo or redo: no card selected, "Pairs removed: " with the restored count.
  void PositionRestored() override;

  int32_t GetPairsRemoved() const { return pairsRemoved_; }
  bool IsSelectionActive() const { return selectionActive_; }
  int32_t GetSelectedCell() const { return selectedCell_; }

  // Whether two grid cells touch across a side or a corner (a cell does not touch itself).
  static bool Touch(int a, int b);
  // Moves the grid's cards forward in reading order so that all gaps come last.
  void Consolidate();
  // Fills the grid's empty cells in order from the stock, face up, while the stock lasts.
  void Refill();

  static bool IsGrid(int cell) { return cell >= kFirstGrid && cell <= kLastGrid; }

 private:
  void TryPair(int cell, CardWrapper& card);
  void ShowCount();

  int32_t pairsRemoved_ = 0;
  bool selectionActive_ = false;
  int32_t selectedCell_ = 0;
};
