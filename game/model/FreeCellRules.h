#pragma once

#include "Rules.h"

namespace model {

// Free Cell: the whole deck dealt face up into eight columns (the first four get seven cards,
// the others six); four free cells hold one card each; four foundations are built up by suit
// from the ace, any ace starting any empty foundation; columns are built down in alternating
// colours, any card on an empty column.
//
// A free cell or a column gives its top card to an empty free cell or a foundation. To a
// column it gives part of its run (the alternating descending cards that end at its top) and
// the rules choose how many: onto a card, the run from the card that continues it; onto an
// empty column, the whole run. At most 1 + empty free cells + empty columns cards move at
// once, the target column counted when it is empty; a longer run goes only partly (its top
// cards) to an empty column and not at all onto a card ("You can only move N cards!"). So a
// pair of piles allows at most one move; Move::index names its first card.
//
// After every move, cards that no column can need any more go to the foundations by
// themselves (AutoPlay). The deal makes no automatic move. Won when every foundation is
// topped by a king.
class FreeCellRules : public Rules {
 public:
  static constexpr int kFirstFreeCell = 0;
  static constexpr int kLastFreeCell = 3;
  static constexpr int kFirstFoundation = 4;
  static constexpr int kLastFoundation = 7;
  static constexpr int kFirstColumn = 8;
  static constexpr int kLastColumn = 15;
  static constexpr int kPileCount = 16;
  static constexpr int kColumnCount = kLastColumn - kFirstColumn + 1;
  static constexpr int kFreeCellCount = kLastFreeCell - kFirstFreeCell + 1;
  static constexpr int kFoundationCount = kLastFoundation - kFirstFoundation + 1;
  // Counter: the cards not yet on a foundation (52 at the deal); derived from the piles.
  static constexpr int kCardsToMove = 0;
  // The classic deal numbers DealClassic knows.
  static constexpr uint32_t kFirstClassicDeal = 1;
  static constexpr uint32_t kLastClassicDeal = 1'000'000;

  static constexpr bool IsFreeCell(int pile) {
    return pile >= kFirstFreeCell && pile <= kLastFreeCell;
  }
  static constexpr bool IsFoundation(int pile) {
    return pile >= kFirstFoundation && pile <= kLastFoundation;
  }
  static constexpr bool IsColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }

  std::string_view Name() const override { return "Free Cell"; }
  std::span<const PileInfo> Piles() const override;
  std::span<const CounterInfo> Counters() const override;
  TableSize Size() const override;
  Position Deal(uint32_t seed, int level = 0) const override;
  void LegalMoves(const Position& position, std::vector<Move>& out) const override;
  // A refusal of a run too long for the free space, aimed at a card that continues it, says
  // "You can only move N cards!"; every other refusal is silent.
  Verdict Check(const Position& position, const Move& move) const override;
  void Apply(Position& position, const Move& move) const override;
  // A free cell's card, a column's top card, or any card of a column's run (a press on it
  // lifts the whole run, from RunStart); never a foundation's card.
  bool CanLift(const Position& position, int pile, int index) const override;
  bool IsWon(const Position& position) const override;
  // "Cards to move: N".
  std::string StatusText(const Position& position) const override;

  // The classic numbered deal `number` (1 .. 1,000,000), as the well-known numbering lays it:
  // a linear congruential generator seeded with the number picks from a deck ordered ace of
  // clubs, ace of diamonds, ace of hearts, ace of spades, two of clubs, ...; the picked card
  // is swapped with the last of the cards left and dealt, in rows of eight from the first
  // column. Every card face up, cardsToMove 52. A number outside the range gives a position
  // of the game's piles with no cards.
  static Position DealClassic(uint32_t number);

  // The index of the first card of the run that ends at the top of `pile`: each card above it
  // of the other colour and one lower than the card below. The pile's size when it is empty.
  static int RunStart(const Position& position, int pile);
  // How many cards may move at once: 1 + empty free cells + empty columns.
  static int MoveLimit(const Position& position);
  // The move a drop of `from`'s lifted cards on pile `to` asks for: the rules, not the lift,
  // choose the cards (see the class comment). Check it: it may be refused, with or without a
  // text. `from` must hold a card.
  static Move DropMove(const Position& position, int from, int to);
  // The free cell a double-click sends the top card of `column` to: the first empty one, or
  // -1 when every free cell holds a card (or the column is empty).
  static int DoubleClickTarget(const Position& position, int column);
  // Sends every card that no column can need any more to the foundations, pass after pass,
  // as Apply does after each move. A card of value v goes up only when every foundation
  // holds at least v - 2 cards (so aces and twos while any foundation is empty); in a pass
  // the free cells and then the columns each give at most one card, in pile order, to the
  // first foundation that takes it. Keeps cardsToMove in step.
  static void AutoPlay(Position& position);
};

}  // namespace model
