#pragma once

#include <cstdint>

#include "CardGame.h"

class TableCell;

// Free Cell: the whole deck dealt face up into eight columns; four free cells hold one card
// each; four foundations are built up by suit from the ace; columns are built down in
// alternating colours. A run moves as a whole when the free cells and empty columns allow it
// (1 + empty free cells + empty columns); cards that no column can need any more go to the
// foundations by themselves after every move. Won when every foundation is topped by a king.
// Its state is its cells plus `cardsToMove`.
class FreeCell : public CardGame {
 public:
  static constexpr int kFirstFreeCell = 0;
  static constexpr int kLastFreeCell = 3;
  static constexpr int kFirstFoundation = 4;
  static constexpr int kLastFoundation = 7;
  static constexpr int kFirstColumn = 8;
  static constexpr int kLastColumn = 15;
  static constexpr int kCellCount = 16;
  static constexpr int16_t kDeckCards = 52;

  FreeCell(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void AutoPlay() override;
  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  void CardDblClick(CardWrapper* wrapper, int cell, int index) override;
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  void CardMouseUp(int x, int y) override;

  std::vector<int32_t> SaveCounters() const override { return {cardsToMove_}; }
  void RestoreCounters(std::span<const int32_t> counters) override;
  // After an undo or redo: "Cards to move: " with the restored count.
  void PositionRestored() override;

  // How many cards, counted from the top of `source`, may go to `target`; 0 refuses. A run too
  // long for the free space, aimed at a non-empty column, shows "You can only move N cards!".
  int CanMove(int source, int target);
  // Carries out what CanMove allows (then AutoPlay); beeps when it allows nothing.
  void MoveCards(int source, int target);

  // The cards not yet on a foundation.
  int16_t GetCardsToMove() const { return cardsToMove_; }
  void SetCardsToMove(int16_t count) { cardsToMove_ = count; }

  // Length of the run that ends at the cell's top card: each card down the pile of the other
  // colour and one higher than the card above it. 0 for an empty cell.
  static int RunLength(const TableCell& cell);

  static bool IsFreeCell(int cell) { return cell >= kFirstFreeCell && cell <= kLastFreeCell; }
  static bool IsFoundation(int cell) { return cell >= kFirstFoundation && cell <= kLastFoundation; }
  static bool IsColumn(int cell) { return cell >= kFirstColumn && cell <= kLastColumn; }

 private:
  int MoveLimit() const;
  void ShowCardsToMove();
  void CheckWin();

  int16_t cardsToMove_ = kDeckCards;
};
