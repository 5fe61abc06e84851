// Every game played from the keyboard: the focus, picking up and putting down, refusals, the
// stock, the foundations and undo, all through GameTable::KeyPress as the window sends keys.

#include <gtest/gtest.h>

#include "Diplomat.h"
#include "FreeCell.h"
#include "KeyboardPlay.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "Position.h"
#include "Pyramid.h"
#include "Spider.h"

namespace {

template <class G>
class Keys : public position::GameFixture<G> {
 protected:
  void Key(TableKey key) {
    this->table.KeyPress(key);
    this->table.Paint();
  }
  KeyboardPlay::Place Focus() const { return this->table.GetKeyboard().GetFocus(); }
  bool Holding() const { return this->table.GetKeyboard().IsHolding(); }
  // Right until the focus is on `pile`, then Up until it is on card `index` (-1: stay on the
  // top card).
  void FocusOn(int pile, int index = -1) {
    for (int i = 0; i < 100 && Focus().pile != pile; ++i) Key(TableKey::Right);
    ASSERT_EQ(Focus().pile, pile);
    if (index < 0) return;
    for (int i = 0; i < 100 && Focus().index > index; ++i) Key(TableKey::Up);
    ASSERT_EQ(Focus().index, index);
  }
  // Picks up at `from` (card `index`) and puts down on `to`.
  void Move(int from, int index, int to) {
    FocusOn(from, index);
    Key(TableKey::Activate);
    FocusOn(to);
    Key(TableKey::Activate);
  }
  void ExpectWon() {
    EXPECT_TRUE(this->game.IsWonCounted());
    ASSERT_EQ(this->host.questions.size(), 1u);
    EXPECT_EQ(this->host.questions[0].title, "Congratulations - Zel Solitaire");
  }
  std::string Said() const {
    return this->host.announcements.empty() ? std::string() : this->host.announcements.back();
  }
};

using KlondikeKeys = Keys<Klondike>;
using FreeCellKeys = Keys<FreeCell>;
using SpiderKeys = Keys<Spider>;
using DiplomatKeys = Keys<Diplomat>;
using MonteCarloKeys = Keys<MonteCarlo>;
using PyramidKeys = Keys<Pyramid>;

// ---- Focus ----

TEST_F(KlondikeKeys, FocusWalksThePilesInReadingOrderAndIsShownOnlyAfterAKey) {
  Lay({{0, "KS"}, {1, "#5C QH"}, {7, "#2C"}});
  EXPECT_FALSE(table.GetKeyboard().IsShown());
  // Columns on the top row, then stock, waste and foundations below.
  EXPECT_EQ(table.GetKeyboard().NavigablePiles(),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Key(TableKey::Right);
  EXPECT_TRUE(table.GetKeyboard().IsShown());
  EXPECT_EQ(Focus(), (KeyboardPlay::Place{1, 1}));
  Key(TableKey::Up);  // the face-down card cannot be lifted: up leaves the pile, none above
  EXPECT_EQ(Focus(), (KeyboardPlay::Place{1, 1}));
  Key(TableKey::Down);  // the pile below: the waste lies under column 2
  EXPECT_EQ(Focus(), (KeyboardPlay::Place{Klondike::kWaste, -1}));
  Key(TableKey::Left);
  EXPECT_EQ(Focus().pile, Klondike::kStock);
  Key(TableKey::Left);  // from the first pile of the row back to the last column
  EXPECT_EQ(Focus(), (KeyboardPlay::Place{6, -1}));
  Key(TableKey::NextOfKind);  // columns only: from the last to the first
  EXPECT_EQ(Focus().pile, 0);
  Key(TableKey::PreviousOfKind);
  EXPECT_EQ(Focus().pile, 6);
  // A press of the mouse hides the frame.
  position::ClickCell(table, 5);
  EXPECT_FALSE(table.GetKeyboard().IsShown());
}

// The frame is drawn over the table only while the keyboard is in use.
TEST_F(KlondikeKeys, FrameIsPaintedAroundTheFocus) {
  Lay({{0, "KS"}});
  const Bitmap before = table.GetOffscreen();
  Key(TableKey::Cancel);  // any key shows the focus on the first pile
  const CardWrapper& king = Top(0);
  const uint32_t above = table.GetOffscreen().GetPixel(king.GetLeft() + 10, king.GetTop() - 2);
  EXPECT_NE(above, before.GetPixel(king.GetLeft() + 10, king.GetTop() - 2));
}

// ---- Klondike ----

TEST_F(KlondikeKeys, PickUpPutDownAndUndo) {
  Lay({{0, "KS"}, {1, "#5C QH"}});
  Move(1, 1, 0);
  EXPECT_EQ(Pile(0), "KS QH");
  EXPECT_EQ(Pile(1), "5C");
  EXPECT_FALSE(Holding());
  EXPECT_EQ(Focus(), (KeyboardPlay::Place{0, 1}));
  EXPECT_EQ(host.announcements, (std::vector<std::string>{"Holding the Queen of Hearts",
                                                          "Queen of Hearts to column 1"}));
  ASSERT_EQ(table.GetUndoCount(), 1);
  // Cards held when an undo moves them are put back.
  Key(TableKey::Activate);
  EXPECT_TRUE(Holding());
  ASSERT_TRUE(table.Undo());
  EXPECT_FALSE(Holding());
  EXPECT_EQ(Pile(0), "KS");
  EXPECT_EQ(Pile(1), "#5C QH");
  EXPECT_TRUE(position::CellsShowPosition(game, table));
  // A new deal starts with the frame hidden.
  game.NewGame();
  EXPECT_FALSE(table.GetKeyboard().IsShown());
}

TEST_F(KlondikeKeys, RefusedPutDownBeepsSaysWhyAndKeepsTheCards) {
  Lay({{0, "KH"}, {1, "QH"}});
  Move(1, 0, 0);
  EXPECT_EQ(Pile(0), "KH");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Said(), "Can't put the Queen of Hearts on the King of Hearts");
  EXPECT_TRUE(Holding());
  EXPECT_EQ(table.GetUndoCount(), 0);
  Key(TableKey::Cancel);
  EXPECT_FALSE(Holding());
  EXPECT_EQ(Said(), "Put back");
  // An empty column holds nothing to pick up.
  FocusOn(3);
  Key(TableKey::Activate);
  EXPECT_FALSE(Holding());
  EXPECT_EQ(host.beeps, 2);
}

TEST_F(KlondikeKeys, UpChoosesHowManyCardsGo) {
  Lay({{0, "#2C 9S 8H 7C"}, {1, "10D"}});
  FocusOn(0);
  EXPECT_EQ(Focus().index, 3);
  Key(TableKey::Up);
  Key(TableKey::Up);
  Key(TableKey::Up);  // stops at the lowest face-up card
  EXPECT_EQ(Focus().index, 1);
  Key(TableKey::Activate);
  FocusOn(1);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(1), "10D 9S 8H 7C");
  EXPECT_EQ(Pile(0), "2C");
  EXPECT_EQ(host.announcements[1], "3 cards from the 9 of Spades to column 2");
}

TEST_F(KlondikeKeys, StockKeyAndActivateOnTheStockTurnIt) {
  Lay({{Klondike::kStock, "#2C #3D #4H #5S"}});
  Key(TableKey::Stock);
  EXPECT_NE(Pile(Klondike::kWaste), "");
  EXPECT_EQ(table.GetUndoCount(), 1);
  FocusOn(Klondike::kStock);
  Key(TableKey::Activate);
  EXPECT_EQ(table.GetUndoCount(), 2);
  ASSERT_TRUE(table.Undo());
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(Klondike::kStock), "#2C #3D #4H #5S");
  EXPECT_TRUE(game.IsPlayedCounted());
}

TEST_F(KlondikeKeys, SendToFoundation) {
  Lay({{0, "AS"}, {1, "5D"}});
  FocusOn(0);
  Key(TableKey::ToFoundation);
  EXPECT_EQ(Pile(Klondike::kFirstFoundation), "AS");
  EXPECT_EQ(Said(), "Ace of Spades to foundation 1");
  FocusOn(1);
  Key(TableKey::ToFoundation);
  EXPECT_EQ(Pile(1), "5D");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Said(), "No foundation takes the 5 of Diamonds");
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(0), "AS");
}

// A whole deal won from the keyboard alone: a put-down on a foundation, then P.
TEST_F(KlondikeKeys, WholeGameWonByKeys) {
  Lay({{0, "KD QC"}, {1, "KC"}, {2, "KH"}, {3, "KS"},
       {9, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC"},
       {10, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD"},
       {11, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH"},
       {12, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"}});
  Move(0, 1, 9);
  EXPECT_EQ(Said(), "Queen of Clubs to foundation 1");
  for (int column = 0; column < 4; ++column) {
    FocusOn(column);
    Key(TableKey::ToFoundation);
  }
  ExpectWon();
}

// ---- Free Cell ----

TEST_F(FreeCellKeys, FreeCellFoundationRefusalAndUndo) {
  using F = FreeCell;
  const int c = F::kFirstColumn;
  Lay({{F::kFirstFoundation, "AH 2H 3H"}, {c, "5H 4S"}, {c + 1, "3S"}, {c + 2, "6C"}, {c + 3, "4H"}});
  Move(c, 1, F::kFirstFreeCell);
  EXPECT_EQ(Pile(F::kFirstFreeCell), "4S");
  EXPECT_EQ(Said(), "4 of Spades to free cell 1");
  EXPECT_EQ(host.LastStatus(), game.GetRules()->StatusText(game.GetPosition()));
  // 5 of Hearts on the 3 of Spades: refused with a beep.
  Move(c, 0, c + 1);
  EXPECT_EQ(Pile(c + 1), "3S");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Said(), "Can't put the 5 of Hearts on the 3 of Spades");
  // Put down on the 6 of Clubs instead.
  FocusOn(c + 2);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(c + 2), "6C 5H");
  FocusOn(c + 3);
  Key(TableKey::ToFoundation);
  EXPECT_EQ(Pile(F::kFirstFoundation), "AH 2H 3H 4H");
  Key(TableKey::Stock);  // no stock
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(table.GetUndoCount(), 3);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(c + 3), "4H");
}

TEST_F(FreeCellKeys, UpChoosesThePartOfTheRunThatGoes) {
  using F = FreeCell;
  const int c = F::kFirstColumn;
  Lay({{c, "8S 7D 6C 5H"}, {c + 1, "9H"}, {c + 2, "8C"}});
  Move(c, 1, c + 2);
  EXPECT_EQ(Pile(c + 2), "8C 7D 6C 5H");
  EXPECT_EQ(Said(), "3 cards from the 7 of Diamonds to column 3");
  Move(c, 0, c + 1);
  EXPECT_EQ(Pile(c + 1), "9H 8S");
  EXPECT_EQ(host.beeps, 0);
}

// ---- Spider ----

TEST_F(SpiderKeys, DealMoveRefusalAndUndo) {
  using S = Spider;
  std::vector<position::Pile> piles;
  for (int c = 0; c < S::kColumnCount; ++c) piles.push_back({c, "KS"});
  piles[0].cards = "#2H 9S";
  piles[1].cards = "10H";
  piles.push_back({S::kStock, "#AS #2S #3S #4S #5S #6S #7S #8S #9S #10S"});
  Lay(piles);
  Move(0, 1, 1);
  EXPECT_EQ(Pile(1), "10H 9S");
  EXPECT_EQ(Pile(0), "2H");
  Move(0, 0, 2);  // 2 of Hearts on a King
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Said(), "Can't put the 2 of Hearts on the King of Spades");
  Key(TableKey::Cancel);
  Key(TableKey::Stock);
  EXPECT_EQ(Pile(S::kStock), "");
  EXPECT_EQ(Said(), "Row dealt");
  EXPECT_EQ(table.GetUndoCount(), 2);
  ASSERT_TRUE(table.Undo());
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(0), "#2H 9S");
  Key(TableKey::ToFoundation);  // no foundation in Spider
  EXPECT_EQ(host.beeps, 2);
}

// ---- Diplomat ----

TEST_F(DiplomatKeys, StockFoundationAndColumns) {
  using D = Diplomat;
  Lay({{D::kStock, "#5C #AH"}, {D::kFirstColumn, "7S"}, {D::kFirstColumn + 1, "6D"}});
  Key(TableKey::Stock);
  EXPECT_EQ(Pile(D::kWaste), "AH");
  FocusOn(D::kWaste);
  Key(TableKey::ToFoundation);
  EXPECT_EQ(Pile(D::kFirstFoundation), "AH");
  Move(D::kFirstColumn + 1, 0, D::kFirstColumn);
  EXPECT_EQ(Pile(D::kFirstColumn), "7S 6D");
  Move(D::kFirstColumn, 1, D::kFirstFoundation);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(Said(), "Can't put the 6 of Diamonds on the Ace of Hearts");
  EXPECT_EQ(table.GetUndoCount(), 3);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(D::kFirstColumn), "7S");
}

// ---- Monte Carlo ----

TEST_F(MonteCarloKeys, ActivateSelectsAndPairsTheStockClosesUp) {
  using M = MonteCarlo;
  Lay({{0, "7H"}, {1, "7S"}, {2, "9C"}, {7, "3D"}, {M::kStock, "#KC"}});
  FocusOn(0);
  Key(TableKey::Activate);
  EXPECT_TRUE(game.IsSelectionActive());
  FocusOn(2);  // a 9 does not pair with a 7
  Key(TableKey::Activate);
  EXPECT_EQ(host.beeps, 1);
  Key(TableKey::Left);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(0), "");
  EXPECT_EQ(Pile(1), "");
  EXPECT_EQ(Said(), "Removed 7 of Hearts and 7 of Spades");
  // The removed places leave the focus's way.
  EXPECT_NE(Focus().pile, 0);
  Key(TableKey::Stock);
  EXPECT_EQ(Pile(0), "9C");
  EXPECT_EQ(Said(), "Layout closed up");
  // Escape drops a selection.
  FocusOn(0);
  Key(TableKey::Activate);
  Key(TableKey::Cancel);
  EXPECT_FALSE(game.IsSelectionActive());
  EXPECT_EQ(table.GetUndoCount(), 2);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(2), "9C");
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(0), "7H");
}

// ---- Pyramid ----

TEST_F(PyramidKeys, KingPairAndStock) {
  using P = Pyramid;
  // A bottom row of free cards, the stock with two cards.
  Lay({{21, "KS"}, {22, "6H"}, {23, "7C"}, {24, "2D"}, {P::kStock, "#9S #JD"}});
  FocusOn(21);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(21), "");
  EXPECT_EQ(host.announcements[0], "Removed King of Spades");
  FocusOn(22);
  Key(TableKey::Activate);
  Key(TableKey::Right);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(22), "");
  EXPECT_EQ(Pile(23), "");
  Key(TableKey::Stock);  // turns the stock's card onto the waste
  EXPECT_EQ(Pile(P::kWaste), "JD");
  FocusOn(P::kWaste);
  Key(TableKey::Activate);
  FocusOn(24);
  Key(TableKey::Activate);
  EXPECT_EQ(Pile(24), "");
  EXPECT_EQ(Pile(P::kWaste), "");
  EXPECT_EQ(table.GetUndoCount(), 4);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(Pile(24), "2D");
}

// ---- The last moves of a deal, made by keys, win it in every other game too ----

TEST_F(FreeCellKeys, LastCardsWonByKeys) {
  Lay({{FreeCell::kFirstFoundation, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
       {FreeCell::kFirstFoundation + 1, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
       {FreeCell::kFirstFoundation + 2, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
       {FreeCell::kFirstFoundation + 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
       {FreeCell::kFirstColumn, "KS"}, {FreeCell::kFirstColumn + 1, "QS"}});
  Move(FreeCell::kFirstColumn + 1, 0, FreeCell::kFirstFoundation + 3);
  if (!game.IsWonCounted()) {  // the king may follow by itself
    FocusOn(FreeCell::kFirstColumn);
    Key(TableKey::ToFoundation);
  }
  ExpectWon();
}

TEST_F(SpiderKeys, LastRunWonByKeys) {
  Lay({{0, "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"}, {1, "AS"}});
  position::SetCounter(game, "runsRemoved", Spider::Rules::kRunsToWin - 1);
  Move(1, 0, 0);
  EXPECT_EQ(Pile(0), "");
  ExpectWon();
}

TEST_F(DiplomatKeys, LastCardWonByKeys) {
  Lay({{Diplomat::kFirstFoundation, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"},
       {Diplomat::kFirstColumn, "KS"}});
  position::SetCounter(game, "foundationCards", Diplomat::Rules::kDeckCards - 1);
  Move(Diplomat::kFirstColumn, 0, Diplomat::kFirstFoundation);
  ExpectWon();
}

TEST_F(MonteCarloKeys, LastPairWonByKeys) {
  Lay({{0, "7H"}, {1, "7S"}});
  position::SetCounter(game, "pairsRemoved", MonteCarlo::kPairsToWin - 1);
  FocusOn(0);
  Key(TableKey::Activate);
  Key(TableKey::Right);
  Key(TableKey::Activate);
  ExpectWon();
}

TEST_F(PyramidKeys, LastPairWonByKeys) {
  Lay({{Pyramid::kFirstPyramid, "6H"}, {Pyramid::kWaste, "7C"}});
  position::SetCounter(game, "cardsRemoved", Pyramid::kCardsToWin - 2);
  FocusOn(Pyramid::kFirstPyramid);
  Key(TableKey::Activate);
  FocusOn(Pyramid::kWaste);
  Key(TableKey::Activate);
  ExpectWon();
}

}  // namespace
