// Undo and redo as the table keeps them: which gestures make a step, what an undo and a redo
// put back, when the history is dropped, and that statistics never change by it.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CardWrapper.h"
#include "GameTable.h"
#include "PositionRecord.h"
#include "TablePosition.h"
#include "TableCell.h"
#include "TestSupport.h"
#include "TinyGame.h"

namespace {

using testkit::Button;
// Card size of the painted test deck and of the table's cards; the history test further down
// switches the table to 88 x 130.
constexpr int kW = 68;
constexpr int kH = 100;

// The tiny game with what undo needs to see: a counter of moves, a selection (a click on a
// stack card selects it; its index is a selection-only counter), a click on the empty framed
// cell that turns the stack's top card face up (a change of flags alone), and a double-click
// that sends the fan's top card to the bare cell. Only the fan's cards are lifted.
class UndoGame : public TinyGame {
 public:
  using TinyGame::TinyGame;

  // After TinyGame records the call, a click on a stack card moves the selection there: the old
  // card loses wfSelected first, so at most one card carries it. Its index goes to selectedIndex,
  // which IsSelectionCounter marks as selection-only. A click with no card on the framed cell
  // changes only the stack top's face, which makes a step built from flags alone; an empty stack
  // is skipped by the null check.
  void CardClick(CardWrapper* w, int cell, int index) override {
    TinyGame::CardClick(w, cell, index);
    if (cell == kStack && w) {
      if (selected) selected->ClearFlags(wfSelected);
      w->AddFlags(wfSelected);
      selected = w;
      selectedIndex = index;
    } else if (cell == kFramed && !w) {
      if (CardWrapper* top = table_.GetCell(kStack).GetWrapper(-1)) top->SetFrontUp(true);
    }
  }
  // TinyGame has already moved the fan's top card to the bare cell, so a double-click on the fan
  // counts as one move.
  void CardDblClick(CardWrapper* w, int cell, int index) override {
    TinyGame::CardDblClick(w, cell, index);
    if (cell == kFan) ++moves;
  }
  // Only fan presses reach TinyGame, so only the fan's cards are ever lifted. A click on the stack
  // therefore moves nothing and stays a plain selection.
  void CardMouseDown(CardWrapper* w, int cell, int index, int x, int y) override {
    if (cell == kFan) TinyGame::CardMouseDown(w, cell, index, x, y);
  }
  // TinyGame sets lastTarget.cell to a cell only when the moving cards were dropped there. Refused
  // drops, drops on the bare table and releases with nothing lifted leave moves unchanged.
  void CardMouseUp(int x, int y) override {
    TinyGame::CardMouseUp(x, y);
    if (lastTarget.cell >= 0) ++moves;
  }
  // Slot 0 holds moves and slot 1 holds selectedIndex; RestoreCounters reads them in the same
  // order. Slot 1 is the one IsSelectionCounter names, so a selection alone is not a change of
  // play.
  std::vector<int32_t> SaveCounters() const override { return {moves, selectedIndex}; }
  void RestoreCounters(std::span<const int32_t> counters) override {
    moves = counters[0];
    selectedIndex = counters[1];
  }
  bool IsSelectionCounter(int index) const override { return index == 1; }
  // Runs after every undo and every redo. It drops the selection, which is why a redo never brings
  // one back, and it posts the "Moves: N" status that the undo loop compares. The restores count
  // is checked as 2 x steps.
  void PositionRestored() override {
    selected = nullptr;
    selectedIndex = -1;
    ++restores;
    table_.StatusMsg("Moves: " + std::to_string(moves));
  }

  // The only counter that is a change of play; it is saved and restored through the counters
  // above.
  int32_t moves = 0;
  int32_t selectedIndex = -1;
  // Points at the card that carries wfSelected; it is cleared on every restore, so it never
  // outlives the position it was set in.
  CardWrapper* selected = nullptr;
  int restores = 0;
};

// The members are built in their declaration order. host and deck must exist before table{deck,
// host}, and table before game{deck, table}, so this order cannot change.
class Undo : public ::testing::Test {
 protected:
  // Paints the deck and sizes the table's cards before the game is set and dealt, so the first
  // Paint lays out cards of kW x kH.
  void SetUp() override {
    testkit::PaintTestDeck(deck, kW, kH);
    table.ResizeCards(kW, kH);
    table.SetGame(&game);
    game.NewGame();
    table.Paint();
  }
  TableCell& Cell(int i) { return table.GetCell(i); }
  CardWrapper* Top(int i) { return Cell(i).GetWrapper(-1); }
  // A snapshot of cells, sprite flags, counters and status, compared through ExpectSamePlace.
  testkit::PositionRecord Now() { return testkit::RecordPosition(table, host); }

  // Drags the card at `index` of `cell` so that it lands on cell `target`'s frame.
  void DragToCell(int cell, int index, int target) {
    // dx and dy are the offset from the card's top-left to the target cell's top-left, so the grip
    // point moves by exactly that. For the fan's top card at (110, 50), the framed cell at (310,
    // 10) gives dx 200 and dy -40, and the drag runs from (114, 54) to (314, 14).
    const CardWrapper& w = *Cell(cell).GetWrapper(index);
    auto [x, y] = testkit::GripOf(w);
    const int dx = Cell(target).GetLeft() - w.GetLeft();
    const int dy = Cell(target).GetTop() - w.GetTop();
    testkit::Drag(table, x, y, x + dx, y + dy);
    table.Paint();
  }
  // index -1 is the top card, as in Top().
  void ClickCard(int cell, int index = -1, Button b = Button::Left) {
    auto [x, y] = testkit::GripOf(*Cell(cell).GetWrapper(index));
    testkit::Click(table, x, y, b);
    table.Paint();
  }
  // Three pixels inside the cell's position. On an empty cell that point hits the cell itself, not
  // a card.
  void ClickFrame(int cell) {
    testkit::Click(table, Cell(cell).GetLeft() + 3, Cell(cell).GetTop() + 3);
    table.Paint();
  }
  void DoubleClickCard(int cell) {
    auto [x, y] = testkit::GripOf(*Top(cell));
    testkit::DoubleClick(table, x, y);
    table.Paint();
  }

  testkit::RecordingHost host;
  Deck deck;
  GameTable table{deck, host};
  UndoGame game{deck, table};
};

// Counters and flags are compared exactly; the status is that of PositionRestored.
void ExpectSamePlace(const testkit::PositionRecord& want, testkit::PositionRecord got) {
  got.status = want.status;
  EXPECT_EQ(want, got);
}

// Each action states whether it should make a step; only steps add a position. Selection and
// refused actions must leave the undo count unchanged.
TEST_F(Undo, EachMoveIsOneStepThatUndoAndRedoPutBackExactly) {
  struct Action {
    const char* what;
    std::function<void()> act;
    bool step;
  };
  const std::vector<Action> actions = {
      {"click the empty framed cell: the stack's top card turns up",
       [&] { ClickFrame(TinyGame::kFramed); }, true},
      {"drag the fan's top card to the framed cell",
       [&] { DragToCell(TinyGame::kFan, -1, TinyGame::kFramed); }, true},
      {"lift the fan's top card and put it down where it lay", [&] { ClickCard(TinyGame::kFan); },
       false},
      {"drag the fan's top card to the bare cell",
       [&] { DragToCell(TinyGame::kFan, -1, TinyGame::kBare); }, true},
      {"select the stack's top card", [&] { ClickCard(TinyGame::kStack); }, false},
      {"double-click the fan's last card", [&] { DoubleClickCard(TinyGame::kFan); }, true},
  };
  // positions[0] is the deal as it lies before any action.
  std::vector<testkit::PositionRecord> positions{Now()};
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    a.act();
    if (a.step) positions.push_back(Now());
    // No undo has happened yet, so there must be nothing to redo after each action.
    EXPECT_EQ(table.GetUndoCount(), int(positions.size()) - 1);
    EXPECT_FALSE(table.CanRedo());
  }
  // The last position was recorded with the stack card selected.
  const int steps = int(positions.size()) - 1;
  // Four steps: the frame click, the two drags and the double-click.
  ASSERT_EQ(steps, 4);

  // Undoes from the newest step back, comparing each result with the position recorded before that
  // step. The status must show the moves restored for it.
  for (int i = steps - 1; i >= 0; --i) {
    SCOPED_TRACE("undo to position " + std::to_string(i));
    ASSERT_TRUE(table.Undo());
    table.Paint();
    ExpectSamePlace(positions[size_t(i)], Now());
    EXPECT_EQ(host.LastStatus(), "Moves: " + std::to_string(game.moves));
  }
  // At the deal's start, Undo must refuse, and all four steps must be waiting to be redone.
  EXPECT_FALSE(table.CanUndo());
  EXPECT_FALSE(table.Undo());
  EXPECT_EQ(table.GetRedoCount(), steps);
  // Redoes forward. Every position but the last was recorded with no selection, so only the last
  // one needs the selection taken out.
  for (int i = 1; i <= steps; ++i) {
    SCOPED_TRACE("redo to position " + std::to_string(i));
    ASSERT_TRUE(table.Redo());
    table.Paint();
    testkit::PositionRecord want = positions[size_t(i)];
    if (i == steps) {
      // Recorded with the stack card selected; a redo brings no selection back.
      for (auto& cell : want.cells)
        for (auto& sprite : cell) sprite.flags &= ~uint32_t(wfSelected);
      // -1 is the value PositionRestored leaves in selectedIndex.
      want.counters[1] = -1;
    }
    ExpectSamePlace(want, Now());
  }
  EXPECT_FALSE(table.CanRedo());
  EXPECT_FALSE(table.Redo());
  // One PositionRestored for each of the four undos and each of the four redos.
  EXPECT_EQ(game.restores, 2 * steps);
}

// The click turns the stack's top face up without moving any card. Undo must turn it down again
// and leave the same card on top.
TEST_F(Undo, AFlagChangeAloneIsAStepAndComesBack) {
  CardWrapper* top = Top(TinyGame::kStack);
  ClickFrame(TinyGame::kFramed);
  ASSERT_TRUE(top->GetFrontUp());
  EXPECT_EQ(table.GetUndoCount(), 1);
  table.Undo();
  EXPECT_FALSE(top->GetFrontUp());
  EXPECT_EQ(Top(TinyGame::kStack), top);
}

// For each gesture, the table must neither offer an undo nor tell the host that its history
// changed.
TEST_F(Undo, GesturesThatChangeNoPositionMakeNoStep) {
  const std::vector<std::pair<const char*, std::function<void()>>> gestures = {
      {"a lifted card released where it lay",
       [&] { ClickCard(TinyGame::kFan); }},
      {"a drop on the bare table", [&] {
         // (700, 250) lies right of and below every cell of the 800 x 300 table.
         auto [x, y] = testkit::GripOf(*Top(TinyGame::kFan));
         testkit::Drag(table, x, y, 700, 250);
         table.Paint();
       }},
      {"a drop outside the table", [&] {
         auto [x, y] = testkit::GripOf(*Top(TinyGame::kFan));
         // Below and left of the table's area.
         testkit::Drag(table, x, y, -300, 900);
         table.Paint();
       }},
      {"a selection alone", [&] { ClickCard(TinyGame::kStack, 0); }},
      {"another selection", [&] { ClickCard(TinyGame::kStack, -1); }},
      {"a right click on a card", [&] { ClickCard(TinyGame::kStack, 0, Button::Right); }},
      {"a click on the bare table", [&] {
         testkit::Click(table, 700, 250);
         table.Paint();
       }},
      {"a click on an empty style-2 cell", [&] { ClickFrame(TinyGame::kBare); }},
      {"a release that the table never saw pressed", [&] {
         // No press came before it, so the table has no gesture to finish.
         table.MouseRelease(700, 250, Button::Left);
       }},
  };
  for (const auto& [name, gesture] : gestures) {
    SCOPED_TRACE(name);
    const int changes = host.historyChanges;
    gesture();
    EXPECT_FALSE(table.CanUndo());
    EXPECT_EQ(host.historyChanges, changes);
  }
  // The second selection clicked the stack's top card, index 2 of its three. The test expects no
  // later gesture, the right click on index 0 included, to change that.
  EXPECT_EQ(game.selectedIndex, 2) << "the selections above did happen";
}

// The drag makes the step to undo; the selection comes after it and is not a step of its own.
TEST_F(Undo, UndoDropsTheSelectionAndRedoDoesNotBringItBack) {
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  ClickCard(TinyGame::kStack);
  CardWrapper* selected = Top(TinyGame::kStack);
  ASSERT_TRUE(selected->HasFlags(wfSelected));
  ASSERT_EQ(table.GetUndoCount(), 1);
  table.Undo();
  EXPECT_FALSE(selected->HasFlags(wfSelected));
  EXPECT_EQ(game.selectedIndex, -1);
  table.Redo();
  EXPECT_FALSE(selected->HasFlags(wfSelected));
  EXPECT_EQ(game.selectedIndex, -1);
  // Neither selected nor lifted cards may survive an undo and a redo.
  for (int c = 0; c < table.GetCellCount(); ++c)
    for (const CardWrapper* w : Cell(c).GetCards()) EXPECT_FALSE(w->HasFlags(wfSelected | wfMoving));
}

// After the undo, one redo step waits. Only a gesture that changes the position should discard it.
TEST_F(Undo, ANewStepAfterAnUndoDropsTheRedoSteps) {
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  DragToCell(TinyGame::kFan, -1, TinyGame::kBare);
  table.Undo();
  table.Paint();
  ASSERT_TRUE(table.CanRedo());
  ClickCard(TinyGame::kStack, 0);  // a selection keeps the redo step
  EXPECT_TRUE(table.CanRedo());
  ClickCard(TinyGame::kFan);  // nor does a refused move drop it
  EXPECT_TRUE(table.CanRedo());
  // A real move: it drops the redo step and leaves two steps, the first drag and this one.
  DoubleClickCard(TinyGame::kFan);
  EXPECT_FALSE(table.CanRedo());
  EXPECT_EQ(table.GetUndoCount(), 2);
}

// The host is told only when CanUndo or CanRedo changes value. The second step, the refused undo
// and the repeated deal each leave both values as they were.
TEST_F(Undo, TheHostHearsOfEveryChangeOfCanUndoOrCanRedo) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool canUndo;
    bool canRedo;
    bool notified;
  };
  const std::vector<Case> cases = {
      {"first step", [&] { DragToCell(TinyGame::kFan, -1, TinyGame::kFramed); }, true, false, true},
      {"second step", [&] { DragToCell(TinyGame::kFan, -1, TinyGame::kBare); }, true, false, false},
      {"undo", [&] { table.Undo(); }, true, true, true},
      {"undo to the start", [&] { table.Undo(); }, false, true, true},
      {"refused undo", [&] { table.Undo(); }, false, true, false},
      {"redo", [&] { table.Redo(); }, true, true, true},
      {"new deal", [&] { game.NewGame(); }, false, false, true},
      {"new deal again", [&] { game.NewGame(); }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = host.historyChanges;
    c.act();
    table.Paint();
    EXPECT_EQ(table.CanUndo(), c.canUndo);
    EXPECT_EQ(table.CanRedo(), c.canRedo);
    EXPECT_EQ(host.historyChanges > before, c.notified);
  }
}

// start is the position before the first drag, captured by undoing and then redoing that drag.
TEST_F(Undo, ANewDealOrAnotherGameDropsTheHistoryACardSizeChangeKeepsIt) {
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  const testkit::PositionRecord start = [&] {
    table.Undo();
    table.Paint();
    return Now();
  }();
  table.Redo();
  // Undo must still reach start after the cards change size, and the restored cards must take the
  // new width and sit at their cell's left edge.
  table.ResizeCards(88, 130);
  EXPECT_TRUE(table.CanUndo()) << "a card size change keeps the history";
  ASSERT_TRUE(table.Undo());
  table.Paint();
  ExpectSamePlace(start, Now());
  EXPECT_EQ(Top(TinyGame::kFan)->GetWidth(), 88);
  EXPECT_EQ(Top(TinyGame::kFan)->GetLeft(), Cell(TinyGame::kFan).GetLeft());

  table.Redo();
  // A new deal discards both directions of the history.
  game.NewGame();
  EXPECT_FALSE(table.CanUndo());
  EXPECT_FALSE(table.CanRedo());

  table.Paint();
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  ASSERT_TRUE(table.CanUndo());
  // A second game on the same table: setting it must drop the history. The fixture's game is set
  // back afterwards so TearDown sees the table as the fixture built it.
  UndoGame other{deck, table};
  table.SetGame(&other);
  EXPECT_FALSE(table.CanUndo()) << "positions of another game are no steps of this one";
  table.SetGame(&game);
}

// While a card is lifted and moved, Undo and Redo must both refuse, and the card must stay in
// motion.
TEST_F(Undo, NoUndoWhileACardIsHeldAndAPendingTablePressTakesThePositionAnew) {
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  CardWrapper* fanTop = Top(TinyGame::kFan);
  auto [x, y] = testkit::GripOf(*fanTop);
  table.MousePress(x, y, Button::Left);
  table.MouseMove(x + 100, y);
  EXPECT_FALSE(table.Undo()) << "a card is held";
  EXPECT_FALSE(table.Redo());
  EXPECT_TRUE(fanTop->IsMoving());
  table.MouseMove(x, y);
  // Back where it was lifted, the release changes nothing, so the only step is still the first
  // drag.
  table.MouseRelease(x, y, Button::Left);  // back where it came from: no step
  table.Paint();
  EXPECT_EQ(table.GetUndoCount(), 1);

  // A press on the bare table (the frame of the empty framed cell) is pending when the undo
  // comes; its release then clicks the frame and turns the stack's top card up. That step
  // starts from the position after the undo, not from the one before it.
  table.Undo();
  // The undo took back the drag to the framed cell, so the framed cell must be empty before its
  // frame can be pressed.
  table.Paint();
  DragToCell(TinyGame::kFan, -1, TinyGame::kBare);
  ASSERT_EQ(Cell(TinyGame::kFramed).GetCount(), 0);
  const int frameX = Cell(TinyGame::kFramed).GetLeft() + 3;
  const int frameY = Cell(TinyGame::kFramed).GetTop() + 3;
  table.MousePress(frameX, frameY, Button::Left);
  // The undo comes between the press and its release.
  ASSERT_TRUE(table.Undo());
  table.Paint();
  const testkit::PositionRecord afterUndo = Now();
  table.MouseRelease(frameX, frameY, Button::Left);
  ASSERT_TRUE(Top(TinyGame::kStack)->GetFrontUp());
  // The undo took the drag to the bare cell away, and the frame click is the only step. Because it
  // is new, it also discards the redo of that drag.
  EXPECT_EQ(table.GetUndoCount(), 1);
  EXPECT_FALSE(table.CanRedo());
  table.Undo();
  table.Paint();
  ExpectSamePlace(afterUndo, Now());
}

TEST_F(Undo, StatisticsNeverChangeByUndoOrRedo) {
  // TinyGame ends the game as won after any release. The host's answer queue is empty, so the
  // play-again question gets No.
  game.winOnRelease = true;
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);  // the winning move; No to the question
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(game.GetPlayed(), 1);
  EXPECT_EQ(game.GetWon(), 1);
  // A win must not block undoing the winning move, and undo must leave the played and won counts
  // alone.
  ASSERT_TRUE(table.Undo()) << "undo after a win";
  table.Paint();
  EXPECT_EQ(game.GetPlayed(), 1);
  EXPECT_EQ(game.GetWon(), 1);
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);  // the winning move again
  EXPECT_EQ(game.GetPlayed(), 1) << "the deal stays counted once";
  EXPECT_EQ(game.GetWon(), 1) << "a won deal counts once";
  // The same deal won a second time asks nothing and counts nothing again.
  EXPECT_EQ(host.questions.size(), 1u) << "no question after No in the same deal";
  table.Undo();
  table.Redo();
  EXPECT_EQ(game.GetPlayed(), 1);
  EXPECT_EQ(game.GetWon(), 1);
}

// A Yes posts the new deal to the host instead of running it at once, so until RunPosted runs it
// the winning move stays undoable.
TEST_F(Undo, AYesToThePlayAgainQuestionKeepsTheHistoryUntilTheNewDeal) {
  game.winOnRelease = true;
  host.answers = {true};
  DragToCell(TinyGame::kFan, -1, TinyGame::kFramed);
  EXPECT_TRUE(table.CanUndo()) << "the winning move is a step until the deal runs";
  host.RunPosted();
  EXPECT_FALSE(table.CanUndo());
  // One deal from SetUp and one from the posted deal.
  EXPECT_EQ(game.deals, 2);
}

// Each case makes one change and compares the result with the dealt position, then reverts it and
// expects equality again. The game is passed so that SamePlay can tell which counters are
// selection-only.
TEST(TablePositionTest, SamePlayIgnoresDragSelectionZOrderAndSelectionCounters) {
  testkit::RecordingHost host;
  Deck deck;
  testkit::PaintTestDeck(deck, kW, kH);
  GameTable table(deck, host);
  UndoGame game(deck, table);
  table.SetGame(&game);
  game.NewGame();
  const TablePosition start = TablePosition::Take(table);
  CardWrapper* top = table.GetCell(TinyGame::kFan).GetWrapper(-1);

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
    bool same;
  };
  const std::vector<Case> cases = {
      {"moving flag", [&] { top->SetMoving(true); }, [&] { top->SetMoving(false); }, true},
      {"selected flag", [&] { top->AddFlags(wfSelected); }, [&] { top->ClearFlags(wfSelected); },
       true},
      {"z-order", [&] { top->BringToFront(); }, [] {}, true},
      {"selection counter", [&] { game.selectedIndex = 7; }, [&] { game.selectedIndex = -1; },
       true},
      {"face turned", [&] { top->SetFrontUp(false); }, [&] { top->SetFrontUp(true); }, false},
      {"hidden flag", [&] { top->AddFlags(wfHidden); }, [&] { top->ClearFlags(wfHidden); }, false},
      {"counter", [&] { game.moves = 3; }, [&] { game.moves = 0; }, false},
      {"card to another cell", [&] { table.GetCell(TinyGame::kBare).AddCard(top); },
       [&] { table.GetCell(TinyGame::kFan).AddCard(top); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(start.SamePlay(TablePosition::Take(table), &game), c.same);
    c.undo();
    EXPECT_TRUE(start.SamePlay(TablePosition::Take(table), &game));
  }
  TableCell& fan = table.GetCell(TinyGame::kFan);
  CardWrapper* bottom = fan.GetWrapper(0);
  // The test ends here, so the fan is left reordered.
  fan.AddCard(bottom);  // the same cards in another order
  EXPECT_FALSE(start.SamePlay(TablePosition::Take(table), &game));
}

}  // namespace
