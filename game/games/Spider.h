#pragma once

#include <cstdint>

#include "LevelGame.h"

class Card;

// Spider with 104 cards: ten columns dealt six deep (the top card face up), a stock that deals
// one card onto every column, columns built down regardless of suit, runs of one suit lifted
// together, and a discard pile that takes every complete king-to-ace run of one suit. Won when
// the eighth run is removed. The level chooses the suits: 0 spades only (eight copies of each
// card), 1 hearts and spades (four copies), 2 all four suits (two copies). The level is asked
// before every deal and kept in the game's settings key as "Level".
// Its state is its cells plus `runsRemoved`.
class Spider : public LevelGame {
 public:
  static constexpr int kFirstColumn = 0;
  static constexpr int kLastColumn = 9;
  static constexpr int kColumnCount = 10;
  static constexpr int kStock = 10;
  static constexpr int kDiscard = 11;
  static constexpr int kCellCount = 12;

  static constexpr int kDeckCards = 104;
  static constexpr int kDealRows = 6;
  static constexpr int kStockCards = kDeckCards - kDealRows * kColumnCount;
  static constexpr int kRunLength = 13;
  static constexpr int kRunsToWin = 8;

  static constexpr int32_t kOneSuit = 0;
  static constexpr int32_t kTwoSuits = 1;
  static constexpr int32_t kFourSuits = 2;
  static constexpr const char* kNoEmptyColumnText =
      "There must be a card in every column to add new cards!";

  Spider(Deck& deck, GameTable& table, int cardWidth, int cardHeight);

  void CreateCells() override;
  void Deal() override;
  void Layout() override;
  // Asks the level (preset with the current one) through the table's host, then deals. A
  // level outside 0 .. 2 (a stored value the dialog kept) becomes 0.
  void NewGame() override;
  // A click on the stock (its top card or its empty frame) deals one card onto every column,
  // unless a column is empty while the columns hold kColumnCount cards or more.
  void CardClick(CardWrapper* wrapper, int cell, int index) override;
  // Lifts a column's top card, or a run of one suit built down from the pressed card to the top.
  void CardMouseDown(CardWrapper* wrapper, int cell, int index, int x, int y) override;
  // Drops the lifted cards onto the column they cover most (above 25 percent) when CanPlace
  // allows it, turns up the source's new top card and removes a finished run.
  void CardMouseUp(int x, int y) override;

  std::vector<int32_t> SaveCounters() const override { return {runsRemoved_}; }
  void RestoreCounters(std::span<const int32_t> counters) override;

  int32_t GetRunsRemoved() const { return runsRemoved_; }

  // Whether the level deals this card: spades at level 0, hearts and spades at 1, every suit
  // at 2. Any other level is treated as 0.
  bool UsesCard(const Card& card) const;
  // Whether `card` (the lowest of the lifted cards) may go onto `column`: anything on an empty
  // column, else only a card one lower than the column's top card, whatever its suit.
  bool CanPlace(const Card& card, int column) const;
  // When the 13 top cards of `column` are ace (top) to king of one suit: moves them to the
  // discard pile (all but the king with wfHidden), turns up the column's new top card, counts
  // the run and ends the game with a win at the eighth. True when a run was removed.
  bool RemoveRun(int column);

  static bool IsColumn(int cell) { return cell >= kFirstColumn && cell <= kLastColumn; }

 private:
  Card& DrawCard();
  void TurnUpTop(int cell);

  int32_t runsRemoved_ = 0;
};
