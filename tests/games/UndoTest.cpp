// Undo and redo in each of the six games: a scripted sequence of a player's moves through the
// table's event interface, ending in a win, undone to the start and redone to the end. Every
// position after an undo or a redo must be the one recorded on the way (cells, flags, z-order,
// counters) with no card selected and the game's status text for it; refused moves, selections
// and clicks that change nothing make no step; statistics do not move.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Diplomat.h"
#include "FreeCell.h"
#include "Klondike.h"
#include "MonteCarlo.h"
#include "PositionRecord.h"
#include "Position.h"
#include "Pyramid.h"
#include "Spider.h"

namespace {

using testkit::PositionRecord;

struct Move {
  const char* what;
  std::function<void()> play;
  bool step;              // the move changes the position
  bool reports = false;   // the game itself shows the position's status text after it
};

// The status text that an undo or a redo must leave for a position with these counters.
std::string StatusFor(const Klondike&, const std::vector<int32_t>&) { return ""; }
std::string StatusFor(const Spider&, const std::vector<int32_t>&) { return ""; }
std::string StatusFor(const Diplomat&, const std::vector<int32_t>&) { return ""; }
std::string StatusFor(const FreeCell&, const std::vector<int32_t>& c) {
  return "Cards to move: " + std::to_string(c.at(0));
}
std::string StatusFor(const MonteCarlo&, const std::vector<int32_t>& c) {
  return "Pairs removed: " + std::to_string(c.at(0));
}
std::string StatusFor(const Pyramid&, const std::vector<int32_t>& c) {
  return "Cards removed: " + std::to_string(c.at(0));
}

// Whether the game itself still holds a selection besides the cards' flags.
bool HoldsSelection(const CardGame&) { return false; }
bool HoldsSelection(const MonteCarlo& g) { return g.IsSelectionActive(); }
bool HoldsSelection(const Pyramid& g) { return g.GetSelected() != nullptr; }

template <class G>
class Undo : public position::GameFixture<G> {
 protected:
  using Base = position::GameFixture<G>;
  using Base::game;
  using Base::host;
  using Base::table;

  // The position without what an undo drops on purpose: selection flags and the counters that
  // the game names selection only. The status is checked on its own.
  PositionRecord Normal(PositionRecord r) const {
    for (auto& cell : r.cells)
      for (auto& sprite : cell) sprite.flags &= ~uint32_t(wfSelected);
    for (size_t i = 0; i < r.counters.size(); ++i)
      if (game.IsSelectionCounter(int(i))) r.counters[i] = 0;
    r.status.clear();
    return r;
  }
  // The same, also without z-order: a card put back where it lay is no move.
  PositionRecord Loose(PositionRecord r) const {
    r = Normal(std::move(r));
    for (auto& cell : r.cells)
      for (auto& sprite : cell) sprite.zOrder = 0;
    return r;
  }
  PositionRecord Now() const { return testkit::RecordPosition(table, host); }

  void ExpectPosition(const PositionRecord& want) {
    table.Paint();
    const PositionRecord now = Now();
    EXPECT_EQ(Normal(want), Normal(now));
    EXPECT_EQ(now.status, StatusFor(game, now.counters));
    EXPECT_FALSE(HoldsSelection(game));
    for (const auto& cell : now.cells)
      for (const auto& sprite : cell) EXPECT_FALSE(sprite.flags & (wfSelected | wfMoving));
  }

  // Plays the moves (the last one winning the deal, from a position without a selection),
  // then undoes every step and redoes it,
  // then takes the winning move back once more and makes it again.
  void PlayUndoRedo(const std::vector<Move>& moves) {
    const int played = game.GetPlayed();
    const int won = game.GetWon();
    host.questions.clear();
    host.answers.clear();  // No to the question
    std::vector<PositionRecord> positions{Now()};
    for (const Move& m : moves) {
      SCOPED_TRACE(m.what);
      const int beeps = host.beeps;
      m.play();
      table.Paint();
      const PositionRecord now = Now();
      if (m.step) {
        EXPECT_NE(Normal(now), Normal(positions.back())) << "the move did not happen";
        positions.push_back(now);
        if (m.reports) {
          EXPECT_EQ(now.status, StatusFor(game, now.counters));
        }
      } else {
        EXPECT_EQ(Loose(now), Loose(positions.back())) << "a move that makes no step moved";
        positions.back() = now;  // the same position, perhaps with a selection or a beep
      }
      if (m.step) {
        EXPECT_EQ(host.beeps, beeps) << "a step that beeped";
      }
      ASSERT_EQ(table.GetUndoCount(), int(positions.size()) - 1);
      EXPECT_FALSE(table.CanRedo());
    }
    const int steps = int(positions.size()) - 1;
    ASSERT_EQ(host.questions.size(), 1u) << "the last move wins";
    EXPECT_EQ(game.GetWon(), won + 1);
    EXPECT_EQ(game.GetPlayed(), played + 1);

    for (int i = steps - 1; i >= 0; --i) {
      SCOPED_TRACE("undo to position " + std::to_string(i));
      ASSERT_TRUE(table.Undo());
      ExpectPosition(positions[size_t(i)]);
    }
    EXPECT_FALSE(table.Undo());
    for (int i = 1; i <= steps; ++i) {
      SCOPED_TRACE("redo to position " + std::to_string(i));
      ASSERT_TRUE(table.Redo());
      ExpectPosition(positions[size_t(i)]);
    }
    EXPECT_FALSE(table.Redo());

    // After the win: take the winning move back and make it again.
    ASSERT_TRUE(table.Undo());
    table.Paint();
    moves.back().play();
    table.Paint();
    EXPECT_EQ(Loose(Now()), Loose(positions.back()));
    EXPECT_EQ(table.GetUndoCount(), steps);
    EXPECT_FALSE(table.CanRedo());
    EXPECT_EQ(host.questions.size(), 1u) << "no second question after No";
    EXPECT_EQ(game.GetWon(), won + 1) << "a won deal counts once";
    EXPECT_EQ(game.GetPlayed(), played + 1);
  }

  CardWrapper& Top(int cell) { return Base::Top(cell); }
  void Drag(int from, int to) { position::DragTo(table, Top(from), to); }
  void DragCard(int from, int index, int to) { position::DragTo(table, Base::At(from, index), to); }
  void Click(int cell) { position::ClickOn(table, Top(cell)); }
  void ClickFrame(int cell) { position::ClickCell(table, cell); }
  void DoubleClick(int cell) { position::DoubleClickOn(table, Top(cell)); }
  void DragInPlace(int cell) { position::DragBy(table, Top(cell), 0, 0); }
};

using KlondikeUndo = Undo<Klondike>;
using FreeCellUndo = Undo<FreeCell>;
using SpiderUndo = Undo<Spider>;
using MonteCarloUndo = Undo<MonteCarlo>;
using PyramidUndo = Undo<Pyramid>;
using DiplomatUndo = Undo<Diplomat>;

TEST_F(KlondikeUndo, MovesToAWinUndoneAndRedone) {
  using K = Klondike;
  Lay({{0, "#KC QD"},
       {1, "KD"},
       {2, "#KH QS"},
       {3, "QH"},
       {K::kStock, "#KS #JS"},
       {9, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC"},
       {10, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD"},
       {11, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH"},
       {12, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S"}});
  PlayUndoRedo({
      {"double-click QD to its foundation; KC turns up", [&] { DoubleClick(0); }, true},
      {"drag KC to its foundation", [&] { Drag(0, 9); }, true},
      {"drag KD to the empty column", [&] { Drag(1, 0); }, true},
      {"refused: QH on the red KD", [&] { Drag(3, 0); }, false},
      {"refused double-click: QS", [&] { DoubleClick(2); }, false},
      {"lift QH and put it down", [&] { DragInPlace(3); }, false},
      {"stock of two: both to the waste, the waste turned back, one again",
       [&] { Click(K::kStock); }, true},
      {"drag JS from the waste to its foundation", [&] { Drag(K::kWaste, 12); }, true},
      {"drag QS to its foundation; KH turns up", [&] { Drag(2, 12); }, true},
      {"turn the last stock card", [&] { Click(K::kStock); }, true},
      {"double-click QH", [&] { DoubleClick(3); }, true},
      {"drag KH", [&] { Drag(2, 11); }, true},
      {"drag KS from the waste", [&] { Drag(K::kWaste, 12); }, true},
      {"double-click KD: the fourth king", [&] { DoubleClick(0); }, true},
  });
}

TEST_F(FreeCellUndo, MovesToAWinUndoneAndRedone) {
  Lay({{4, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C"},
       {5, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D"},
       {6, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H"},
       {7, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S"},
       {8, "JC QC KC"},
       {9, "JD QD KD"},
       {10, "JH QH KH"},
       {11, "JS QS KS"}});
  game.SetCardsToMove(12);
  PlayUndoRedo({
      {"refused: KC on KD", [&] { Drag(8, 9); }, false},
      {"double-click KC to a free cell", [&] { DoubleClick(8); }, true},
      {"double-click KD to a free cell", [&] { DoubleClick(9); }, true},
      {"drag QC to an empty column: JC and QC go up", [&] { Drag(8, 12); }, true, true},
      {"lift QD and put it down", [&] { DragInPlace(9); }, false},
      {"double-click KH to a free cell", [&] { DoubleClick(10); }, true},
      {"double-click KS to the last free cell", [&] { DoubleClick(11); }, true},
      {"refused double-click: no free cell left", [&] { DoubleClick(9); }, false},
      {"drag QD to an empty column: JD and QD go up", [&] { Drag(9, 13); }, true, true},
      {"drag QH to an empty column", [&] { Drag(10, 14); }, true, true},
      {"drag QS to an empty column: everything goes up", [&] { Drag(11, 15); }, true, true},
  });
  EXPECT_EQ(game.GetCardsToMove(), 0);
}

TEST_F(SpiderUndo, MovesToAWinUndoneAndRedone) {
  using S = Spider;
  Lay({{0, "#5H KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"},
       {1, "#9H 9C"},
       {2, "#4D 8H"},
       {3, "7C"},
       {4, "#2C 6D 5D"},
       {5, "3H"},
       {6, "4H"},
       {7, "5C"},
       {8, "JD"},
       {9, "QH"},
       {S::kStock, "#2H #3C #4C #5H #6C #7H #8C #9D #10D #AS"},
       {S::kDiscard, "#2S #3S"}});
  position::SetCounter(game, "runsRemoved", 7);
  // The discard pile's cards as a removed run leaves them: all but the king hidden.
  for (CardWrapper* w : Base::Cell(S::kDiscard).GetCards()) w->AddFlags(wfHidden);
  PlayUndoRedo({
      {"drag 7C onto 8H", [&] { Drag(3, 2); }, true},
      {"refused stock: a column is empty", [&] { Click(S::kStock); }, false},
      {"drag the run 6D 5D to the empty column; 2C turns up", [&] { DragCard(4, 1, 3); }, true},
      {"refused: 9C on 3H", [&] { Drag(1, 5); }, false},
      {"press a face-down card", [&] { position::ClickOn(table, Base::At(1, 0)); }, false},
      {"stock: AS completes the spades, the run goes, 5H turns up, the eighth run wins",
       [&] { Click(S::kStock); }, true},
  });
  EXPECT_EQ(game.GetRunsRemoved(), 8);
}

TEST_F(MonteCarloUndo, MovesToAWinUndoneAndRedone) {
  using M = MonteCarlo;
  Lay({{0, "5H"}, {1, "5S"}, {2, "9D"}, {3, "9C"}, {4, "KD"}, {6, "KS"}, {M::kStock, "#QH #QD"}});
  game.RestoreCounters(std::vector<int32_t>{23, 0, 0});
  PlayUndoRedo({
      {"select 5H", [&] { Click(0); }, false},
      {"refused pair 5H 9D", [&] { Click(2); }, false},
      {"pair 5H 5S", [&] { Click(1); }, true, true},
      {"select 9D", [&] { Click(2); }, false},
      {"deselect 9D", [&] { Click(2); }, false},
      {"select 9C", [&] { Click(3); }, false},
      {"stock with 9C selected: the grid closes up and fills", [&] { Click(M::kStock); }, true},
      {"stock again: nothing to close or fill", [&] { ClickFrame(M::kStock); }, false},
      {"pair 9D with the selected 9C", [&] { Click(0); }, true, true},
      {"select KD and pair it with KS: the 26th pair", [&] {
         Click(2);
         Click(3);
       }, true, true},
  });
}

TEST_F(PyramidUndo, MovesToAWinUndoneAndRedone) {
  using P = Pyramid;
  Lay({{15, "KC"}, {16, "8D"}, {21, "QS"}, {22, "AH"}, {23, "JC"}, {P::kStock, "#5C 2D"}});
  game.RestoreCounters(std::vector<int32_t>{45, -1, -1});
  PlayUndoRedo({
      {"covered 8D", [&] { Click(16); }, false},
      {"select QS", [&] { Click(21); }, false},
      {"refused pair QS JC", [&] { Click(23); }, false},
      {"pair QS AH", [&] { Click(22); }, true, true},
      {"covered king KC", [&] { Click(15); }, true, true},
      {"double-click the stock: 2D to the waste, 5C turns up", [&] { DoubleClick(P::kStock); }, true},
      {"select 5C", [&] { Click(P::kStock); }, false},
      {"refused: 8D still covered", [&] { Click(16); }, false},
      {"refused pair 5C 2D", [&] { Click(P::kWaste); }, false},
      {"double-click the stock: 5C to the waste", [&] { DoubleClick(P::kStock); }, true},
      {"the empty stock turns the waste back", [&] { ClickFrame(P::kStock); }, true},
      {"select 2D", [&] { Click(P::kStock); }, false},
      {"pair 2D JC; 5C turns up", [&] { Click(23); }, true, true},
      {"select 5C and pair it with 8D: the 52nd card", [&] {
         Click(P::kStock);
         Click(16);
       }, true, true},
  });
}

TEST_F(DiplomatUndo, MovesToAWinUndoneAndRedone) {
  using D = Diplomat;
  Lay({{D::kStock, "#9S"},
       {2, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC"},
       {3, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD"},
       {10, "KD QC"},
       {11, "10H"},
       {12, "4D"}});
  position::SetCounter(game, "foundationCards", 102);
  PlayUndoRedo({
      {"stock: 9S to the waste", [&] { Click(D::kStock); }, true},
      {"drag 9S onto 10H", [&] { Drag(D::kWaste, 11); }, true},
      {"refused: 9S on 4D", [&] { Drag(11, 12); }, false},
      {"drag 4D to an empty column", [&] { Drag(12, 13); }, true},
      {"the empty stock does nothing", [&] { ClickFrame(D::kStock); }, false},
      {"drag QC to its foundation", [&] { Drag(10, 2); }, true},
      {"drag KD to its foundation: the 104th card", [&] { Drag(10, 3); }, true},
  });
}

// A selection on the table when the player undoes: the frame goes with it.
TEST_F(PyramidUndo, UndoWithACardSelectedLeavesNoFrame) {
  using P = Pyramid;
  Lay({{21, "KS"}, {22, "6H"}, {P::kStock, "#5C 7D"}});
  game.RestoreCounters(std::vector<int32_t>{0, -1, -1});
  Click(21);  // the king goes
  Click(22);  // 6H selected
  ASSERT_TRUE(Top(22).HasFlags(wfSelected));
  ASSERT_TRUE(table.Undo());
  table.Paint();
  EXPECT_FALSE(Top(22).HasFlags(wfSelected));
  EXPECT_EQ(game.GetSelected(), nullptr);
  EXPECT_EQ(host.LastStatus(), "Cards removed: 0");
  Click(22);  // selects again, normally
  Click(P::kStock);  // 7D pairs with 6H
  EXPECT_EQ(game.GetCardsRemoved(), 2);
  EXPECT_EQ(Base::Cell(P::kWaste).GetCount(), 0);
}

TEST_F(MonteCarloUndo, UndoWithACardSelectedLeavesNoFrameAndTheNextClickSelectsAnew) {
  using M = MonteCarlo;
  Lay({{0, "5H"}, {1, "5S"}, {2, "9D"}, {3, "9C"}, {M::kStock, ""}});
  game.RestoreCounters(std::vector<int32_t>{0, 0, 0});
  Click(0);
  Click(1);  // pair
  Click(2);  // 9D selected
  ASSERT_TRUE(table.Undo());
  table.Paint();
  EXPECT_FALSE(game.IsSelectionActive());
  EXPECT_FALSE(Top(2).HasFlags(wfSelected));
  EXPECT_EQ(host.LastStatus(), "Pairs removed: 0");
  Click(3);  // a fresh selection, not a pair with the 9D selected before the undo
  EXPECT_TRUE(Top(3).HasFlags(wfSelected));
  EXPECT_EQ(game.GetPairsRemoved(), 0);
  Click(2);
  EXPECT_EQ(game.GetPairsRemoved(), 1);
}

TEST_F(SpiderUndo, UndoDropsTheStockRefusalText) {
  using S = Spider;
  Lay({{0, "5H"}, {1, "4H"}, {2, "KS QS JS 10S 9S 8S 7S 6S"}, {S::kStock, "#AS"}});
  Drag(1, 0);
  Click(S::kStock);
  ASSERT_EQ(host.LastStatus(), S::kNoEmptyColumnText);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(host.LastStatus(), "");
}

TEST_F(KlondikeUndo, ANewDealDropsTheHistoryACardSizeChangeKeepsIt) {
  using K = Klondike;
  Click(K::kStock);
  ASSERT_TRUE(table.CanUndo());
  table.ResizeCards(88, 130);
  table.Paint();
  EXPECT_TRUE(table.CanUndo());
  ASSERT_TRUE(table.Undo());
  table.Paint();
  EXPECT_EQ(Base::Cell(K::kStock).GetCount(), 24);
  EXPECT_EQ(Top(K::kStock).GetWidth(), 88);
  game.NewGame();
  EXPECT_FALSE(table.CanUndo());
  EXPECT_FALSE(table.CanRedo());
}

}  // namespace
