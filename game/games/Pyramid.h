#pragma once

#include <array>
#include <cstdint>

#include "CardGame.h"
#include "PyramidRules.h"

// Pyramid on the table: the rules are model::PyramidRules; this view turns the player's clicks
// into its moves and keeps the selection, which is no part of the position. A click on a card
// deselects it, pairs it with the selected card, removes a king, or selects a free card (a
// covered one beeps); a click on the empty stock's frame turns the waste back; a double-click
// on the stock turns its top card onto the waste and drops any selection.
// The selected card carries wfSelected and is `selected`.
class Pyramid : public CardGame {
 public:
  using Rules = model::PyramidRules;
  static constexpr int kRows = Rules::kRows;
  static constexpr int kFirstPyramid = Rules::kFirstPyramid;
  static constexpr int kLastPyramid = Rules::kLastPyramid;
  static constexpr int kPyramidCards = Rules::kPyramidCards;
  static constexpr int kFirstBottomRow = Rules::kFirstBottomRow;
  static constexpr int kStock = Rules::kStock;
  static constexpr int kWaste = Rules::kWaste;
  static constexpr int kRemoved = Rules::kRemoved;
  static constexpr int kCellCount = Rules::kPileCount;
  static constexpr int kPairSum = Rules::kPairSum;
  static constexpr int kCardsToWin = Rules::kCardsToWin;
  static constexpr std::array<int, kRows> kRowStart = Rules::kRowStart;

  Pyramid(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  // The deal, then no card selected and "Cards removed: 0".
  void NewGame() override;
  void CreateCells() override;
  void Layout() override;
  // A card: deselect it, pair it with the selected card, remove a king, or select a free card
  // (a covered one beeps); then the status text and the win test. The empty stock's frame:
  // RecycleWaste.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  // On the stock: TurnStock; any selection is dropped.
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;

  // cardsRemoved (the position's counter), then the place of the selected card (cell and
  // index, -1 for none).
  std::vector<int32_t> SaveCounters() const override;
  void RestoreCounters(std::span<const int32_t> counters) override;
  bool IsSelectionCounter(int index) const override;
  // After an undo or redo: no card selected, "Cards removed: " with the restored count.
  void PositionRestored() override;
  // The keys: Activate clicks the focused card; the stock key turns the stock's card (as a
  // double-click) or, on the empty stock, turns the waste back; Escape drops the selection.
  bool PlaysByClicks() const override { return true; }
  void KeyboardStock() override;
  void CancelSelection() override;

  int32_t GetCardsRemoved() const;
  CardWrapper* GetSelected() const { return selected_; }

  // Whether the card of cell `index` is uncovered (Rules::IsFree on the position).
  bool IsFree(int index) const { return Rules::IsFree(GetPosition(), index); }

  static bool IsPyramid(int cell) { return Rules::IsPyramid(cell); }

 private:
  void TryPair(int cell);
  void Select(CardWrapper* card);
  void Deselect();
  void ShowCount();

  CardWrapper* selected_ = nullptr;
};
