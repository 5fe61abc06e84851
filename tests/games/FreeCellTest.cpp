#include "FreeCell.h"

#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FreeCellRules.h"
#include "Position.h"

namespace {

using F = FreeCell;

class FreeCellGame : public position::GameFixture<FreeCell> {
 protected:
  // Lays the piles and sets the count of cards not yet on a foundation to match them.
  void LayPosition(std::initializer_list<position::Pile> piles) {
    Lay(piles);
    int onFoundations = 0;
    for (int f = F::kFirstFoundation; f <= F::kLastFoundation; ++f) onFoundations += Cell(f).GetCount();
    game.SetCardsToMove(int16_t(F::kDeckCards - onFoundations));
    host.beeps = 0;
    host.statuses.clear();
  }
};

TEST_F(FreeCellGame, DealFillsEightColumnsFaceUpAndMovesNothing) {
  std::set<const Card*> seen;
  for (int j = 0; j < 8; ++j) {
    const TableCell& column = Cell(F::kFirstColumn + j);
    EXPECT_EQ(column.GetCount(), j < 4 ? 7 : 6) << j;
    for (const CardWrapper* w : column.GetCards()) {
      EXPECT_TRUE(w->GetFrontUp());
      seen.insert(w->GetCard());
    }
  }
  EXPECT_EQ(seen.size(), 52u);
  for (int c = F::kFirstFreeCell; c <= F::kLastFoundation; ++c) EXPECT_EQ(Cell(c).GetCount(), 0);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Cell(F::kFirstFoundation + k).GetPlaceholder(), deck.GetPlaceholder(k));
  EXPECT_EQ(game.GetCardsToMove(), 52);
  EXPECT_TRUE(host.statuses.empty()) << "the deal writes no status and plays nothing";
}

TEST_F(FreeCellGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, dy;
  };
  const Case cases[] = {{68, 100, 10},  {88, 130, 14},  {101, 150, 16}, {114, 169, 18},
                        {128, 189, 20}, {141, 208, 22}, {154, 228, 24}, {176, 260, 28}};
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    const int w = 8 * k.cw + 60;
    EXPECT_EQ(table.GetWidth(), w);
    EXPECT_EQ(table.GetHeight(), 4 * k.ch + 15);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Cell(F::kFirstFreeCell + i).GetLeft(), 6 + i * (k.cw + 1));
      EXPECT_EQ(Cell(F::kFirstFreeCell + i).GetTop(), 5);
      EXPECT_EQ(Cell(F::kFirstFoundation + i).GetLeft(), w - 4 * k.cw - 10 + i * (k.cw + 1));
      EXPECT_EQ(Cell(F::kFirstFoundation + i).GetTop(), 5);
    }
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(Cell(F::kFirstColumn + j).GetLeft(), 6 + j * (k.cw + 6));
      EXPECT_EQ(Cell(F::kFirstColumn + j).GetTop(), k.ch + 15);
      EXPECT_EQ(Cell(F::kFirstColumn + j).GetDy(), k.dy) << k.cw;
    }
  }
}

TEST_F(FreeCellGame, PressLiftsTheRunOrNothing) {
  struct Case {
    const char* name;
    int cell;
    int index;
    std::vector<int> lifted;
  };
  const Case cases[] = {
      {"top card alone", 8, 3, {3}},
      {"inside the run lifts all of it", 8, 2, {1, 2, 3}},
      {"below the run lifts nothing", 8, 0, {}},
      {"free cell card", 0, 0, {0}},
      {"foundation card never", 4, 0, {}},
  };
  for (const Case& k : cases) {
    LayPosition({{8, "KC 8S 7H 6S"}, {0, "QD"}, {4, "AS"}});
    auto [x, y] = position::Grip(At(k.cell, k.index));
    table.MousePress(x, y, testkit::Button::Left);
    EXPECT_EQ(position::MovingIndices(Cell(k.cell)), k.lifted) << k.name;
    table.MouseRelease(x, y, testkit::Button::Left);
  }
}

TEST_F(FreeCellGame, DropsMoveWhatTheRulesAllow) {
  struct Case {
    const char* name;
    std::initializer_list<position::Pile> piles;
    int fromCell;
    int fromIndex;
    int toCell;
    const char* sourceAfter;
    const char* targetAfter;
    int beeps;
    const char* status;  // last status text
  };
  const Case cases[] = {
      {"run on an empty free cell moves its top card", {{8, "KC 8S 7H 6S"}}, 8, 1, 0,
       "KC 8S 7H", "6S", 0, "Cards to move: 52"},
      {"run on a foundation moves its top card", {{8, "KC 3S 2H"}, {4, "AH"}}, 8, 1, 4, "KC 3S",
       "AH 2H", 0, "Cards to move: 50"},
      {"limit of four to an empty column",
       {{0, "KD"}, {1, "KH"}, {8, "KS 9H 8S 7H 6S 5H"}, {9, "QC"}, {10, "QD"}, {11, "QH"},
        {12, "QS"}, {13, "JC"}, {14, "JD"}},
       8, 1, 15, "KS 9H", "8S 7H 6S 5H", 0, "Cards to move: 52"},
      {"the top card alone carries the whole run", {{8, "KS 9H 8S 7H"}, {9, "10C"}}, 8, 3, 9,
       "KS", "10C 9H 8S 7H", 0, "Cards to move: 52"},
      {"run too long for a column",
       {{0, "KD"}, {1, "KH"}, {2, "KC"}, {8, "KS 9H 8S 7H"}, {9, "10C"}, {10, "QD"}, {11, "QH"},
        {12, "QS"}, {13, "JC"}, {14, "JD"}, {15, "JH"}},
       8, 1, 9, "KS 9H 8S 7H", "10C", 1, "You can only move 2 cards!"},
      {"wrong card", {{8, "5H"}, {9, "7C"}}, 8, 0, 9, "5H", "7C", 1, ""},
      {"any ace on any foundation", {{8, "KS AH"}}, 8, 1, 4, "KS", "AH", 0, "Cards to move: 51"},
      {"free cell card onto a column", {{0, "6H"}, {8, "7S"}}, 0, 0, 8, "", "7S 6H", 0,
       "Cards to move: 52"},
      {"occupied free cell", {{0, "KD"}, {8, "5C"}}, 8, 0, 0, "5C", "KD", 1, ""},
  };
  for (const Case& k : cases) {
    LayPosition(k.piles);
    position::DragTo(table, At(k.fromCell, k.fromIndex), k.toCell);
    EXPECT_EQ(Pile(k.fromCell), k.sourceAfter) << k.name;
    EXPECT_EQ(Pile(k.toCell), k.targetAfter) << k.name;
    EXPECT_EQ(host.beeps, k.beeps) << k.name;
    EXPECT_EQ(host.LastStatus(), k.status) << k.name;
    EXPECT_TRUE(game.CollectMoving().empty()) << k.name;
  }
}

TEST_F(FreeCellGame, AutoPlayMovesOnlySafeCards) {
  // A three that fits its foundation stays while another foundation is empty.
  LayPosition({{4, "AC 2C"}, {5, "AD 2D"}, {6, "AH 2H"}, {8, "3C"}, {9, "KS 5D"}});
  position::DragTo(table, Top(9), F::kFirstFreeCell);
  EXPECT_EQ(Pile(8), "3C");
  EXPECT_EQ(host.LastStatus(), "Cards to move: 46");

  // Up to two above the lowest foundation, one card a cell a pass, passes repeated.
  LayPosition({{4, "AC 2C 3C"}, {5, "AD 2D 3D"}, {6, "AH 2H"}, {7, "AS 2S"},
               {8, "4D 3H"}, {9, "3S"}, {10, "KC"}, {11, "6C 5C"}});
  position::DragTo(table, Top(10), F::kFirstFreeCell);
  EXPECT_EQ(Pile(8), "");
  EXPECT_EQ(Pile(9), "");
  EXPECT_EQ(Pile(5), "AD 2D 3D 4D");
  EXPECT_EQ(Pile(11), "6C 5C") << "4C is missing";
  EXPECT_EQ(game.GetCardsToMove(), 52 - 10 - 3);
  EXPECT_EQ(host.LastStatus(), "Cards to move: 39");
}

TEST_F(FreeCellGame, DoubleClickSendsAColumnCardToAFreeCell) {
  LayPosition({{0, "KD"}, {8, "AC 9H"}});
  position::DoubleClickOn(table, At(8, 0));  // any card of the column: its top card goes
  EXPECT_EQ(Pile(1), "9H");
  EXPECT_EQ(Pile(4), "AC") << "AutoPlay ran";
  EXPECT_EQ(game.GetCardsToMove(), 51);
  EXPECT_EQ(host.beeps, 0);
  ASSERT_GE(host.statuses.size(), 2u);
  EXPECT_EQ(host.statuses[host.statuses.size() - 2], "Cards to move: 51");
  EXPECT_EQ(host.LastStatus(), "");

  LayPosition({{0, "KD"}, {1, "KH"}, {2, "KC"}, {3, "KS"}, {8, "5C 9H"}});
  position::DoubleClickOn(table, Top(8));
  EXPECT_EQ(Pile(8), "5C 9H");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.LastStatus(), "") << "AutoPlay and the empty status even after the beep";
}

// The press that follows a double-click lifts the card that went to the free cell; its release
// must leave it there: no beep, and never back onto the column it came from.
TEST_F(FreeCellGame, DoubleClickedTopCardStaysInItsFreeCell) {
  LayPosition({{8, "6S 5H"}, {9, "9C"}});
  position::DoubleClickOn(table, Top(8));
  EXPECT_EQ(Pile(0), "5H");
  EXPECT_EQ(Pile(8), "6S");
  EXPECT_EQ(host.beeps, 0);
  position::DoubleClickOn(table, Top(9));
  EXPECT_EQ(Pile(1), "9C");
  EXPECT_EQ(Pile(9), "");
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(FreeCellGame, WholeGameToAWinAsksOnceAndCountsOnce) {
  const int wonBefore = game.GetWon();
  LayPosition({{4, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C"},
               {5, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D"},
               {6, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H"},
               {7, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S"},
               {8, "JC QC KC"},
               {9, "JD QD KD"},
               {10, "JH QH KH"},
               {11, "JS QS KS"}});
  ASSERT_EQ(game.GetCardsToMove(), 12);
  for (int column = 8; column <= 11; ++column) position::DoubleClickOn(table, Top(column));
  EXPECT_EQ(Pile(0), "KC");
  EXPECT_EQ(Pile(3), "KS");
  EXPECT_EQ(game.GetCardsToMove(), 12) << "no jack is free yet";
  position::DragTo(table, Top(8), 12);  // QC to an empty column: JC, QC go up
  EXPECT_EQ(Pile(4).substr(Pile(4).size() - 2), "QC");
  position::DragTo(table, Top(9), 13);
  position::DragTo(table, Top(10), 14);
  EXPECT_TRUE(host.questions.empty());
  position::DragTo(table, Top(11), 15);  // the last queens free the kings
  EXPECT_EQ(game.GetCardsToMove(), 0);
  EXPECT_EQ(host.LastStatus(), "Cards to move: 0");
  for (int f = F::kFirstFoundation; f <= F::kLastFoundation; ++f) EXPECT_EQ(Cell(f).GetCount(), 13);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  testkit::Click(table, table.GetWidth() - 3, table.GetHeight() - 3);
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
}

// A double-click anywhere plays to the foundations what is safe there, even when it moves
// nothing itself: here an ace that was laid on top of a column.
TEST_F(FreeCellGame, DoubleClickOnAFreeCellStillPlaysSafeCards) {
  LayPosition({{0, "KD"}, {1, "KH"}, {2, "KC"}, {3, "KS"}, {8, "5C AH"}});
  position::DoubleClickOn(table, Top(0));
  EXPECT_EQ(Pile(0), "KD");
  EXPECT_EQ(Pile(4), "AH");
  EXPECT_EQ(game.GetCardsToMove(), 51);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(host.LastStatus(), "");
}

// The win is complete when the double-clicked card's move and the cards that follow it have
// gone up: the question comes within that double-click, once.
TEST_F(FreeCellGame, DoubleClickThatFinishesTheDealWinsAtOnce) {
  const int64_t wonBefore = game.GetWon();
  LayPosition({{0, "KC"}, {1, "KD"}, {2, "KH"},
               {4, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC"},
               {5, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD"},
               {6, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH"},
               {7, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
               {8, "QS KS"}});
  host.questions.clear();
  position::DoubleClickOn(table, Top(8));
  EXPECT_EQ(game.GetCardsToMove(), 0);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
}

// Seeded deals played by random legal moves of the model, each made by dragging the top card
// of its source onto its target (the rules choose how many cards go): the table ends in the
// model's position every time, shows it card for card, and says how many cards are left.
TEST_F(FreeCellGame, DragsGiveTheModelsPositionOnSeededPlayouts) {
  const model::Rules& rules = *game.GetRules();
  const int moves = position::PlayAgainstTheModel(
      game, table, 10, 60, 2024, position::NoPreparation,
      [&](const model::Move& move) { position::DragTo(table, Top(move.from), move.to); },
      [&](const model::Position& now) { EXPECT_EQ(host.LastStatus(), rules.StatusText(now)); },
      position::AnyMove);
  EXPECT_GT(moves, 200);
}

TEST(FreeCellSeed, TheSameSeedDealsTheSameCards) {
  auto dealWith = [](const char* seed) {
    return position::SeededDealFaces<FreeCell>(seed, F::kFirstColumn, F::kLastColumn);
  };
  const std::vector<int> first = dealWith("77");
  EXPECT_EQ(first.size(), 52u);
  EXPECT_EQ(dealWith("77"), first);
  EXPECT_NE(dealWith("78"), first);
}

// A new game with ZEL_SEED set deals the model's deal for that number (numbers beyond the
// classic numbered deals).
TEST(FreeCellSeed, ANewGameDealsTheModelsDealForTheSeed) {
  const model::FreeCellRules rules;
  for (uint32_t seed : {F::Rules::kLastClassicDeal + 1, 77'777'777u, 4'000'000'000u}) {
    const model::Position dealt = rules.Deal(seed);
    std::vector<int> faces;
    for (int c = F::kFirstColumn; c <= F::kLastColumn; ++c)
      for (model::CardId card : dealt.Pile(c)) faces.push_back(card.FaceIndex());
    const std::string text = std::to_string(seed);
    EXPECT_EQ(position::SeededDealFaces<FreeCell>(text.c_str(), F::kFirstColumn, F::kLastColumn), faces)
        << seed;
  }
}

}  // namespace
