/*
 * Tests the Monte Carlo pairing game on a real table fixture. Cards are laid into the grid cells
 * and the stock, then clicked through the table's event path as a player would. The cells, the
 * removed pile, the counters and the host's beeps, statuses and questions are checked afterwards.
 * Each test starts from the fixture's own deal, and most overwrite it with LayGrid, which zeroes
 * the counters and clears the host's records so only the test's own clicks count. The last test
 * compares the table's seeded deal with the rules model's deal, card for card.
 */
#include "MonteCarlo.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonteCarloRules.h"
#include "Position.h"

namespace {

using M = MonteCarlo;

// The 52 cards in an order where each two neighbours (0 and 1, 2 and 3, ...) are of one value.
std::vector<std::string> PairedOrder() {
  // Ranks run in the outer loop and suits in the inner one, so indices 0-3 are the four aces, 4-7
  // the twos, and so on. Any index 2k and 2k+1 therefore share a value, e.g. 0 is "AC" and 1 is
  // "AD".
  static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  std::vector<std::string> cards;
  for (const char* rank : kRanks)
    for (const char* suit : {"C", "D", "H", "S"}) cards.push_back(std::string(rank) + suit);
  return cards;
}

class MonteCarloGame : public position::GameFixture<MonteCarlo> {
 protected:
  // Lays the piles with no pair removed and nothing selected.
  void LayPosition(const std::vector<position::Pile>& piles) {
    Lay(piles);
    // Restoring all three counters to zero gives the state named above, no pair removed and
    // nothing selected, whatever the fixture's deal left behind.
    game.RestoreCounters(std::vector<int32_t>{0, 0, 0});
    // Cleared after Lay, so that beeps and statuses from the deal and from the laying itself don't
    // reach the test's expectations.
    host.beeps = 0;
    host.statuses.clear();
  }
  // Lays one card in each listed grid cell (names[i] into cells[i]) and `stock` on the stock.
  void LayGrid(const std::vector<int>& cells, const std::vector<std::string>& names,
               const char* stock = "") {
    // Pile keeps only a raw pointer to its text, so the names are copied into a member before any
    // c_str pointer is taken. The member outlives the Lay call below.
    storage_ = names;
    std::vector<position::Pile> piles;
    for (size_t i = 0; i < cells.size(); ++i) piles.push_back({cells[i], storage_[i].c_str()});
    piles.push_back({M::kStock, stock});
    LayPosition(piles);
  }
  // Clicks the grip point of the cell's top card. The cell must hold a card, because Top
  // dereferences its top wrapper.
  void ClickCard(int cell) { position::ClickOn(table, Top(cell)); }
  bool Selected(int cell) { return Top(cell).HasFlags(wfSelected); }

 private:
  std::vector<std::string> storage_;
};

// A fresh deal puts one face-up card in each grid cell and the rest face down in the stock.
// Collecting the Card pointers in a set shows that all 52 are distinct.
TEST_F(MonteCarloGame, DealFillsTheGridAndTheStock) {
  std::set<const Card*> seen;
  for (int i = M::kFirstGrid; i <= M::kLastGrid; ++i) {
    ASSERT_EQ(Cell(i).GetCount(), 1) << i;
    EXPECT_TRUE(Top(i).GetFrontUp());
    seen.insert(Top(i).GetCard());
  }
  ASSERT_EQ(Cell(M::kStock).GetCount(), 27);
  for (const CardWrapper* w : Cell(M::kStock).GetCards()) {
    EXPECT_FALSE(w->GetFrontUp());
    seen.insert(w->GetCard());
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(Cell(M::kRemoved).GetCount(), 0);
  EXPECT_EQ(host.LastStatus(), "Pairs removed: 0");
  EXPECT_EQ(game.GetPairsRemoved(), 0);
  EXPECT_FALSE(game.IsSelectionActive());
}

TEST_F(MonteCarloGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, width, height;
  };
  // Card width and height with the expected table size. In every case the width is the stock's
  // left plus the card width plus 12: at 68x100 that is 6*68+42 = 450, and 450+68+12 = 530.
  const Case cases[] = {{68, 100, 530, 530},   {88, 130, 670, 680},   {101, 150, 761, 780},
                        {114, 169, 852, 875},  {128, 189, 950, 975},  {141, 208, 1041, 1070},
                        {154, 228, 1132, 1170}, {176, 260, 1286, 1330}};
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    EXPECT_EQ(table.GetWidth(), k.width) << k.cw;
    EXPECT_EQ(table.GetHeight(), k.height) << k.cw;
    for (int i = M::kFirstGrid; i <= M::kLastGrid; ++i) {
      // Five columns step by card width plus 6, and rows step by card height plus 4. At 68x100,
      // cell 7 (row 1, column 2) sits at left 6+2*74 = 154 and top 5+104 = 109.
      EXPECT_EQ(Cell(i).GetLeft(), 6 + (i % 5) * (k.cw + 6)) << i;
      EXPECT_EQ(Cell(i).GetTop(), 5 + (i / 5) * (k.ch + 4)) << i;
      EXPECT_FALSE(Cell(i).IsFanned());
    }
    EXPECT_EQ(Cell(M::kStock).GetLeft(), 6 * k.cw + 42);
    // The stock sits at the bottom of the right-hand column and the removed pile at its top. At
    // 68x100 the stock's top is 530-100-5 = 425.
    EXPECT_EQ(Cell(M::kStock).GetTop(), k.height - k.ch - 5);
    EXPECT_EQ(Cell(M::kRemoved).GetLeft(), 6 * k.cw + 42);
    EXPECT_EQ(Cell(M::kRemoved).GetTop(), 5);
  }
  for (int c = 0; c < M::kCellCount; ++c) EXPECT_EQ(Cell(c).GetStyle(), TableCell::kStyleFramed);
}

TEST_F(MonteCarloGame, PairsOfOneValueThatTouchAreRemoved) {
  struct Case {
    const char* name;
    int first;
    int second;
    const char* firstCard;
    const char* secondCard;
    bool removed;
  };
  // Touching means neighbouring across a side or a corner in the 5-wide grid. Cells 4 and 5 have
  // consecutive numbers but sit at the end of row 0 and the start of row 1, so they don't touch.
  const Case cases[] = {
      {"side by side", 7, 8, "5H", "5S", true},
      {"across a corner", 0, 6, "QD", "QC", true},
      {"one row down", 13, 18, "AD", "AC", true},
      {"end of a row and start of the next", 4, 5, "9H", "9C", false},
      {"two apart", 10, 12, "9H", "9C", false},
      {"touching but another value", 1, 2, "9H", "8H", false},
  };
  for (const Case& k : cases) {
    LayGrid({k.first, k.second}, {k.firstCard, k.secondCard});
    ClickCard(k.first);
    ASSERT_TRUE(Selected(k.first)) << k.name;
    ClickCard(k.second);
    // A taken pair leaves both its cells empty; this click doesn't close the gap.
    if (k.removed) {
      EXPECT_EQ(Cell(k.first).GetCount(), 0) << k.name;
      EXPECT_EQ(Cell(k.second).GetCount(), 0) << k.name;
      EXPECT_EQ(Pile(M::kRemoved), std::string(k.firstCard) + " " + k.secondCard) << k.name;
      EXPECT_EQ(game.GetPairsRemoved(), 1) << k.name;
      EXPECT_FALSE(game.IsSelectionActive()) << k.name;
      for (const CardWrapper* w : Cell(M::kRemoved).GetCards())
        EXPECT_FALSE(w->HasFlags(wfSelected)) << k.name;
      EXPECT_EQ(host.beeps, 0) << k.name;
      EXPECT_EQ(host.LastStatus(), "Pairs removed: 1") << k.name;
    } else {
      // A refused second click beeps once, writes a status with the unchanged count, and keeps the
      // first cell as the selection.
      EXPECT_EQ(host.beeps, 1) << k.name;
      EXPECT_TRUE(Selected(k.first)) << k.name << ": the first card stays selected";
      EXPECT_FALSE(Selected(k.second)) << k.name << ": the second card is not selected";
      EXPECT_EQ(game.GetSelectedCell(), k.first) << k.name;
      EXPECT_EQ(host.LastStatus(), "Pairs removed: 0") << k.name;
    }
  }
}

TEST_F(MonteCarloGame, ClickingTheSelectedCardAgainDeselectsItQuietly) {
  LayGrid({3, 4}, {"7H", "7S"});
  ClickCard(3);
  EXPECT_TRUE(game.IsSelectionActive());
  ClickCard(3);
  EXPECT_FALSE(Selected(3));
  EXPECT_FALSE(game.IsSelectionActive());
  EXPECT_EQ(host.beeps, 0);
  // Each click on a card writes the status once, even when it only toggles the selection, hence
  // two identical entries.
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"Pairs removed: 0", "Pairs removed: 0"}));
  // The removed pile and empty grid cells ignore clicks.
  position::ClickCell(table, 12);
  position::ClickCell(table, M::kRemoved);
  EXPECT_FALSE(game.IsSelectionActive());
  // Still two entries: clicks on an empty grid cell and on the removed pile write no status.
  EXPECT_EQ(host.statuses.size(), 2u);
}

// Cells 3 and 7 are left empty among 23 cards. A stock click slides the cards, in cell order, into
// cells 0-22. It then deals the stock's top KD into cell 23 and the next card, KH, into cell 24,
// both face up, leaving KS face down.
TEST_F(MonteCarloGame, StockClickClosesTheGapsAndRefills) {
  const std::vector<std::string> order = PairedOrder();
  std::vector<int> cells;
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) {
    if (i == 3 || i == 7) continue;
    cells.push_back(i);
    names.push_back(order[size_t(i)]);
  }
  LayGrid(cells, names, "#KS #KH #KD");
  position::ClickOn(table, Top(M::kStock));
  // names[i] is the i-th card laid, so after the gaps close it must be in cell i.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(Pile(i), names[size_t(i)]) << "cell " << i;
  EXPECT_EQ(Pile(23), "KD");
  EXPECT_EQ(Pile(24), "KH");
  EXPECT_EQ(Pile(M::kStock), "#KS");
  EXPECT_TRUE(host.statuses.empty()) << "the stock writes no status";

  // No gaps: nothing changes.
  position::ClickOn(table, Top(M::kStock));
  EXPECT_EQ(Pile(24), "KH");
  EXPECT_EQ(Pile(M::kStock), "#KS");
}

// The four cards at 0, 2, 4 and 6 close up into 0-3. The single stock card fills cell 4, and cells
// 5-24 stay empty because the stock has run out.
TEST_F(MonteCarloGame, AnEmptyStockLeavesTheLastCellsEmpty) {
  LayGrid({0, 2, 4, 6}, {"AC", "2C", "3C", "4C"}, "#KS");
  position::ClickOn(table, Top(M::kStock));
  EXPECT_EQ(Pile(0), "AC");
  EXPECT_EQ(Pile(1), "2C");
  EXPECT_EQ(Pile(2), "3C");
  EXPECT_EQ(Pile(3), "4C");
  EXPECT_EQ(Pile(4), "KS");
  for (int i = 5; i < 25; ++i) EXPECT_EQ(Cell(i).GetCount(), 0) << i;
  position::ClickCell(table, M::kStock);  // the empty stock
  // The empty stock has no top card to click, so ClickCell clicks inside its frame, and nothing
  // moves.
  EXPECT_EQ(Pile(4), "KS");
  EXPECT_EQ(Cell(5).GetCount(), 0);
}

TEST_F(MonteCarloGame, TheSelectionFollowsItsCardWhenTheStockCloses) {
  // The selected 9H moves from cell 11 to cell 10 as the gap at cell 3 closes; the pair with
  // the 9C (moved from cell 6 to cell 5) is then taken at the new cells.
  LayGrid({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 14},
          {"AC", "2C", "3C", "4C", "5C", "9C", "6C", "7C", "8C", "10C", "9H", "JC"}, "#KS #KH");
  ClickCard(11);
  position::ClickOn(table, Top(M::kStock));
  EXPECT_TRUE(game.IsSelectionActive());
  // The selection is held as a cell number and moves with its card. 9H had one gap before it (cell
  // 3), so it goes from cell 11 to cell 10.
  EXPECT_EQ(game.GetSelectedCell(), 10);
  EXPECT_EQ(Pile(10), "9H");
  EXPECT_TRUE(Selected(10));
  // 9C went from cell 6 to cell 5. Cells 5 and 10 are in column 0 of rows 1 and 2, so they touch
  // vertically.
  EXPECT_EQ(Pile(5), "9C");
  ClickCard(5);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(game.GetPairsRemoved(), 1);
  // A pair goes to the removed pile in the order of its places, whichever was clicked first.
  EXPECT_EQ(Pile(M::kRemoved), "9C 9H");
}

TEST_F(MonteCarloGame, TheSelectionSurvivesAStockClickThatMovesNothing) {
  // Cells 0 and 1 are already packed and the stock is empty, so the stock click moves nothing and
  // must leave the selection on cell 0.
  LayGrid({0, 1}, {"4D", "4S"});
  ClickCard(0);
  position::ClickCell(table, M::kStock);
  EXPECT_TRUE(Selected(0));
  EXPECT_EQ(game.GetSelectedCell(), 0);
  ClickCard(1);
  EXPECT_EQ(game.GetPairsRemoved(), 1);
}

TEST_F(MonteCarloGame, WholeGameOfTwentySixPairs) {
  const int playedBefore = game.GetPlayed();
  const int wonBefore = game.GetWon();
  // The grid holds cards 0-24 of PairedOrder. The stock holds the rest, written bottom first from
  // 51 down, so card 25 is its top. Each round takes the pair in cells 0 and 1, then clicks the
  // stock: every card moves down two cells and the last two cells get the next stock cards. For
  // example, after round 0, cell 0 holds card 2 and cell 23 holds card 25.
  const std::vector<std::string> order = PairedOrder();
  std::vector<int> cells;
  std::vector<std::string> grid;
  for (int i = 0; i < 25; ++i) {
    cells.push_back(i);
    grid.push_back(order[size_t(i)]);
  }
  std::string stock;
  for (int i = 51; i >= 25; --i) stock += "#" + order[size_t(i)] + " ";
  LayGrid(cells, grid, stock.c_str());
  for (int pair = 0; pair < M::kPairsToWin; ++pair) {
    EXPECT_TRUE(host.questions.empty()) << "no win before the last pair";
    ASSERT_EQ(Pile(0), order[size_t(2 * pair)]) << pair;
    ASSERT_EQ(Pile(1), order[size_t(2 * pair + 1)]) << pair;
    ClickCard(0);
    ClickCard(1);
    EXPECT_EQ(game.GetPairsRemoved(), pair + 1);
    // Once the stock is empty it has no top card, so its frame is clicked instead. The gap still
    // has to close to bring the next pair into cells 0 and 1.
    if (Cell(M::kStock).GetCount() > 0)
      position::ClickOn(table, Top(M::kStock));
    else
      position::ClickCell(table, M::kStock);
  }
  // The win is reported exactly once, as a host question after the last pair, and both won and
  // played grow by one.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(Cell(M::kRemoved).GetCount(), 52);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  EXPECT_EQ(game.GetPlayed(), playedBefore + 1);
}

TEST_F(MonteCarloGame, CountersRoundTrip) {
  LayGrid({0, 1}, {"4D", "4S"});
  ClickCard(0);
  // Saved while cell 0 is selected. Restoring brings back both the zero count and that selection;
  // only the counters are compared, not the cards.
  const std::vector<int32_t> selected = game.SaveCounters();
  ClickCard(1);
  ASSERT_EQ(game.GetPairsRemoved(), 1);
  game.RestoreCounters(selected);
  EXPECT_EQ(game.GetPairsRemoved(), 0);
  EXPECT_TRUE(game.IsSelectionActive());
  EXPECT_EQ(game.GetSelectedCell(), 0);
}

// The rules model deals the same cards into the same places as the table for the same seed.
TEST(MonteCarloDeal, TheModelDealsWhatTheTableDeals) {
  const model::MonteCarloRules rules;
  for (const uint32_t seed : {1u, 42u, 20261212u}) {
    // SeededDealFaces sets ZEL_SEED to the decimal seed while the deck and table are built. It
    // then deals and lists the face index of every card in cells 0 to kCellCount-1, bottom first.
    // The model's piles are flattened the same way, so equal vectors mean the same cards in the
    // same places, in the same order.
    const std::vector<int> table =
        position::SeededDealFaces<MonteCarlo>(std::to_string(seed).c_str(), 0, MonteCarlo::kCellCount - 1);
    const model::Position dealt = rules.Deal(seed);
    std::vector<int> faces;
    for (int pile = 0; pile < dealt.PileCount(); ++pile)
      for (const model::CardId card : dealt.Pile(pile)) faces.push_back(card.FaceIndex());
    EXPECT_EQ(faces, table) << seed;
  }
}

}  // namespace
