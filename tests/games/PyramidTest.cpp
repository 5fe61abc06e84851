/*
 * Tests the Pyramid game on the shared table fixture. Positions are laid row by row into the
 * pyramid cells, the stock and the waste, then played by clicks and double-clicks through the
 * table's event path. Cells, the removed pile, counters and host records are checked afterwards.
 * Two free cards whose values add up to 13 are removed together, and a king goes by itself. The
 * stock's face-up top card pairs like a free card, and clicking an empty stock turns the waste
 * back. The last test compares the table's seeded deal with the rules model's deal.
 */
#include "Pyramid.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PileRules.h"
#include "Position.h"
#include "PyramidRules.h"

namespace {

using P = Pyramid;

class PyramidGame : public position::GameFixture<Pyramid> {
 protected:
  // Lays the pyramid from its rows (apex first; "-" leaves a cell empty), the stock and the
  // waste, with no card removed and none selected.
  void LayPyramid(const std::vector<std::string>& rows, const char* stock = "",
                  const char* waste = "") {
    // Pointers into tokens_ are taken only after every push_back, because growing the vector may
    // move its strings and leave earlier c_str pointers dangling. That is why places holds token
    // indices, not pointers.
    tokens_.clear();
    std::vector<std::pair<int, size_t>> places;
    for (size_t r = 0; r < rows.size(); ++r) {
      std::istringstream in(rows[r]);
      std::string token;
      // k counts every token, including "-", because continue still runs ++k. So a card keeps its
      // place in the row: in "- - - 5H" the 5H goes to kRowStart[r] + 3.
      for (int k = 0; in >> token; ++k) {
        if (token == "-") continue;
        tokens_.push_back(token);
        places.emplace_back(P::kRowStart[r] + k, tokens_.size() - 1);
      }
    }
    std::vector<position::Pile> piles;
    for (const auto& [cell, t] : places) piles.push_back({cell, tokens_[t].c_str()});
    piles.push_back({P::kStock, stock});
    piles.push_back({P::kWaste, waste});
    Lay(piles);
    // The values 0, -1, -1 give the state named above: no card removed and none selected.
    game.RestoreCounters(std::vector<int32_t>{0, -1, -1});
    host.beeps = 0;
    host.statuses.clear();
  }
  void ClickCard(int cell) { position::ClickOn(table, Top(cell)); }
  bool Selected(int cell) { return Top(cell).HasFlags(wfSelected); }
  // Counts the selected flag on every card of every cell, not only on the tops, so a flag left
  // anywhere shows up in the count.
  int SelectedCount() {
    int n = 0;
    for (int c = 0; c < P::kCellCount; ++c)
      for (const CardWrapper* w : Cell(c).GetCards()) n += w->HasFlags(wfSelected) ? 1 : 0;
    return n;
  }

 private:
  std::vector<std::string> tokens_;
};

TEST_F(PyramidGame, DealBuildsThePyramidAndTheStock) {
  std::set<const Card*> seen;
  // One card in each pyramid cell plus 24 stock cards make 52 distinct cards. Only index 23, the
  // stock's top, is face up.
  for (int i = P::kFirstPyramid; i <= P::kLastPyramid; ++i) {
    ASSERT_EQ(Cell(i).GetCount(), 1) << i;
    EXPECT_TRUE(Top(i).GetFrontUp());
    seen.insert(Top(i).GetCard());
  }
  ASSERT_EQ(Cell(P::kStock).GetCount(), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(At(P::kStock, i).GetFrontUp(), i == 23) << "only the stock's top card is face up";
    seen.insert(At(P::kStock, i).GetCard());
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(Cell(P::kWaste).GetCount(), 0);
  EXPECT_EQ(Cell(P::kRemoved).GetCount(), 0);
  EXPECT_EQ(host.LastStatus(), "Cards removed: 0");
  EXPECT_EQ(game.GetSelected(), nullptr);
}

TEST_F(PyramidGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, width, height;
  };
  // At 68x100 the row step is 100/3+4 = 37 (integer division), so the bottom row's top is 5+6*37 =
  // 227 and the height is 227+100+5 = 332. Rows overlap because the step is smaller than the card
  // height.
  const Case cases[] = {{68, 100, 530, 332},  {88, 130, 670, 422},  {101, 150, 761, 484},
                        {114, 169, 852, 539}, {128, 189, 950, 601}, {141, 208, 1041, 656},
                        {154, 228, 1132, 718}, {176, 260, 1286, 810}};
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    EXPECT_EQ(table.GetWidth(), k.width) << k.cw;
    EXPECT_EQ(table.GetHeight(), k.height) << k.cw;
    const int step = k.cw + 6;
    const int rowStep = k.ch / 3 + 4;
    // Rows are centred under the apex at 6+3*74 = 228. Row 1 starts at 6+2*74+34 = 188, row 2 at
    // 6+2*74 = 154, and the bottom row at 6.
    EXPECT_EQ(Cell(0).GetLeft(), 6 + 3 * step) << "the apex in the fourth position";
    EXPECT_EQ(Cell(0).GetTop(), 5);
    EXPECT_EQ(Cell(1).GetLeft(), 6 + 2 * step + k.cw / 2) << "odd rows shift by half a card";
    EXPECT_EQ(Cell(2).GetLeft(), 6 + 3 * step + k.cw / 2);
    EXPECT_EQ(Cell(2).GetTop(), 5 + rowStep);
    EXPECT_EQ(Cell(3).GetLeft(), 6 + 2 * step);
    EXPECT_EQ(Cell(15).GetLeft(), 6 + k.cw / 2);
    EXPECT_EQ(Cell(21).GetLeft(), 6);
    EXPECT_EQ(Cell(27).GetLeft(), 6 + 6 * step);
    EXPECT_EQ(Cell(27).GetTop(), 5 + 6 * rowStep);
    // The stock sits in the top-left corner. The waste sits at the top of the right-hand column,
    // at 6*cw+42.
    EXPECT_EQ(Cell(P::kStock).GetLeft(), 6);
    EXPECT_EQ(Cell(P::kStock).GetTop(), 5);
    EXPECT_EQ(Cell(P::kWaste).GetLeft(), 6 * k.cw + 42);
    EXPECT_EQ(Cell(P::kWaste).GetTop(), 5);
  }
  for (int c = 0; c < P::kCellCount; ++c) {
    // Pyramid cells draw only their cards, the removed pile is hidden, and the stock and waste are
    // framed.
    const uint8_t style = c <= P::kLastPyramid ? TableCell::kStyleCardsOnly
                          : c == P::kRemoved   ? TableCell::kStyleHidden
                                               : TableCell::kStyleFramed;
    EXPECT_EQ(Cell(c).GetStyle(), style) << c;
    EXPECT_FALSE(Cell(c).IsFanned()) << c;
  }
}

TEST_F(PyramidGame, TwoFreeCardsAddingUpToThirteenAreRemoved) {
  struct Case {
    const char* first;
    const char* second;
    bool removed;
  };
  // Values count A=1 up to Q=12 and K=13. QH+AS and 7S+6D make 13; 7S+7D, 8H+6D and QH+2C make 14;
  // 6D+KC makes 19.
  const Case cases[] = {
      {"QH", "AS", true},  {"JD", "2C", true},  {"10S", "3H", true}, {"9C", "4D", true},
      {"8H", "5H", true},  {"7S", "6D", true},  {"AS", "QH", true},  {"7S", "7D", false},
      {"8H", "6D", false}, {"QH", "2C", false}, {"6D", "KC", false},
  };
  for (const Case& k : cases) {
    // Only the two bottom corners, cells 21 and 27, hold cards, so both are free. The stock is
    // laid with its top 9H already face up.
    LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -",
                std::string(k.first) + " - - - - - " + k.second},
               "#2S 9H");
    ClickCard(21);
    ASSERT_TRUE(Selected(21)) << k.first;
    ClickCard(27);
    if (k.removed) {
      EXPECT_EQ(Cell(21).GetCount() + Cell(27).GetCount(), 0) << k.first << " " << k.second;
      EXPECT_EQ(Pile(P::kRemoved), std::string(k.first) + " " + k.second);
      EXPECT_EQ(game.GetCardsRemoved(), 2);
      EXPECT_EQ(game.GetSelected(), nullptr);
      EXPECT_EQ(SelectedCount(), 0);
      EXPECT_EQ(host.beeps, 0);
      EXPECT_EQ(host.LastStatus(), "Cards removed: 2");
    } else {
      EXPECT_EQ(host.beeps, 1) << k.first << " " << k.second;
      EXPECT_TRUE(Selected(21)) << "the first card stays selected";
      EXPECT_FALSE(Selected(27));
      EXPECT_EQ(game.GetCardsRemoved(), 0);
      EXPECT_EQ(host.LastStatus(), "Cards removed: 0");
    }
    // Pairing two pyramid cards leaves the stock alone, so its laid form must read back unchanged.
    EXPECT_EQ(Pile(P::kStock), "#2S 9H") << "the stock's top was face up already";
  }
}

TEST_F(PyramidGame, CoveredCardsBeepExceptKings) {
  // In the row below, cell 6 (5H) lies under cells 10 and 11, and cell 7 (KH) lies under 11 and
  // 12; all three are filled.
  LayPyramid({"-", "- -", "- - -", "5H KH - -", "AD 2D 3D - -", "- - - - - -",
              "- - - - - - -"},
             "#2S 8C");
  ClickCard(6);  // 5H under AD and 2D
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(SelectedCount(), 0);
  ClickCard(7);  // KH under 2D and 3D: removed by a single click
  EXPECT_EQ(Cell(7).GetCount(), 0);
  EXPECT_EQ(Pile(P::kRemoved), "KH");
  EXPECT_EQ(game.GetCardsRemoved(), 1);
  EXPECT_EQ(host.LastStatus(), "Cards removed: 1");
  // A covered second card beeps and keeps the first card selected.
  ClickCard(P::kStock);  // 8C
  // The stock's face-up top card can be selected like a free pyramid card.
  ASSERT_TRUE(Selected(P::kStock));
  ClickCard(6);  // 5H: adds up to 13 but is covered
  // 5+8 = 13, but a covered card can't pair. The beep leaves 8C selected and 5H in place.
  EXPECT_EQ(host.beeps, 2);
  EXPECT_TRUE(Selected(P::kStock));
  EXPECT_EQ(Cell(6).GetCount(), 1);
}

TEST_F(PyramidGame, ClickingTheSelectedCardAgainDeselectsItQuietly) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "4C - - - - - -"});
  ClickCard(21);
  ASSERT_TRUE(Selected(21));
  ClickCard(21);
  EXPECT_FALSE(Selected(21));
  EXPECT_EQ(game.GetSelected(), nullptr);
  EXPECT_EQ(host.beeps, 0);
  // Each click on a card writes the status once, even when it only toggles the selection, hence
  // two identical entries.
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"Cards removed: 0", "Cards removed: 0"}));
}

TEST_F(PyramidGame, StockAndWasteTopsPairAndTheNextStockCardTurnsUp) {
  struct Case {
    const char* name;
    const char* bottomLeft;  // the card in cell 21, or "-"
    const char* waste;
    int first;
    int second;
    const char* stockAfter;
    const char* wasteAfter;
  };
  // The stock is laid as "#9H #2S 8D", with 8D face up on top. Each case pairs a 5 with 8D or 8S.
  // When the stock's top goes, the next stock card, 2S, turns face up. The waste case takes 5C and
  // 8S and leaves the stock as laid.
  const Case cases[] = {
      {"stock top with a pyramid card", "5D", "10C", P::kStock, 21, "#9H 2S", "10C"},
      {"pyramid card with the stock top", "5D", "10C", 21, P::kStock, "#9H 2S", "10C"},
      {"stock top with the waste top", "-", "5C", P::kStock, P::kWaste, "#9H 2S", ""},
      {"waste top with a pyramid card", "8S", "5C", P::kWaste, 21, "#9H #2S 8D", ""},
  };
  for (const Case& k : cases) {
    LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -",
                std::string(k.bottomLeft) + " - - - - - -"},
               "#9H #2S 8D", k.waste);
    ClickCard(k.first);
    ClickCard(k.second);
    EXPECT_EQ(host.beeps, 0) << k.name;
    EXPECT_EQ(game.GetCardsRemoved(), 2) << k.name;
    EXPECT_EQ(Pile(P::kStock), k.stockAfter) << k.name;
    EXPECT_EQ(Pile(P::kWaste), k.wasteAfter) << k.name;
  }
}

TEST_F(PyramidGame, KingsOnTheStockOrWasteGoByThemselves) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "- - - - - - -"},
             "#4H KS", "KD");
  // The face-up KS leaves on one click, and the 4H beneath it turns face up. The waste's KD below
  // also goes on one click.
  ClickCard(P::kStock);
  EXPECT_EQ(Pile(P::kStock), "4H") << "the next stock card turned up";
  ClickCard(P::kWaste);
  EXPECT_EQ(Pile(P::kWaste), "");
  EXPECT_EQ(Pile(P::kRemoved), "KS KD");
  EXPECT_EQ(game.GetCardsRemoved(), 2);
}

TEST_F(PyramidGame, DoubleClickOnTheStockDrawsACardAndLeavesNothingSelected) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "4C - - - - - -"},
             "#AH #2H 3H", "JD");
  // Moves the stock's top 3H onto the waste and turns the 2H beneath it face up.
  position::DoubleClickOn(table, Top(P::kStock));
  EXPECT_EQ(Pile(P::kStock), "#AH 2H");
  EXPECT_EQ(Pile(P::kWaste), "JD 3H");
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(game.GetSelected(), nullptr);

  // With a pyramid card selected, drawing ends that selection too, frame and all.
  ClickCard(21);
  ASSERT_TRUE(Selected(21));
  host.beeps = 0;
  position::DoubleClickOn(table, Top(P::kStock));  // the first click tries 4C + 2H and beeps
  EXPECT_EQ(host.beeps, 1);
  // With 2H drawn, AH is the last stock card and is turned face up.
  EXPECT_EQ(Pile(P::kStock), "AH");
  EXPECT_EQ(Pile(P::kWaste), "JD 3H 2H");
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(game.GetSelected(), nullptr);
  EXPECT_EQ(game.GetCardsRemoved(), 0);

  // Only the stock reacts to a double-click.
  position::DoubleClickOn(table, Top(P::kWaste));
  // A double-click on the waste draws nothing.
  EXPECT_EQ(Pile(P::kWaste), "JD 3H 2H");
}

TEST_F(PyramidGame, TheEmptyStockTurnsTheWasteBack) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "- - - - - - -"}, "",
             "AC 2C 3C");
  // The stock is empty, so its frame is clicked. The waste "AC 2C 3C" is turned over, reversing
  // its order: AC, the first card drawn, is back on top and face up, and the others are face down.
  // No status is written.
  position::ClickCell(table, P::kStock);
  EXPECT_EQ(Pile(P::kStock), "#3C #2C AC") << "the first card to the waste is on top again";
  EXPECT_EQ(Pile(P::kWaste), "");
  EXPECT_TRUE(host.statuses.empty());
  // Stock and waste both empty: nothing.
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "- - - - - - -"});
  // With both piles empty the click changes nothing and doesn't beep.
  position::ClickCell(table, P::kStock);
  EXPECT_EQ(Pile(P::kStock), "");
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(PyramidGame, ARecycledWasteCardDoesNotStaySelected) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "- - - - - - 10D"},
             "", "AC 2C 3C");
  ClickCard(P::kWaste);
  ASSERT_TRUE(Selected(P::kWaste));
  // Turning the waste back moves the selected 3C into the stock, and the selection is dropped with
  // it.
  position::ClickCell(table, P::kStock);
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(game.GetSelected(), nullptr);
  // The 3C is now the bottom card of the stock; the 10D cannot take it.
  ClickCard(27);
  // With nothing selected, the click only selects the 10D. A 10 and a 3 would add to 13, but 3C is
  // not the stock's top.
  EXPECT_TRUE(Selected(27));
  EXPECT_EQ(Pile(P::kStock), "#3C #2C AC");
}

TEST_F(PyramidGame, WholeGameToTheFiftySecondCard) {
  const int playedBefore = game.GetPlayed();
  const int wonBefore = game.GetWon();
  // Every low card pairs with the stock's top card when its turn comes, from the bottom right
  // of the pyramid to the apex; the four kings go by themselves.
  LayPyramid({"KS", "6S 5S", "4S 3S 2S", "AS 6H 5H KH", "4H 3H 2H AH 6D", "5D 4D 3D 2D AD KD",
              "6C 5C 4C 3C 2C AC KC"},
             "#7S #8S #9S #10S #JS #QS #7H #8H #9H #10H #JH #QH #7D #8D #9D #10D #JD #QD #7C #8C "
             "#9C #10C #JC QC");
  // Cells are emptied from 27 down to 0, so the lower-row cards covering each cell are already
  // gone when its turn comes. The stock is written bottom first, so QC is its face-up top and each
  // pair turns up the next card. Cell 26's AC pairs with QC, cell 25's 2C with JC, and so on down
  // the stock.
  for (int cell = P::kLastPyramid; cell >= P::kFirstPyramid; --cell) {
    EXPECT_TRUE(host.questions.empty()) << "no win before the last card";
    // A king goes on one click. Any other card is paired with the stock's current top, which is
    // clicked first.
    if (Top(cell).GetCard()->GetValue() == kKing) {
      ClickCard(cell);
    } else {
      ClickCard(P::kStock);
      ClickCard(cell);
    }
    ASSERT_EQ(Cell(cell).GetCount(), 0) << cell;
  }
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(Cell(P::kStock).GetCount(), 0);
  EXPECT_EQ(Cell(P::kRemoved).GetCount(), 52);
  EXPECT_EQ(game.GetCardsRemoved(), 52);
  // The win question appears exactly once, only after the 52nd card, and both won and played rise
  // by one.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  EXPECT_EQ(game.GetPlayed(), playedBefore + 1);
}

TEST_F(PyramidGame, CountersRoundTripWithTheSelection) {
  LayPyramid({"-", "- -", "- - -", "- - - -", "- - - - -", "- - - - - -", "4C - - - - - 9D"});
  ClickCard(27);
  const std::vector<int32_t> selected = game.SaveCounters();
  ClickCard(21);
  ASSERT_EQ(game.GetCardsRemoved(), 2);
  // Put the cards back where they were, take that position, and restore the counters.
  Cell(27).AddCard(&At(P::kRemoved, 0));
  Cell(21).AddCard(&At(P::kRemoved, 0));
  game.TakePositionFromTable();
  Cell(27).GetWrapper(0)->AddFlags(wfSelected);
  game.RestoreCounters(selected);
  EXPECT_EQ(game.GetCardsRemoved(), 0);
  EXPECT_EQ(game.GetSelected(), &Top(27));
  table.Paint();
  // Clicking cell 21 removes the pair a second time, so the restored selection takes part in play
  // and not only in GetSelected.
  ClickCard(21);
  EXPECT_EQ(game.GetCardsRemoved(), 2);
}

// The rules model deals the same cards into the same places as the table for the same seed.
TEST(PyramidDeal, TheModelDealsWhatTheTableDeals) {
  const model::PyramidRules rules;
  for (const uint32_t seed : {1u, 42u, 20261212u}) {
    const std::vector<int> table =
        position::SeededDealFaces<Pyramid>(std::to_string(seed).c_str(), 0, Pyramid::kCellCount - 1);
    const model::Position dealt = rules.Deal(seed);
    std::vector<int> faces;
    for (int pile = 0; pile < dealt.PileCount(); ++pile)
      for (const model::CardId card : dealt.Pile(pile)) faces.push_back(card.FaceIndex());
    EXPECT_EQ(faces, table) << seed;
  }
}

}  // namespace
