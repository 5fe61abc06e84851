#pragma once

#include "Rules.h"

namespace model {

// Spider with 104 cards: ten columns dealt six deep (the top card face up) and a stock of 44
// that deals one card face up onto every column (DealRow). Columns are built down regardless
// of suit; a column gives its top card, or a run of one suit built down from any card of it to
// the top, and an empty column takes any card or run. A complete run, king to ace of one suit,
// on top of a column goes to the discard pile at once (the ace first, the king last), whether
// it was completed by a move or by the stock, and the column's new top card is turned up.
// Won when the eighth run has been removed (the counter "runsRemoved" reaches 8).
//
// The stock deals only when every column holds a card, or when the columns hold fewer cards
// between them than there are columns (then no deal could ever fill them all, and refusing
// would leave the game stuck).
//
// The level chooses the suits: 0 spades only (eight copies of each card), 1 hearts and spades
// (four copies), 2 all four suits (two copies). Deal treats any other level as 0.
class SpiderRules : public Rules {
 public:
  static constexpr int kFirstColumn = 0;
  static constexpr int kLastColumn = 9;
  static constexpr int kColumnCount = 10;
  static constexpr int kStock = 10;
  static constexpr int kDiscard = 11;
  static constexpr int kPileCount = 12;

  static constexpr int kDeckCards = 104;
  static constexpr int kDealRows = 6;
  static constexpr int kStockCards = kDeckCards - kDealRows * kColumnCount;
  static constexpr int kRunLength = 13;
  static constexpr int kRunsToWin = 8;

  static constexpr int kOneSuit = 0;
  static constexpr int kTwoSuits = 1;
  static constexpr int kFourSuits = 2;

  // Counters: the runs on the discard pile, and the level the deal was made for.
  static constexpr int kRunsRemoved = 0;
  static constexpr int kLevel = 1;

  static constexpr const char* kNoEmptyColumnText =
      "There must be a card in every column to add new cards!";

  static constexpr bool IsColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }

  std::string_view Name() const override { return "Spider"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  // Cards from a column to another column; DealRow, refused with kNoEmptyColumnText while a
  // column is empty (unless the columns hold fewer cards than there are columns), and refused
  // silently when the stock is empty.
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;

  // Whether a card of `suit` is dealt at `level` (a level outside 0 .. 2 counts as 0).
  static bool UsesSuit(int level, int suit);
  // The lowest card of `column` that may be lifted: the top card, or the first card of the
  // face-up run of one suit built down to the top. The column's size when it is empty.
  static int RunStart(const Position& position, int column);
  // Whether `card` (the lowest of the lifted cards) may go onto `column`: anything on an empty
  // column, else only a card one lower than the column's top card, whatever its suit.
  static bool CanPlace(const Position& position, CardId card, int column);
  // When the 13 top cards of `column` are ace (top) to king of one suit, their faces not
  // looked at: moves them to the discard pile, turns up the column's new top card and counts
  // the run. True when a run was removed.
  static bool RemoveRun(Position& position, int column);
};

}  // namespace model
