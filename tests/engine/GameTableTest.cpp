#include "GameTable.h"

#include <gtest/gtest.h>

#include "CardWrapper.h"
#include "TableCell.h"
#include "TestSupport.h"
#include "TinyGame.h"

namespace {

using testkit::Button;
constexpr int kW = 68;
constexpr int kH = 100;

// A table at 68 x 100 with the tiny game dealt and painted once, as the window would show it.
class Table : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::PaintTestDeck(deck, kW, kH);
    table.ResizeCards(kW, kH);
    table.SetGame(&game);
    game.NewGame();
    table.Paint();
    host.repaints = 0;
  }
  TableCell& Cell(int i) { return table.GetCell(i); }
  CardWrapper* Top(int i) { return Cell(i).GetWrapper(-1); }
  std::pair<int, int> Grip(int cell, int index = -1) { return testkit::GripOf(*Cell(cell).GetWrapper(index)); }

  testkit::RecordingHost host;
  Deck deck;
  GameTable table{deck, host};
  TinyGame game{deck, table};
};

TEST_F(Table, NewGameBuildsTheDealAndAsksForARepaint) {
  EXPECT_EQ(table.GetCellCount(), TinyGame::kCellCount);
  EXPECT_EQ(table.GetWrapperCount(), 7);
  EXPECT_EQ(Cell(TinyGame::kStack).GetWidth(), kW) << "AddCell gives the card size";
  EXPECT_EQ(Top(TinyGame::kStack)->GetWidth(), kW) << "WrapCard gives the card size";
  EXPECT_EQ(table.GetWidth(), TinyGame::kTableWidth);
  EXPECT_EQ(table.GetHeight(), TinyGame::kTableHeight);
  game.NewGame();
  EXPECT_GE(host.repaints, 1);
  EXPECT_EQ(table.GetWrapperCount(), 7) << "Clear destroyed the previous deal's sprites";
}

TEST_F(Table, ResizeChangesTheWindowByTheDifference) {
  testkit::RecordingHost h;
  GameTable t(deck, h);
  t.SetSize(600, 400);
  h.windowWidth = 608;
  h.windowHeight = 446;
  t.Resize(670, 455);
  EXPECT_EQ(h.windowWidth, 678);
  EXPECT_EQ(h.windowHeight, 501);
  EXPECT_EQ(t.GetWidth(), 670);
  EXPECT_EQ(t.GetHeight(), 455);
}

TEST_F(Table, ResizeCardsWithoutAGameResizesSpritesAndCellsOnly) {
  testkit::RecordingHost h;
  GameTable t(deck, h);
  TableCell& c = t.AddCell();
  CardWrapper& w = t.WrapCard(*deck.GetCard(0));
  c.AddCard(&w);
  t.ResizeCards(88, 130);
  EXPECT_EQ(c.GetWidth(), 88);
  EXPECT_EQ(w.GetWidth(), 88);
  EXPECT_EQ(w.GetHeight(), 130);
  EXPECT_EQ(t.GetMask().GetBitmap().GetWidth(), 88);
  EXPECT_EQ(h.repaints, 1);
  EXPECT_TRUE(h.resizes.empty());
}

TEST_F(Table, ResizeCardsWithAGameLaysTheGameOut) {
  table.ResizeCards(88, 130);
  EXPECT_EQ(game.GetCardWidth(), 88);
  EXPECT_EQ(deck.GetWidth(), 88);
  EXPECT_EQ(Cell(TinyGame::kFan).GetLeft(), 10 + 88 + 32) << "Layout ran with the new size";
  EXPECT_EQ(Cell(TinyGame::kFan).GetCount(), 3) << "every card stays in its cell";
}

TEST_F(Table, PaintComposesBorderCellsAndCards) {
  table.Paint();
  const Bitmap& b = table.GetOffscreen();
  ASSERT_EQ(b.GetWidth(), TinyGame::kTableWidth);
  ASSERT_EQ(b.GetHeight(), TinyGame::kTableHeight);
  EXPECT_EQ(b.GetPixel(0, 0), kBlack);
  EXPECT_EQ(b.GetPixel(799, 299), kBlack);
  EXPECT_EQ(b.GetPixel(400, 299), kBlack);
  EXPECT_EQ(b.GetPixel(5, 5), GameTable::kDefaultBackground);
  // The stack shows its back, the fan its three faces one step apart.
  EXPECT_EQ(b.GetPixel(12, 12), testkit::kBackColor);
  for (int k = 0; k < 3; ++k) {
    const CardWrapper* w = Cell(TinyGame::kFan).GetWrapper(k);
    EXPECT_EQ(w->GetTop(), 10 + k * TinyGame::kFanStep);
    EXPECT_EQ(b.GetPixel(w->GetLeft() + 2, w->GetTop() + 2),
              testkit::FaceColor(testkit::FaceIndex(deck, w->GetCard())));
  }
  // The empty style-1 cell shows its frame, the style-2 cell nothing.
  const TableCell& framed = Cell(TinyGame::kFramed);
  EXPECT_EQ(b.GetPixel(framed.GetLeft(), framed.GetTop()), kBlack);
  EXPECT_EQ(b.GetPixel(framed.GetLeft() + 5, framed.GetTop() + 5), GameTable::kDefaultBackground);
  const TableCell& bare = Cell(TinyGame::kBare);
  EXPECT_EQ(b.GetPixel(bare.GetLeft(), bare.GetTop()), GameTable::kDefaultBackground);
  // The style-0 cell's card is neither shown nor drawn.
  EXPECT_FALSE(Top(TinyGame::kHiddenCell)->IsShown());

  table.SetBackground(0x205020);
  table.Paint();
  EXPECT_EQ(table.GetOffscreen().GetPixel(5, 5), 0x205020u);
  EXPECT_EQ(table.GetOffscreen().GetPixel(framed.GetLeft() + 5, framed.GetTop() + 5), 0x205020u);
}

TEST_F(Table, DraggedCardsAreDrawnOverEverything) {
  auto [x, y] = Grip(TinyGame::kFan);
  const int face = testkit::FaceIndex(deck, Top(TinyGame::kFan)->GetCard());
  table.MousePress(x, y, Button::Left);
  const int dx = Cell(TinyGame::kStack).GetLeft() - Top(TinyGame::kFan)->GetLeft();
  const int dy = Cell(TinyGame::kStack).GetTop() - Top(TinyGame::kFan)->GetTop();
  table.MouseMove(x + dx, y + dy);
  table.Paint();
  EXPECT_EQ(table.GetOffscreen().GetPixel(12, 12), testkit::FaceColor(face));
}

TEST_F(Table, FindWrapperAndHitTests) {
  int cell = 77;
  int index = 77;
  CardWrapper* middle = Cell(TinyGame::kFan).GetWrapper(1);
  EXPECT_TRUE(table.FindWrapper(middle, cell, index));
  EXPECT_EQ(cell, TinyGame::kFan);
  EXPECT_EQ(index, 1);
  CardWrapper& loose = table.WrapCard(*deck.GetCard(0));
  cell = index = 77;
  EXPECT_FALSE(table.FindWrapper(&loose, cell, index));
  EXPECT_EQ(cell, 77) << "outputs untouched";
  EXPECT_EQ(index, 77);

  // WrapperAtPos: top card first, shown state plays no part, style-0 cells never hit.
  const CardWrapper* top = Top(TinyGame::kFan);
  EXPECT_EQ(table.WrapperAtPos(top->GetLeft() + 1, top->GetTop() + 1), top);
  EXPECT_EQ(table.WrapperAtPos(12, 12), Top(TinyGame::kStack));
  const CardWrapper* hidden = Top(TinyGame::kHiddenCell);
  EXPECT_EQ(table.WrapperAtPos(hidden->GetLeft() + 1, hidden->GetTop() + 1), nullptr);
  EXPECT_EQ(table.WrapperAtPos(TinyGame::kTableWidth - 3, TinyGame::kTableHeight - 3), nullptr);
  Top(TinyGame::kFan)->AddFlags(wfHidden);
  table.Paint();
  ASSERT_FALSE(top->IsShown());
  EXPECT_EQ(table.WrapperAtPos(top->GetLeft() + 1, top->GetTop() + 1), top);
  EXPECT_EQ(table.SpriteAtPos(top->GetLeft() + 1, top->GetTop() + 1),
            Cell(TinyGame::kFan).GetWrapper(1))
      << "a press skips sprites that are not shown";

  // A press goes to the topmost shown sprite: the last one added in front.
  EXPECT_EQ(table.SpriteAtPos(12, 12), Top(TinyGame::kStack));
  Cell(TinyGame::kStack).AddCard(Cell(TinyGame::kStack).GetWrapper(1));
  table.Paint();
  EXPECT_EQ(table.SpriteAtPos(12, 12), Top(TinyGame::kStack));
}

TEST_F(Table, PressAndReleaseOnAStockCardIsAClick) {
  CardWrapper* top = Top(TinyGame::kStack);
  testkit::Click(table, 12, 12);
  ASSERT_EQ(game.CallNames(), (std::vector<std::string>{"down", "click"}));
  EXPECT_EQ(game.calls[0].wrapper, top);
  EXPECT_EQ(game.calls[0].cell, TinyGame::kStack);
  EXPECT_EQ(game.calls[0].index, 2);
  EXPECT_EQ(game.calls[0].x, 2) << "press point relative to the card";
  EXPECT_EQ(game.calls[0].y, 2);
  EXPECT_EQ(game.calls[1].wrapper, top);
  EXPECT_EQ(game.calls[1].cell, TinyGame::kStack);
  EXPECT_EQ(game.calls[1].index, 2);
  EXPECT_FALSE(table.HasCapture());
  EXPECT_EQ(table.GetPressedWrapper(), nullptr);
}

TEST_F(Table, ReleaseRoutesToCardMouseUpUnlessItIsAClick) {
  struct Case {
    const char* name;
    int pressCell;
    int releaseX, releaseY;  // relative to the pressed card's grip, or absolute when absolute
    bool absolute;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"lifted card released in place", TinyGame::kFan, 0, 0, false, {"down", "up"}},
      {"stock card released over another card", TinyGame::kStack, 300, 0, false, {"down", "up"}},
      {"stock card released on the bare table", TinyGame::kStack, 700, 250, true, {"down", "up"}},
      {"released outside the table", TinyGame::kStack, -40, 900, true, {"down", "up"}},
  };
  for (const Case& k : cases) {
    game.NewGame();
    table.Paint();
    game.calls.clear();
    auto [x, y] = Grip(k.pressCell);
    const int rx = k.absolute ? k.releaseX : x + k.releaseX;
    const int ry = k.absolute ? k.releaseY : y + k.releaseY;
    table.MousePress(x, y, Button::Left);
    table.MouseRelease(rx, ry, Button::Left);
    EXPECT_EQ(game.CallNames(), k.expected) << k.name;
    EXPECT_EQ(game.calls.back().x, rx) << k.name << ": table coordinates";
    EXPECT_EQ(game.calls.back().y, ry) << k.name;
  }
}

TEST_F(Table, ReleaseInPlaceIsNoClickWhenOtherCardsWereLifted) {
  game.liftAboveOnly = true;
  CardWrapper* middle = Cell(TinyGame::kFan).GetWrapper(1);
  CardWrapper* top = Top(TinyGame::kFan);
  const int topY = top->GetTop();
  auto [x, y] = Grip(TinyGame::kFan, 1);
  table.MousePress(x, y, Button::Left);
  ASSERT_FALSE(middle->IsMoving());
  ASSERT_TRUE(top->IsMoving());
  table.MouseMove(x, y + 3);
  table.MouseRelease(x, y + 3, Button::Left);  // still over the pressed card
  EXPECT_EQ(game.CallNames(), (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(top->IsMoving()) << "the lifted card is put down again";
  table.Paint();
  EXPECT_EQ(top->GetTop(), topY);
}

TEST_F(Table, ClickOnEmptyCells) {
  struct Case {
    const char* name;
    int cell;
    Button button;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"style 1, left", TinyGame::kFramed, Button::Left, {"click", "up"}},
      {"style 1, right", TinyGame::kFramed, Button::Right, {"up"}},
      {"style 2", TinyGame::kBare, Button::Left, {"up"}},
  };
  for (const Case& k : cases) {
    game.calls.clear();
    const TableCell& c = Cell(k.cell);
    testkit::Click(table, c.GetLeft() + 5, c.GetTop() + 5, k.button);
    EXPECT_EQ(game.CallNames(), k.expected) << k.name;
    if (k.expected.size() == 2) {
      EXPECT_EQ(game.calls[0].wrapper, nullptr);
      EXPECT_EQ(game.calls[0].cell, k.cell);
      EXPECT_EQ(game.calls[0].index, -1);
    }
  }
  // Pressed in the frame but released beyond the table's edge: no click.
  game.calls.clear();
  const TableCell& framed = Cell(TinyGame::kFramed);
  table.MousePress(framed.GetLeft() + 5, framed.GetTop() + 5, Button::Left);
  table.MouseRelease(-5, -5, Button::Left);
  EXPECT_EQ(game.CallNames(), (std::vector<std::string>{"up"}));
  EXPECT_EQ(game.GetPlayed(), 0) << "a click on an empty cell does not count the deal";
}

TEST_F(Table, MovesDragOnlyWhileCaptured) {
  CardWrapper* top = Top(TinyGame::kFan);
  const int left = top->GetLeft();
  const int topY = top->GetTop();
  table.MouseMove(left + 50, topY + 50);
  EXPECT_EQ(top->GetLeft(), left) << "no button pressed: nothing moves";
  EXPECT_EQ(host.repaints, 0);

  auto [x, y] = Grip(TinyGame::kFan, 1);  // lifts cards 1 and 2
  table.MousePress(x, y, Button::Left);
  table.MouseMove(x + 30, y + 7);
  table.MouseMove(x + 45, y - 3);
  EXPECT_EQ(top->GetLeft(), left + 45);
  EXPECT_EQ(top->GetTop(), topY - 3);
  EXPECT_EQ(Cell(TinyGame::kFan).GetWrapper(0)->GetLeft(), left) << "not lifted";
  EXPECT_EQ(host.repaints, 2);
  table.Paint();
  EXPECT_EQ(top->GetLeft(), left + 45) << "paint keeps a moving card where the drag put it";

  // A second button neither starts nor ends the gesture.
  table.MousePress(x, y, Button::Right);
  table.MouseRelease(x, y, Button::Right);
  EXPECT_TRUE(table.HasCapture());
  table.MouseRelease(x + 45, y - 3, Button::Left);
  EXPECT_FALSE(table.HasCapture());
  table.Paint();
  EXPECT_EQ(top->GetLeft(), left) << "refused drop: back to its fan place";
  EXPECT_EQ(top->GetTop(), topY);
}

TEST_F(Table, DoubleClickIsDoubleClickThenPressOnTheSameSprite) {
  CardWrapper* top = Top(TinyGame::kFan);
  auto [x, y] = Grip(TinyGame::kFan);
  testkit::DoubleClick(table, x, y);
  // First press and release lift and drop the card (the tiny game lifts fan cards), then the
  // double-click moves it to the bare cell and the press lifts it there.
  ASSERT_EQ(game.CallNames(), (std::vector<std::string>{"down", "up", "dblclick", "down", "up"}));
  EXPECT_EQ(game.calls[2].wrapper, top);
  EXPECT_EQ(game.calls[2].cell, TinyGame::kFan);
  EXPECT_EQ(game.calls[3].wrapper, top);
  EXPECT_EQ(game.calls[3].cell, TinyGame::kBare);
  EXPECT_EQ(game.calls[3].index, 0);

  // A right double-click is only a press.
  game.calls.clear();
  auto [sx, sy] = std::pair{12, 12};
  table.MouseDoubleClick(sx, sy, Button::Right);
  table.MouseRelease(sx, sy, Button::Right);
  EXPECT_EQ(game.CallNames(), (std::vector<std::string>{"down", "click"}));
}

TEST_F(Table, EventsWithoutAGameAreIgnored) {
  table.SetGame(nullptr);
  testkit::Click(table, 12, 12);
  testkit::DoubleClick(table, 12, 12);
  EXPECT_TRUE(game.calls.empty());
  EXPECT_FALSE(table.HasCapture());
}

TEST_F(Table, GameOverAsksWithTheTextsOfTheOutcome) {
  struct Case {
    bool won;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {true, "Congratulations - Zel Solitaire",
       "Congratulations! You made it!\n\nWould you like to play again?"},
      {false, "Game over - Zel Solitaire", "Out of luck today, eh?\n\nWould you like to play again?"},
  };
  for (const Case& k : cases) {
    game.NewGame();
    host.questions.clear();
    host.answers = {true};
    table.GameOver(k.won);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].title, k.title);
    EXPECT_EQ(host.questions[0].text, k.text);
  }
}

TEST_F(Table, NoStopsTheQuestionUntilTheNextDeal) {
  host.answers = {false};
  table.GameOver(true);
  table.GameOver(true);
  table.GameOver(false);
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_FALSE(table.GetAskAgain());
  game.NewGame();
  table.GameOver(true);
  EXPECT_EQ(host.questions.size(), 2u);
}

TEST_F(Table, YesDealsAnewOnlyAfterTheEventWasHandled) {
  game.winOnRelease = true;
  host.answers = {true};
  CardWrapper* top = Top(TinyGame::kFan);
  auto [x, y] = Grip(TinyGame::kFan);
  testkit::DoubleClick(table, x, y);  // the first release wins; the double-click goes on
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(game.deals, 1) << "no deal inside the event";
  EXPECT_EQ(game.calls[3].wrapper, top) << "the double-click's press reached a live sprite";
  ASSERT_EQ(host.posted.size(), 1u);
  host.RunPosted();
  EXPECT_EQ(game.deals, 2);
  EXPECT_TRUE(table.GetAskAgain());
  EXPECT_EQ(table.GetWrapperCount(), 7);
}

}  // namespace
