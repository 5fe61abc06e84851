/*
 * Tests FreeCellRules: dealing, table layout, pile and counter names, run and move limits,
 * legal-move lists, drops, Check, automatic play to the foundations, lifting, the double-click
 * target, winning and the classic deal numbers. Lay builds a position from pile texts joined in
 * pile order, and Busy lays a case's piles over a crowded table. Results are compared as text:
 * LegalText for move lists, PileText for one pile and Rows for a deal read across. Each table case
 * works on its own copy of a position, so one case's Apply never affects the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Dealer.h"
#include "FreeCellRules.h"
#include "PositionText.h"

using model::FreeCellRules;
using model::Move;
using model::MoveKind;
using model::Position;
using model_test::Read;
using model_test::Write;

namespace {

using F = FreeCellRules;
// Every test shares this one const object, so Deal, Check, Apply, LegalMoves and the rest are
// reached as const members.
const FreeCellRules kRules;

// First index of each pile group; the other piles of a group are reached by adding 1 to 3 (cells,
// foundations) or 1 to 7 (columns).
constexpr int kCell1 = F::kFirstFreeCell;
constexpr int kFound1 = F::kFirstFoundation;
constexpr int kCol1 = F::kFirstColumn;

using Piles = std::vector<std::pair<int, const char*>>;

// A position with the given piles (all others empty) and cardsToMove counting the cards that
// are not on a foundation, as play keeps it.
Position Lay(const Piles& piles) {
  // One text per pile, empty for any pile the caller leaves out; a pile index outside
  // 0..kPileCount-1 would index past the vector.
  std::vector<std::string> texts(F::kPileCount);
  for (const auto& [pile, cards] : piles) texts[size_t(pile)] = cards;
  std::string text;
  // A ';' goes before every pile but the first, so the text always names kPileCount piles even
  // when most are empty.
  for (int i = 0; i < F::kPileCount; ++i) text += (i ? ";" : "") + texts[size_t(i)];
  Position p = Read(kRules, text);
  int onFoundations = 0;
  // Read sets no counter, so cardsToMove is derived here: with foundations holding "AH" and "AC
  // 2C", three cards are up and the counter becomes kDeckFaces minus 3.
  for (int f = F::kFirstFoundation; f <= F::kLastFoundation; ++f) onFoundations += p.Size(f);
  p.SetCounter(F::kCardsToMove, model::kDeckFaces - onFoundations);
  return p;
}

std::string LegalText(const Position& p) { return model_test::LegalMovesText(kRules, p); }

// The cards of one pile in the notation of PositionText.
std::string PileText(const Position& p, int pile) {
  // Each card is written through a throwaway position whose pile 0 holds only that card, so Write
  // yields the card with no ';', and cards are joined with spaces.
  std::string out;
  for (model::CardId c : p.Pile(pile)) {
    Position one(1, 0);
    one.Push(0, c);
    out += (out.empty() ? "" : " ") + Write(one);
  }
  return out;
}

// The rows of a deal as they are usually listed: the first card of every column, then the
// second, ...
std::vector<std::string> Rows(const Position& p) {
  std::vector<std::string> rows;
  // Rows are read until one comes out empty; columns shorter than the row are skipped, so a deal's
  // last row is short (four cards in deal 617's seventh row).
  for (int row = 0;; ++row) {
    std::string line;
    for (int c = F::kFirstColumn; c <= F::kLastColumn; ++c) {
      if (row >= p.Size(c)) continue;
      Position one(1, 0);
      one.Push(0, p.At(c, row));
      line += (line.empty() ? "" : " ") + Write(one);
    }
    if (line.empty()) return rows;
    rows.push_back(line);
  }
}

// Free cells full of kings, and six columns whose black even tops take nothing but red odd
// cards and go nowhere: only what a case adds to the first two columns can move.
const Piles kBusy = {{kCell1, "KD"},    {kCell1 + 1, "KH"}, {kCell1 + 2, "KC"}, {kCell1 + 3, "KS"},
                     {kCol1 + 2, "4S"}, {kCol1 + 3, "6C"},  {kCol1 + 4, "8C"},  {kCol1 + 5, "TC"},
                     {kCol1 + 6, "QC"}, {kCol1 + 7, "2S"}};

// kBusy with the piles of `extra` in place of its own.
Position Busy(const Piles& extra) {
  // Each extra pile first removes any kBusy entry with the same index, so the case's pile replaces
  // it; an extra of "" empties that pile, as Busy({{kCell1, ""}}) frees the first free cell.
  Piles all = kBusy;
  for (const auto& pile : extra) {
    std::erase_if(all, [&](const auto& p) { return p.first == pile.first; });
    all.push_back(pile);
  }
  return Lay(all);
}

// The k-th card drawn from a Dealer with the same seed must land in column k % 8 at row k / 8, so
// cards 48 to 51 give the first four columns their seventh card.
TEST(FreeCellRulesTest, DealLaysTheDeckFaceUpInEightColumnsAndMovesNothing) {
  const Position p = kRules.Deal(77);
  model::Dealer dealer(77);
  std::set<int> faces;
  for (int k = 0; k < 52; ++k) {
    const int column = F::kFirstColumn + k % 8;
    const model::CardId card = p.At(column, k / 8);
    // Dealt cards are face up, so the dealer's card is compared with its face turned up.
    EXPECT_EQ(card, dealer.Pick().WithFace(true)) << "card " << k;
    faces.insert(card.FaceIndex());
  }
  EXPECT_EQ(faces.size(), 52u);
  for (int j = 0; j < 8; ++j) EXPECT_EQ(p.Size(F::kFirstColumn + j), j < 4 ? 7 : 6) << j;
  EXPECT_EQ(p.CardCount(), 52) << "free cells and foundations stay empty";
  EXPECT_EQ(p.Counter(F::kCardsToMove), 52);
  EXPECT_EQ(kRules.StatusText(p), "Cards to move: 52");
  // A different seed must give a different layout, not only a different order of the same text.
  EXPECT_NE(Write(kRules.Deal(78)), Write(p));
}

// The layout the table has always had: free cells from the left, foundations against the
// right edge, columns below them, at every card size.
TEST(FreeCellRulesTest, LayoutGivesTodaysPixelsAtEveryCardSize) {
  struct Case {
    int cw, ch, fan;
  };
  // cw and ch are the card width and height, fan the vertical step expected between cards of a
  // column.
  const Case cases[] = {{68, 100, 10},  {88, 130, 14},  {101, 150, 16}, {114, 169, 18},
                        {128, 189, 20}, {141, 208, 22}, {154, 228, 24}, {176, 260, 28}};
  const auto piles = kRules.Piles();
  for (const Case& k : cases) {
    // With cw = 68 the table is 8 * 68 + 60 = 604 wide; the foundations then start at 604 - 272 -
    // 10 = 322, one card width plus one apart, so the fourth ends at 529 + 68 = 597, seven short
    // of the right edge.
    const int width = 8 * k.cw + 60;
    EXPECT_EQ(kRules.Size().width.Pixels(k.cw, k.ch), width);
    EXPECT_EQ(kRules.Size().height.Pixels(k.cw, k.ch), 4 * k.ch + 15);
    for (int i = 0; i < 4; ++i) {
      const model::PileLayout& cell = piles[size_t(F::kFirstFreeCell + i)].layout;
      EXPECT_EQ(cell.left.Pixels(k.cw, k.ch), 6 + i * (k.cw + 1));
      EXPECT_EQ(cell.top.Pixels(k.cw, k.ch), 5);
      const model::PileLayout& found = piles[size_t(F::kFirstFoundation + i)].layout;
      EXPECT_EQ(found.left.Pixels(k.cw, k.ch), width - 4 * k.cw - 10 + i * (k.cw + 1));
      EXPECT_EQ(found.top.Pixels(k.cw, k.ch), 5);
      for (const model::PileLayout* l : {&cell, &found}) {
        EXPECT_EQ(l->fanX.Pixels(k.cw, k.ch), 0);
        EXPECT_EQ(l->fanY.Pixels(k.cw, k.ch), 0);
      }
    }
    for (int j = 0; j < 8; ++j) {
      const model::PileLayout& column = piles[size_t(F::kFirstColumn + j)].layout;
      // Columns step by cw + 6, so at cw = 68 the eighth column starts at 6 + 7 * 74 = 524.
      EXPECT_EQ(column.left.Pixels(k.cw, k.ch), 6 + j * (k.cw + 6));
      EXPECT_EQ(column.top.Pixels(k.cw, k.ch), k.ch + 15);
      EXPECT_EQ(column.fanX.Pixels(k.cw, k.ch), 0);
      EXPECT_EQ(column.fanY.Pixels(k.cw, k.ch), k.fan) << k.cw;
    }
  }
}

TEST(FreeCellRulesTest, PilesAndCountersAreNamed) {
  EXPECT_EQ(kRules.PileName(kCell1), "cell1");
  EXPECT_EQ(kRules.PileName(F::kLastFoundation), "found4");
  EXPECT_EQ(kRules.PileName(F::kLastColumn), "col8");
  EXPECT_EQ(kRules.CounterIndex("cardsToMove"), F::kCardsToMove);
  EXPECT_EQ(kRules.PlayCounters(), 0u) << "cardsToMove follows from the piles";
}

TEST(FreeCellRulesTest, RunStart) {
  struct Case {
    const char* cards;
    int start;
  };
  // RunStart gives the index where the top run begins, each card one lower and of the other colour
  // than the card below it: "6H 5H" breaks on colour and "7S 5H" on value, so both give 1; an
  // empty pile gives 0.
  const Case cases[] = {{"", 0},      {"5H", 0},          {"6S 5H", 0},       {"6H 5H", 1},
                        {"7S 5H", 1}, {"KC 8S 7H 6S", 1}, {"9D 8S 7H 6S", 0}, {"8S 7H 6S 6D", 3}};
  for (const Case& k : cases)
    EXPECT_EQ(F::RunStart(Lay({{kCol1, k.cards}}), kCol1), k.start) << k.cards;
}

TEST(FreeCellRulesTest, MoveLimitCountsEmptyFreeCellsAndColumns) {
  // The expected limits fit 1 plus the empty free cells plus the empty columns: 1 + 4 + 8 = 13
  // here, 1 with none free, and 1 + 1 + 1 = 3 when kCell1 and the second column are empty.
  EXPECT_EQ(F::MoveLimit(Lay({})), 13);
  EXPECT_EQ(F::MoveLimit(Busy({{kCol1, "5H"}, {kCol1 + 1, "9D"}})), 1);
  EXPECT_EQ(F::MoveLimit(Busy({{kCell1, ""}, {kCol1, "5H"}})), 3);
}

TEST(FreeCellRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* name;
    Position position;
    const char* moves;
  };
  // Each move is written as from:index>to, the index being the first card moved; in the second
  // case 6S goes onto 7D, 7D onto 8C and 6C onto 7D.
  const Case cases[] = {
      {"nothing anywhere", Lay({}), ""},
      {"no free space: one card at a time, onto the card it continues",
       Busy({{kCol1, "9H 8S 7H 6S"}, {kCol1 + 1, "7D"}}), "col1:3>col2, col2:0>col5, col4:0>col2"},
      {"an ace to every empty foundation, the next card to its suit's",
       Busy(
           {{kFound1, "AC 2C"}, {kFound1 + 1, "AD"}, {kCol1, "9H 8S 7H 3C"}, {kCol1 + 1, "7D AS"}}),
       "col1:3>found1, col2:1>found3, col2:1>found4"},
      {"an empty column takes every top card, a run as far as the limit (here 2) allows",
       Busy({{kCol1, "9H 8S 7H 6S"}}),
       "cell1:0>col2, cell2:0>col2, cell3:0>col2, cell4:0>col2, col1:2>col2, col1:2>col5, "
       "col3:0>col2, col4:0>col2, col5:0>col2, col6:0>col2, col7:0>col2, col8:0>col2"},
      {"an empty free cell takes every top card, even another free cell's",
       Busy({{kCell1, ""}, {kCell1 + 1, "6D"}, {kCol1, "KH 7C"}, {kCol1 + 1, "KD 9H 8S"}}),
       "cell2:0>cell1, cell2:0>col1, cell3:0>cell1, cell4:0>cell1, col1:1>cell1, col2:1>col6, "
       "col2:2>cell1, col3:0>cell1, col4:0>cell1, col5:0>cell1, col6:0>cell1, col7:0>cell1, "
       "col8:0>cell1"},
  };
  // The text of all legal moves must match exactly, in the order LegalText writes them, so a move
  // missing or added fails the case.
  for (const Case& c : cases) EXPECT_EQ(LegalText(c.position), c.moves) << c.name;
}

// A drop names two piles; the rules choose the cards (DropMove), accept or refuse them
// (Check), and Apply moves them and plays what is safe to the foundations.
TEST(FreeCellRulesTest, DropsMoveWhatTheRulesAllow) {
  struct Case {
    const char* name;
    Position position;
    int from;
    int to;
    const char* fromAfter;  // empty strings for a refused move
    const char* toAfter;
    const char* refusal;
  };
  const Case cases[] = {
      {"a run onto an empty free cell: its top card", Lay({{kCol1, "KC 8S 7H 6S"}}), kCol1, kCell1,
       "KC 8S 7H", "6S", ""},
      {"a run onto a foundation: its top card", Lay({{kCol1, "KC 3S 2H"}, {kFound1, "AH"}}), kCol1,
       kFound1, "KC 3S", "AH 2H", ""},
      {"two free cells, one empty column (the target): four of a run of five",
       Lay({{kCell1, "KD"},
            {kCell1 + 1, "KH"},
            {kCol1, "KS 9H 8S 7H 6S 5H"},
            {kCol1 + 1, "QC"},
            {kCol1 + 2, "QD"},
            {kCol1 + 3, "QH"},
            {kCol1 + 4, "QS"},
            {kCol1 + 5, "JC"},
            {kCol1 + 6, "JD"}}),
       kCol1, kCol1 + 7, "KS 9H", "8S 7H 6S 5H", ""},
      {"the run from the card that continues the target",
       Lay({{kCol1, "KS 9H 8S 7H"}, {kCol1 + 1, "TC"}}), kCol1, kCol1 + 1, "KS", "TC 9H 8S 7H", ""},
      {"a run too long for the free space",
       Lay({{kCell1, "KD"},
            {kCell1 + 1, "KH"},
            {kCell1 + 2, "KC"},
            {kCol1, "KS 9H 8S 7H"},
            {kCol1 + 1, "TC"},
            {kCol1 + 2, "QD"},
            {kCol1 + 3, "QH"},
            {kCol1 + 4, "QS"},
            {kCol1 + 5, "JC"},
            {kCol1 + 6, "JD"},
            {kCol1 + 7, "JH"}}),
       kCol1, kCol1 + 1, "", "", "You can only move 2 cards!"},
      {"no free space at all: the count says 1", Busy({{kCol1, "9H 8S 7H 6S"}, {kCol1 + 1, "9D"}}),
       kCol1, kCol1 + 4, "", "", "You can only move 1 cards!"},
      {"a card that does not continue the target", Lay({{kCol1, "5H"}, {kCol1 + 1, "7C"}}), kCol1,
       kCol1 + 1, "", "", ""},
      {"a free cell's card onto a column", Lay({{kCell1, "6H"}, {kCol1, "7S"}}), kCell1, kCol1, "",
       "7S 6H", ""},
      {"a free cell's card to another free cell", Lay({{kCell1, "6H"}}), kCell1, kCell1 + 3, "",
       "6H", ""},
      {"an occupied free cell", Lay({{kCell1, "KD"}, {kCol1, "5C"}}), kCol1, kCell1, "", "", ""},
      {"a foundation's card never leaves", Lay({{kFound1, "AH"}}), kFound1, kCol1, "", "", ""},
      {"a two on an empty foundation", Lay({{kCol1, "2H"}}), kCol1, kFound1, "", "", ""},
      {"the next card of another suit", Lay({{kFound1, "AH"}, {kCol1, "2D"}}), kCol1, kFound1, "",
       "", ""},
  };
  for (const Case& c : cases) {
    Position p = c.position;
    // DropMove alone picks how many cards a drop takes; Check must accept that choice before Apply
    // is called with it.
    const Move move = F::DropMove(p, c.from, c.to);
    const model::Verdict verdict = kRules.Check(p, move);
    // A case is legal only when it has no refusal and names the target pile's cards afterwards; a
    // silent refusal, as for a card that does not continue its target, leaves both texts empty and
    // the message empty.
    const bool legal = std::string(c.refusal).empty() && std::string(c.toAfter) != "";
    ASSERT_EQ(bool(verdict), legal) << c.name;
    EXPECT_EQ(verdict.message, c.refusal) << c.name;
    if (!legal) continue;
    kRules.Apply(p, move);
    EXPECT_EQ(PileText(p, c.from), c.fromAfter) << c.name;
    EXPECT_EQ(PileText(p, c.to), c.toAfter) << c.name;
  }
}

// Only the number of cards the rules choose is a legal move from one pile to another.
TEST(FreeCellRulesTest, CheckAcceptsOnlyTheCardsTheRulesChoose) {
  // The top run of the first column is 9H 8S 7H from index 1, and TC takes only 9H, so index 1 is
  // the one count Check accepts toward it; the third column is empty and also takes that whole
  // run.
  const Position p = Lay({{kCol1, "KS 9H 8S 7H"}, {kCol1 + 1, "TC"}});
  EXPECT_TRUE(kRules.Check(p, Move::Cards(kCol1, 1, kCol1 + 1)));
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 2, kCol1 + 1)));
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 0, kCol1 + 1)));
  EXPECT_TRUE(kRules.Check(p, Move::Cards(kCol1, 1, kCol1 + 2)))
      << "the whole run to an empty column";
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 2, kCol1 + 2))) << "not part of it";
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 2, kCell1))) << "one card to a free cell";
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 9, kCell1))) << "no such card";
  // Pile 40 stands for a pile the rules do not have.
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 3, 40))) << "no such pile";
  EXPECT_FALSE(kRules.Check(p, Move::Cards(kCol1, 3, kCol1))) << "onto itself";
  EXPECT_FALSE(kRules.Check(p, Move::Of(MoveKind::TurnStock)));
  std::vector<Move> moves;
  kRules.LegalMoves(p, moves);
  // The accepted move must appear in the legal list exactly once, not duplicated.
  EXPECT_EQ(std::count(moves.begin(), moves.end(), Move::Cards(kCol1, 1, kCol1 + 1)), 1);
}

TEST(FreeCellRulesTest, AutoPlayMovesOnlySafeCards) {
  struct Case {
    const char* name;
    Position position;
    Move move;
    const char* foundations;  // found1..found4, ';' between them
    int cardsToMove;
  };
  // The counter drops by the cards that reach the foundations: in the second case 10 are up
  // before, 13 after, so 52 - 13 = 39.
  const Case cases[] = {
      {"a three waits while a foundation is empty",
       Lay({{kFound1, "AC 2C"},
            {kFound1 + 1, "AD 2D"},
            {kFound1 + 2, "AH 2H"},
            {kCol1, "3C"},
            {kCol1 + 1, "KS 5D"}}),
       Move::Cards(kCol1 + 1, 1, kCell1), "AC 2C;AD 2D;AH 2H;", 46},
      {"up to two above the lowest foundation, pass after pass",
       Lay({{kFound1, "AC 2C 3C"},
            {kFound1 + 1, "AD 2D 3D"},
            {kFound1 + 2, "AH 2H"},
            {kFound1 + 3, "AS 2S"},
            {kCol1, "4D 3H"},
            {kCol1 + 1, "3S"},
            {kCol1 + 2, "KC"},
            {kCol1 + 3, "6C 5C"}}),
       Move::Cards(kCol1 + 2, 0, kCell1), "AC 2C 3C;AD 2D 3D 4D;AH 2H 3H;AS 2S 3S", 39},
      {"one card a pile a pass: the ace beneath goes in the next pass, after the others",
       Lay({{kCol1, "AD AS"}, {kCol1 + 1, "AH"}, {kCol1 + 2, "KC QC"}}),
       Move::Cards(kCol1 + 2, 1, kCell1), "AS;AH;AD;", 49},
      {"free cells before columns", Lay({{kCol1, "AD"}, {kCell1 + 3, "AC"}, {kCol1 + 1, "KC QC"}}),
       Move::Cards(kCol1 + 1, 1, kCell1), "AC;AD;;", 50},
      {"a move to a foundation counts too, and may free more", Lay({{kCol1, "2H AH"}}),
       Move::Cards(kCol1, 1, kFound1 + 2), ";;AH 2H;", 50},
  };
  // Every move is checked first, so a failure points at Apply's automatic play rather than at an
  // illegal setup.
  for (const Case& c : cases) {
    Position p = c.position;
    ASSERT_TRUE(kRules.Check(p, c.move)) << c.name;
    kRules.Apply(p, c.move);
    std::string foundations;
    for (int f = F::kFirstFoundation; f <= F::kLastFoundation; ++f)
      foundations += (f > F::kFirstFoundation ? ";" : "") + PileText(p, f);
    EXPECT_EQ(foundations, c.foundations) << c.name;
    EXPECT_EQ(p.Counter(F::kCardsToMove), c.cardsToMove) << c.name;
    EXPECT_EQ(kRules.StatusText(p), "Cards to move: " + std::to_string(c.cardsToMove)) << c.name;
  }
}

TEST(FreeCellRulesTest, CanLiftTheRunOrATopCardButNoFoundationCard) {
  const Position p = Lay({{kCol1, "KC 8S 7H 6S"}, {kCell1, "QD"}, {kFound1, "AS"}});
  struct Case {
    int pile, index;
    bool lifts;
  };
  // The run 8S 7H 6S starts at index 1, so indexes 1 to 3 lift and KC at 0 does not; 4 and -1 lie
  // outside the pile, the second column is empty and 99 names no pile.
  const Case cases[] = {{kCol1, 3, true},  {kCol1, 2, true},    {kCol1, 1, true},
                        {kCol1, 0, false}, {kCol1, 4, false},   {kCol1, -1, false},
                        {kCell1, 0, true}, {kFound1, 0, false}, {kCol1 + 1, 0, false},
                        {99, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(kRules.CanLift(p, c.pile, c.index), c.lifts) << c.pile << ":" << c.index;
}

TEST(FreeCellRulesTest, DoubleClickSendsAColumnsTopCardToTheFirstEmptyFreeCell) {
  // The first free cell already holds KD, so the first empty one is the second.
  EXPECT_EQ(F::DoubleClickTarget(Lay({{kCell1, "KD"}, {kCol1, "AC 9H"}}), kCol1), kCell1 + 1);
  EXPECT_EQ(F::DoubleClickTarget(Busy({{kCol1, "5C 9H"}}), kCol1), -1) << "every free cell taken";
  EXPECT_EQ(F::DoubleClickTarget(Lay({{kCell1, "KD"}}), kCell1), -1) << "only a column's card";
  EXPECT_EQ(F::DoubleClickTarget(Lay({}), kCol1), -1) << "an empty column";

  // Its move is an ordinary one: the ace freed by it goes up.
  Position p = Lay({{kCell1, "KD"}, {kCol1, "AC 9H"}});
  // After 9H leaves, AC is the column's top and Apply's automatic play sends it up, leaving the
  // column empty and the counter at 51.
  const Move move = Move::Cards(kCol1, 1, F::DoubleClickTarget(p, kCol1));
  ASSERT_TRUE(kRules.Check(p, move));
  kRules.Apply(p, move);
  EXPECT_EQ(PileText(p, kCell1 + 1), "9H");
  EXPECT_EQ(PileText(p, kFound1), "AC");
  EXPECT_TRUE(p.Empty(kCol1));
  EXPECT_EQ(p.Counter(F::kCardsToMove), 51);
}

// AutoPlay by itself (as a double-click runs it) plays what the deal left.
TEST(FreeCellRulesTest, AutoPlayByItselfPlaysTheAcesADealLeftOnTop) {
  // Only AS and 2S go up; 3S stays, since a three waits while any foundation is empty.
  Position p = Lay({{kCol1, "AS"}, {kCol1 + 1, "2S"}, {kCol1 + 2, "3S"}});
  F::AutoPlay(p);
  EXPECT_EQ(PileText(p, kFound1), "AS 2S");
  EXPECT_EQ(PileText(p, kCol1 + 2), "3S");
  // A second AutoPlay finds nothing more to move and must leave the position equal.
  const Position again = p;
  F::AutoPlay(p);
  EXPECT_EQ(p, again);
}

TEST(FreeCellRulesTest, WonWhenTheLastKingsGoUpByThemselves) {
  // Forty cards are up and twelve remain, each jack under its queen and king, so moving a king to
  // a free cell frees nothing.
  Position p = Lay({{kFound1, "AC 2C 3C 4C 5C 6C 7C 8C 9C TC"},
                    {kFound1 + 1, "AD 2D 3D 4D 5D 6D 7D 8D 9D TD"},
                    {kFound1 + 2, "AH 2H 3H 4H 5H 6H 7H 8H 9H TH"},
                    {kFound1 + 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S TS"},
                    {kCol1, "JC QC KC"},
                    {kCol1 + 1, "JD QD KD"},
                    {kCol1 + 2, "JH QH KH"},
                    {kCol1 + 3, "JS QS KS"}});
  for (int column = 0; column < 4; ++column) {
    EXPECT_FALSE(kRules.IsWon(p));
    const Move move = Move::Cards(kCol1 + column, 2, kCell1 + column);
    ASSERT_TRUE(kRules.Check(p, move)) << column;
    kRules.Apply(p, move);
  }
  EXPECT_EQ(p.Counter(F::kCardsToMove), 12) << "no jack is free yet";
  for (int column = 0; column < 4; ++column) {
    // Each queen moves alone to an empty column, as it does not continue its jack; the freed jack
    // goes up, then its queen and the king from the free cell.
    const Move move = F::DropMove(p, kCol1 + column, kCol1 + 4 + column);
    ASSERT_TRUE(kRules.Check(p, move)) << column;
    kRules.Apply(p, move);
  }
  EXPECT_TRUE(kRules.IsWon(p));
  EXPECT_EQ(p.Counter(F::kCardsToMove), 0);
  EXPECT_EQ(kRules.StatusText(p), "Cards to move: 0");
  std::vector<Move> moves;
  kRules.LegalMoves(p, moves);
  // A won position leaves no legal move at all.
  EXPECT_TRUE(moves.empty());
}

// The classic numbering, pinned on deals that are widely published.
TEST(FreeCellRulesTest, ClassicDealsMatchTheWellKnownNumbering) {
  const Position one = F::DealClassic(1);
  // Write lists the free cells and foundations first, all empty, hence the eight leading ';'
  // before the columns.
  EXPECT_EQ(Write(one),
            ";;;;;;;;JD KD 2S 4C 3S 6D 6S;2D KC KS 5C TD 8S 9C;9H 9S 9D TS 4S 8D 2H;"
            "JC 5S QD QH TH QS 6H;5D AD JS 4H 8H 6C;7H QC AS AC 2C 3D;7C KH AH 4D JH 8C;"
            "5H 3H 3C 7S 7D TC");
  // Rows reads across the columns, so row 0 is each column's first card.
  EXPECT_EQ(Rows(one)[0], "JD 2D 9H JC 5D 7H 7C 5H");
  EXPECT_EQ(one.Counter(F::kCardsToMove), 52);
  EXPECT_TRUE(kRules.Fits(one));

  const std::vector<std::string> rows617 = Rows(F::DealClassic(617));
  // 52 cards over eight columns make six full rows and a seventh of four.
  ASSERT_EQ(rows617.size(), 7u);
  EXPECT_EQ(rows617[0], "7D AD 5C 3S 5S 8C 2D AH");
  EXPECT_EQ(rows617[6], "JD KS KC 4H");

  const Position last = F::DealClassic(F::kLastClassicDeal);
  std::set<int> faces;
  for (int c = F::kFirstColumn; c <= F::kLastColumn; ++c)
    for (model::CardId card : last.Pile(c)) faces.insert(card.FaceIndex());
  EXPECT_EQ(faces.size(), 52u);

  // Numbers outside 1..kLastClassicDeal, including 0 and the largest uint32_t, give a position
  // with no cards that still Fits the rules.
  for (uint32_t outside : {0u, F::kLastClassicDeal + 1, 0xFFFFFFFFu}) {
    const Position none = F::DealClassic(outside);
    EXPECT_TRUE(kRules.Fits(none)) << outside;
    EXPECT_EQ(none.CardCount(), 0) << outside;
  }
}

}  // namespace
