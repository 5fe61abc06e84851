/*
 * Tests Klondike through a fixture that lays out piles from strings, where "#" marks a face-down
 * card and each string runs from the bottom card to the top, and then drives the table with mouse
 * presses, clicks, drags and double-clicks. Each test works on one game, table and host: the host
 * records beeps, repaints, questions, posted tasks and the window size, and those counts carry
 * across the cases of a test. Most tests run a table of cases, call Lay at the start of each case
 * and compare the resulting Pile strings. Together they cover the deal, the layout at each card
 * size, turning the stock, lifting, drop rules, double-clicks to the foundations, the win dialog
 * and seeded deals.
 */
#include "Klondike.h"

#include <set>

#include <gtest/gtest.h>

#include "Position.h"

namespace {

using K = Klondike;

class KlondikeGame : public position::GameFixture<Klondike> {};

// Column i holds i+1 cards with only the last one face up, so the columns take 1+2+…+7 = 28 cards.
// The set of card pointers proves that no card is dealt twice.
TEST_F(KlondikeGame, DealBuildsSevenColumnsAndTheStock) {
  std::set<const Card*> seen;
  for (int i = 0; i < K::kColumnCount; ++i) {
    ASSERT_EQ(Cell(K::kFirstColumn + i).GetCount(), i + 1);
    for (int k = 0; k <= i; ++k) {
      EXPECT_EQ(At(i, k).GetFrontUp(), k == i) << "column " << i << " card " << k;
      seen.insert(At(i, k).GetCard());
    }
  }
  // 52 cards minus the 28 in the columns leaves 24 for the stock.
  ASSERT_EQ(Cell(K::kStock).GetCount(), 24);
  for (const CardWrapper* w : Cell(K::kStock).GetCards()) {
    EXPECT_FALSE(w->GetFrontUp());
    seen.insert(w->GetCard());
  }
  EXPECT_EQ(seen.size(), 52u) << "every card once";
  EXPECT_EQ(Cell(K::kWaste).GetCount(), 0);
  for (int f = K::kFirstFoundation; f <= K::kLastFoundation; ++f) {
    EXPECT_EQ(Cell(f).GetCount(), 0);
    // Foundation placeholders are taken by offset from kFirstFoundation, so the first foundation
    // gets placeholder 0.
    EXPECT_EQ(Cell(f).GetPlaceholder(), deck.GetPlaceholder(f - K::kFirstFoundation));
  }
  EXPECT_EQ(table.GetCellCount(), K::kCellCount);
}

// Each case gives the card width and height, the expected table width and height, the column fan
// step dy, and bottomY, the top of the row that holds the stock, waste and foundations.
TEST_F(KlondikeGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, width, height, dy, bottomY;
  };
  // The columns fan far enough to show a covered card's whole corner index (the game's own
  // step, 10/88 of the card's width, shows only part of it).
  const Case cases[] = {
      {68, 100, 530, 350, 10, 245},   {88, 130, 670, 455, 12, 320},
      {101, 150, 761, 525, 14, 370},  {114, 169, 852, 591, 16, 417},
      {128, 189, 950, 661, 18, 467},  {141, 208, 1041, 728, 20, 515},
      {154, 228, 1132, 798, 22, 565}, {176, 260, 1286, 910, 24, 645},
  };
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    EXPECT_EQ(table.GetWidth(), k.width) << k.cw;
    EXPECT_EQ(table.GetHeight(), k.height) << k.cw;
    for (int i = 0; i < K::kColumnCount; ++i) {
      // Slots are one card width plus a 6-pixel gap apart, starting 6 pixels in: at width 68,
      // column 2 sits at 2*74+6 = 154.
      EXPECT_EQ(Cell(i).GetLeft(), i * (k.cw + 6) + 6);
      EXPECT_EQ(Cell(i).GetTop(), 5);
      EXPECT_EQ(Cell(i).GetDy(), k.dy) << k.cw;
    }
    EXPECT_EQ(Cell(K::kStock).GetLeft(), 6);
    EXPECT_EQ(Cell(K::kStock).GetTop(), k.bottomY) << k.cw;
    // The waste takes the second slot of the bottom row: (cw+6)+6 = cw+12.
    EXPECT_EQ(Cell(K::kWaste).GetLeft(), k.cw + 12);
    EXPECT_EQ(Cell(K::kWaste).GetTop(), k.bottomY);
    for (int f = 0; f < 4; ++f) {
      // The foundations take slots 3 to 6 of the bottom row, under columns 3 to 6: at width 68 the
      // first one sits at 3*74+6 = 228.
      EXPECT_EQ(Cell(K::kFirstFoundation + f).GetLeft(), (f + 3) * (k.cw + 6) + 6);
      EXPECT_EQ(Cell(K::kFirstFoundation + f).GetTop(), k.bottomY);
      EXPECT_FALSE(Cell(K::kFirstFoundation + f).IsFanned());
    }
    EXPECT_FALSE(Cell(K::kStock).IsFanned());
    EXPECT_EQ(Cell(K::kStock).GetWidth(), k.cw);
  }
  // The window changed by the difference each time.
  EXPECT_EQ(host.windowWidth, 1286);
  EXPECT_EQ(host.windowHeight, 910);
}

TEST_F(KlondikeGame, StockTurnsThreeAndTheWasteTurnsBack) {
  struct Case {
    const char* name;
    const char* stock;
    const char* waste;
    const char* stockAfter;
    const char* wasteAfter;
  };
  const Case cases[] = {
      {"three of many", "#AC #2C #3C #4C #5C", "", "#AC #2C", "5C 4C 3C"},
      // 2D and AD go over, the six turn back (3H, dealt first to the waste, on top), 3H goes over.
      {"two left, four on the waste", "#AD #2D", "3H 4H 5H 6H", "#AD #2D #6H #5H #4H", "3H"},
      {"one left", "#AD", "3H 4H", "#AD", "3H 4H"},
      {"empty stock turns the waste", "", "3H 4H 5H 6H", "#6H", "3H 4H 5H"},
      {"nothing anywhere", "", "", "", ""},
  };
  for (const Case& k : cases) {
    Lay({{K::kStock, k.stock}, {K::kWaste, k.waste}});
    // ClickOn needs a card, so an empty stock is clicked through its cell, as in the last two
    // cases.
    if (Cell(K::kStock).GetCount() > 0)
      position::ClickOn(table, Top(K::kStock));
    else
      position::ClickCell(table, K::kStock);
    EXPECT_EQ(Pile(K::kStock), k.stockAfter) << k.name;
    EXPECT_EQ(Pile(K::kWaste), k.wasteAfter) << k.name;
  }
}

TEST_F(KlondikeGame, StockClickRepaintsAndOnlyTheStockClicks) {
  Lay({{K::kStock, "#AC #2C #3C #4C"}, {0, "5H"}});
  // Reset so that the count reflects only the stock click that follows.
  host.repaints = 0;
  position::ClickOn(table, Top(K::kStock));
  EXPECT_GE(host.repaints, 1);
  // The stock's top card, 4C, turns first, so 2C ends on top of the waste.
  EXPECT_EQ(Pile(K::kWaste), "4C 3C 2C");
  position::ClickOn(table, Top(0));  // a click on a column does nothing
  position::ClickCell(table, K::kFirstFoundation);
  EXPECT_EQ(Pile(0), "5H");
  EXPECT_EQ(Pile(K::kStock), "#AC");
  EXPECT_EQ(Pile(K::kWaste), "4C 3C 2C");
}

// lifted lists the indices that are marked as moving while the button is held down.
TEST_F(KlondikeGame, PressChoosesTheCardsToLift) {
  struct Case {
    const char* name;
    int cell;
    int index;
    std::vector<int> lifted;  // indices in the same cell
  };
  const Case cases[] = {
      {"top card alone", 0, 4, {4}},
      {"second from the top lifts the run", 0, 3, {2, 3, 4}},
      {"a face-down card lifts the face-up run", 0, 1, {2, 3, 4}},
      {"waste top", K::kWaste, 1, {1}},
      {"foundation", K::kFirstFoundation, 0, {}},
  };
  for (const Case& k : cases) {
    // Indices 0 and 1 are face down and 2 to 4 form the face-up run, so a press on index 1 lifts
    // from index 2.
    Lay({{0, "#2C #9D 8S 7H 6S"}, {K::kWaste, "4D 5D"}, {K::kFirstFoundation, "AH"}});
    auto [x, y] = position::Grip(At(k.cell, k.index));
    table.MousePress(x, y, testkit::Button::Left);
    EXPECT_EQ(position::MovingIndices(Cell(k.cell)), k.lifted) << k.name;
    table.MouseRelease(x, y, testkit::Button::Left);
    // Releasing at the press point moves nothing but must still clear the moving flag.
    EXPECT_FALSE(At(k.cell, k.index).IsMoving()) << k.name;
  }
}

TEST_F(KlondikeGame, DropsFollowTheRules) {
  struct Case {
    const char* name;
    std::initializer_list<position::Pile> piles;
    int fromCell;
    int fromIndex;
    int toCell;
    // In the listed cases, a shift of 40 is accepted on the black 7 and a shift of 50 is refused.
    int shiftX;  // horizontal offset from the target rectangle
    const char* sourceAfter;
    const char* targetAfter;
  };
  const Case cases[] = {
      {"red 6 on black 7 at 40 percent", {{0, "7S"}, {1, "6H"}}, 1, 0, 0, 40, "", "7S 6H"},
      {"red 6 on red 7", {{0, "7D"}, {1, "6H"}}, 1, 0, 0, 0, "6H", "7D"},
      {"red 6 on black 7 at 25 percent", {{0, "7S"}, {1, "6H"}}, 1, 0, 0, 50, "6H", "7S"},
      {"king on an empty column", {{1, "#3C KH"}}, 1, 1, 0, 0, "3C", "KH"},
      {"queen on an empty column", {{1, "#3C QH"}}, 1, 1, 0, 0, "#3C QH", ""},
      {"king-led run on an empty column", {{1, "#3C KH QS JD"}}, 1, 1, 0, 0, "3C", "KH QS JD"},
      {"ace on an empty foundation", {{1, "#3C AD"}}, 1, 1, 10, 0, "3C", "AD"},
      {"two on an empty foundation", {{1, "2D"}}, 1, 0, 10, 0, "2D", ""},
      {"next of the suit on a foundation", {{1, "3S"}, {9, "AS 2S"}}, 1, 0, 9, 0, "", "AS 2S 3S"},
      {"run never on a foundation", {{1, "3S 2H"}, {9, "AS 2S"}}, 1, 0, 9, 0, "3S 2H", "AS 2S"},
      {"waste top to a column", {{K::kWaste, "4D 6H"}, {0, "7C"}}, K::kWaste, 1, 0, 0, "4D", "7C 6H"},
      {"not onto the waste", {{K::kWaste, "4D"}, {0, "3C"}}, 0, 0, K::kWaste, 0, "3C", "4D"},
  };
  for (const Case& k : cases) {
    Lay(k.piles);
    // Empty cells still have a target rectangle, so drops onto empty columns and foundations are
    // tested the same way.
    const InclusiveRect r = Cell(k.toCell).GetTargetRect();
    CardWrapper& w = At(k.fromCell, k.fromIndex);
    // The offset brings the dragged card's top-left to the rectangle's top-left, moved right by
    // shiftX.
    position::DragBy(table, w, r.left + k.shiftX - w.GetLeft(), r.top - w.GetTop());
    EXPECT_EQ(Pile(k.fromCell), k.sourceAfter) << k.name;
    EXPECT_EQ(Pile(k.toCell), k.targetAfter) << k.name;
  }
}

TEST_F(KlondikeGame, RefusedDropSpringsBack) {
  Lay({{0, "7D"}, {1, "#2C 6H"}});
  CardWrapper& six = Top(1);
  const int left = six.GetLeft();
  const int top = six.GetTop();
  // A red 6 onto the red 7 is refused.
  position::DragTo(table, six, 0);
  EXPECT_EQ(six.GetLeft(), left);
  EXPECT_EQ(six.GetTop(), top);
  EXPECT_FALSE(six.IsMoving());
  // Because the move never happens, the 2 of Clubs beneath stays face down.
  EXPECT_EQ(Pile(1), "#2C 6H") << "a refused drop turns nothing";
  EXPECT_EQ(host.beeps, 0) << "a refused drop is silent";
}

TEST_F(KlondikeGame, DoubleClickSendsTheTopCardToAFoundation) {
  struct Case {
    const char* name;
    std::initializer_list<position::Pile> piles;
    int cell;
    int index;
    const char* sourceAfter;
    int beeps;
  };
  // A double-click on a face-down card acts on the pile's top card. In the second case AH leaves
  // and 9D turns up. The third case beeps because no foundation takes a 3.
  const Case cases[] = {
      {"ace to the first foundation", {{2, "#5C AH"}}, 2, 1, "5C", 0},
      {"face-down card tries the top", {{2, "#5C #9D AH"}}, 2, 0, "#5C 9D", 0},
      {"no foundation continues it", {{2, "#5C 3H"}, {9, "AH"}}, 2, 1, "#5C 3H", 1},
      {"from the waste", {{K::kWaste, "9C 2H"}, {10, "AH"}}, K::kWaste, 1, "9C", 0},
      {"foundations ignore it", {{9, "AH"}}, 9, 0, "AH", 0},
  };
  for (const Case& k : cases) {
    Lay(k.piles);
    // The host is shared across cases, so beeps are counted from zero for each case.
    host.beeps = 0;
    position::DoubleClickOn(table, At(k.cell, k.index));
    EXPECT_EQ(Pile(k.cell), k.sourceAfter) << k.name;
    EXPECT_EQ(host.beeps, k.beeps) << k.name;
  }
  // Foundations 9 and 10 already hold other aces, so the ace of hearts goes to foundation 11.
  Lay({{2, "#5C AH"}, {9, "AS"}, {10, "AD"}});
  position::DoubleClickOn(table, Top(2));
  EXPECT_EQ(Pile(11), "AH") << "the first foundation that takes it";
}

TEST_F(KlondikeGame, WholeGameToAWinAsksOnceAndCountsOnce) {
  // Baselines, because the stored statistics need not start at zero.
  const int wonBefore = game.GetWon();
  const int playedBefore = game.GetPlayed();
  Lay({{0, "KC QD"},
       {1, "KD QC"},
       {2, "KH"},
       {3, "KS QH"},
       {K::kStock, "#QS"},
       {9, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC"},
       {10, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD"},
       {11, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH"},
       {12, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"}});
  position::DoubleClickOn(table, Top(0));  // QD
  position::DragTo(table, Top(1), 9);      // QC
  position::DoubleClickOn(table, Top(0));  // KC
  position::DoubleClickOn(table, Top(1));  // KD
  position::ClickOn(table, Top(K::kStock));
  position::DragTo(table, Top(K::kWaste), 12);  // QS
  position::DoubleClickOn(table, Top(3));       // QH
  position::DragTo(table, Top(2), 11);          // KH
  // Three kings are up, so no question has been asked yet.
  EXPECT_TRUE(host.questions.empty());
  position::DragTo(table, Top(3), 12);  // KS: the fourth king
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  EXPECT_EQ(game.GetPlayed(), playedBefore + 1);
  // Answered No: more clicks on the won table ask nothing and count nothing.
  testkit::Click(table, table.GetWidth() - 3, 100);
  // This click lands on a foundation of the won table and must not count a second win.
  position::ClickOn(table, Top(9));
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
}

TEST_F(KlondikeGame, FourthKingByDoubleClickWinsAndYesDealsAfterTheEvent) {
  Lay({{0, "KS"},
       {9, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
       {10, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
       {11, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
       {12, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"}});
  // Answering Yes posts the new deal instead of dealing inside the double-click. RunPosted then
  // runs it, and the deal replaces the won position.
  host.answers = {true};
  position::DoubleClickOn(table, Top(0));
  EXPECT_EQ(host.questions.size(), 1u);
  // Checks the last two characters of pile 12's string, which belong to its top card.
  EXPECT_EQ(Pile(12).substr(Pile(12).size() - 2), "KS");
  ASSERT_EQ(host.posted.size(), 1u);
  host.RunPosted();
  EXPECT_EQ(Cell(K::kStock).GetCount(), 24) << "a fresh deal";
  EXPECT_EQ(Cell(12).GetCount(), 0);
}

// SeededDealFaces reports the faces dealt to every cell from 0 to the last. The same seed must
// repeat them and a different seed must change them.
TEST(KlondikeSeed, TheSameSeedDealsTheSameCards) {
  auto dealWith = [](const char* seed) {
    return position::SeededDealFaces<Klondike>(seed, 0, Klondike::kCellCount - 1);
  };
  const std::vector<int> first = dealWith("1234");
  EXPECT_EQ(first.size(), 52u);
  EXPECT_EQ(dealWith("1234"), first);
  EXPECT_NE(dealWith("98765"), first);
}

}  // namespace
