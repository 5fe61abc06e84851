#pragma once

#include <array>
#include <cstdint>

#include "CardGame.h"

class Card;

// Pyramid: 28 cards face up in a pyramid of seven rows, each row lying over the lower part of
// the row above; the other 24 form a stock whose top card is face up and playable. A
// double-click on the stock moves its top card onto the waste; a click on the empty stock
// turns the waste back, any number of times. The player removes two uncovered cards whose
// values add up to 13 (stock and waste tops included), or a king by itself wherever it lies,
// by clicking. Won when all 52 cards are removed.
// Its state is its cells (the selected card carries wfSelected) plus `cardsRemoved` and the
// place of the selected card.
class Pyramid : public CardGame {
 public:
  static constexpr int kRows = 7;
  static constexpr int kFirstPyramid = 0;
  static constexpr int kLastPyramid = 27;
  static constexpr int kPyramidCards = 28;
  static constexpr int kFirstBottomRow = 21;  // the bottom row and the stock and waste are free
  static constexpr int kStock = 28;
  static constexpr int kWaste = 29;
  static constexpr int kRemoved = 30;
  static constexpr int kCellCount = 31;
  static constexpr int kPairSum = 13;
  static constexpr int kCardsToWin = 52;
  static constexpr const char* kStatusPrefix = "Cards removed: ";
  // The first cell of each row; row r holds cells RowStart(r) .. RowStart(r) + r.
  static constexpr std::array<int32_t, kRows> kRowStart = {0, 1, 3, 6, 10, 15, 21};

  Pyramid(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  // A card: deselect it, pair it with the selected card, remove a king, or select a free card
  // (a covered one beeps); then the status text and the win test. The empty stock's frame:
  // RecycleWaste.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  // On the stock: its top card to the waste, the next one turned up; any selection is dropped.
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;

  std::vector<int32_t> SaveCounters() const override;
  void RestoreCounters(std::span<const int32_t> counters) override;
  // The place of the selected card describes the selection only.
  bool IsSelectionCounter(int index) const override;
  // After an undo or redo: no card selected, "Cards removed: " with the restored count.
  void PositionRestored() override;

  int32_t GetCardsRemoved() const { return cardsRemoved_; }
  CardWrapper* GetSelected() const { return selected_; }

  // Whether the card of cell `index` is uncovered: every cell from 21 on is, a pyramid cell
  // above the bottom row when both cells of the row below that cover it are empty.
  bool IsFree(int index) const;
  // With the stock empty, turns the waste back onto it face down (restoring its first order)
  // and turns the new top card up. A selected waste card is deselected.
  void RecycleWaste();

  static bool IsPyramid(int cell) { return cell >= kFirstPyramid && cell <= kLastPyramid; }

 private:
  void TryPair(int cell, CardWrapper& card);
  void Select(CardWrapper* card);
  void Deselect();
  void Remove(CardWrapper& card);
  void TurnUpStock();

  int32_t cardsRemoved_ = 0;
  CardWrapper* selected_ = nullptr;
};
