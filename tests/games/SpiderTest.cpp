/*
 * Checks Spider on a real table: the suits and copies each level deals, the level dialog, the
 * layout at each card size, the stock and when it refuses, which presses lift cards, which drops
 * are taken, the removal of finished runs to the discard pile, the win and undo. Most tests lay a
 * position with LayPosition, act through mouse gestures from the position helpers, and then check
 * pile strings, counters and what the recording host saw: beeps, status texts and questions. The
 * last three tests compare the table with the model: the same deal for a seed and level, and the
 * same positions through random playouts.
 */
#include "Spider.h"

#include <map>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "LevelStorage.h"
#include "PileRules.h"
#include "Position.h"
#include "SpiderRules.h"

namespace {

// Set up once, at static initialisation; the test that stores the level asserts it before it
// relies on the settings.
const bool kSettingsReady = testkit::UseTemporarySettings();

using S = Spider;

class SpiderGame : public position::GameFixture<Spider> {
 protected:
  // Beeps and statuses are cleared after laying, so each later assertion counts only what the
  // gesture under test produced.
  void LayPosition(std::initializer_list<position::Pile> piles) {
    Lay(piles);
    host.beeps = 0;
    host.statuses.clear();
  }
  // The cards of the discard pile that are drawn (no wfHidden), bottom first.
  std::vector<const CardWrapper*> ShownDiscards() {
    // Bottom first. A removed run leaves only its king unhidden, so the size of this list is the
    // number of runs removed, as the playout test checks after every move.
    std::vector<const CardWrapper*> shown;
    for (const CardWrapper* w : Cell(S::kDiscard).GetCards())
      if (!w->HasFlags(wfHidden)) shown.push_back(w);
    return shown;
  }
};

// IsDescending needs the lower card to be exactly one rank below the upper, of any suit;
// IsSameSuitDescending also needs the same suit. Ranks do not wrap: 2D over AD descends, but AD
// over KD does not.
TEST(PileRules, DescendingRegardlessOfSuitAndWithinOneSuit) {
  Deck deck;
  testkit::PaintTestDeck(deck, 68, 100);
  struct Case {
    const char* upper;
    const char* lower;
    bool descending;
    bool sameSuitDescending;
  };
  const Case cases[] = {
      {"7S", "6S", true, true},   {"7S", "6H", true, false}, {"7S", "6C", true, false},
      {"7S", "5S", false, false}, {"7S", "8S", false, false}, {"7S", "7S", false, false},
      {"2D", "AD", true, true},   {"AD", "KD", false, false}, {"KH", "QH", true, true},
  };
  for (const Case& k : cases) {
    const Card& upper = position::ParseCard(deck, k.upper);
    const Card& lower = position::ParseCard(deck, k.lower);
    EXPECT_EQ(IsDescending(upper, lower), k.descending) << k.upper << " " << k.lower;
    EXPECT_EQ(IsSameSuitDescending(upper, lower), k.sameSuitDescending) << k.upper << " " << k.lower;
  }
}

// Each level fills the same 104 cards: 1 suit × 13 × 8, 2 × 13 × 4, or 4 × 13 × 2. The ten columns
// get six cards each, with only the sixth face up, and the rest goes face down to the stock.
TEST_F(SpiderGame, EachLevelDealsItsSuitsInTheirCopies) {
  struct Case {
    int level;
    std::set<CardSuit> suits;
    int copies;
  };
  const Case cases[] = {
      {S::kOneSuit, {Spades}, 8},
      {S::kTwoSuits, {Hearts, Spades}, 4},
      {S::kFourSuits, {Clubs, Diamonds, Hearts, Spades}, 2},
  };
  for (const Case& k : cases) {
    host.levelAnswer = k.level;
    host.statuses.clear();
    game.NewGame();
    ASSERT_EQ(game.GetLevel(), k.level);
    // Keyed by the Card pointer: all copies of a face share one Card, so the map's size counts
    // distinct faces and each value counts their copies.
    std::map<const Card*, int> copies;
    for (int j = 0; j < S::kColumnCount; ++j) {
      ASSERT_EQ(Cell(j).GetCount(), 6) << j;
      for (int i = 0; i < 6; ++i) EXPECT_EQ(At(j, i).GetFrontUp(), i == 5) << j << " " << i;
      for (const CardWrapper* w : Cell(j).GetCards()) ++copies[w->GetCard()];
    }
    ASSERT_EQ(Cell(S::kStock).GetCount(), S::kStockCards);
    for (const CardWrapper* w : Cell(S::kStock).GetCards()) {
      EXPECT_FALSE(w->GetFrontUp());
      ++copies[w->GetCard()];
    }
    EXPECT_EQ(Cell(S::kDiscard).GetCount(), 0);
    EXPECT_EQ(copies.size(), k.suits.size() * 13) << "level " << k.level;
    for (const auto& [card, n] : copies) {
      EXPECT_TRUE(k.suits.count(card->GetSuit())) << "level " << k.level;
      EXPECT_EQ(n, k.copies) << "level " << k.level;
    }
    EXPECT_EQ(game.GetRunsRemoved(), 0);
    EXPECT_TRUE(host.statuses.empty()) << "the deal writes no status";
  }
}

// levelPresets records the preset handed to the dialog before each deal: 0 before the first deal,
// then 1, the two-suit level kept from it. An answer of -1 leaves that level in place.
TEST_F(SpiderGame, TheLevelIsAskedBeforeEveryDealAndAnUnknownOneDealsSpades) {
  host.levelPresets.clear();
  host.levelAnswer = S::kTwoSuits;
  game.NewGame();
  host.levelAnswer = -1;  // closed without OK: the preset stays
  game.NewGame();
  EXPECT_EQ(host.levelPresets, (std::vector<int>{0, 1}));
  EXPECT_EQ(game.GetLevel(), S::kTwoSuits);

  // The dialog is offered the out-of-range 7 unchanged, but the deal falls back to one suit, so
  // every card laid is a spade.
  game.SetLevel(7);  // a stored value outside 0 .. 2, kept by the dialog
  game.NewGame();
  EXPECT_EQ(host.levelPresets.back(), 7);
  EXPECT_EQ(game.GetLevel(), S::kOneSuit);
  for (int c = 0; c < S::kCellCount; ++c)
    for (const CardWrapper* w : Cell(c).GetCards()) EXPECT_EQ(w->GetCard()->GetSuit(), Spades);
}

// Every face is made a club, with values 1 to 13 in turn, so a one-suit deal finds no spade at
// all; it must still lay all kDeckCards cards rather than search for ever.
TEST_F(SpiderGame, ADeckWithoutTheLevelsSuitsStillDeals) {
  // A deck file may carry any suit byte; with no spade at all the deal must still end.
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->SetValue(uint8_t(1 + i % 13), Clubs);
  host.levelAnswer = S::kOneSuit;
  game.NewGame();
  int cards = 0;
  for (int c = 0; c < S::kCellCount; ++c) cards += Cell(c).GetCount();
  EXPECT_EQ(cards, S::kDeckCards);
}

// The level depends on the temporary settings that kSettingsReady sets up, so that is asserted
// first.
TEST_F(SpiderGame, LevelIsStoredBesideTheStatistics) {
  ASSERT_TRUE(kSettingsReady);
  EXPECT_EQ(game.GetStatsKey(), "Games/Spider");
  position::ExpectLevelKeptBesideStatistics(game, "2", 2, "hard", 2, 9, 4);
}

// Columns sit 6 pixels apart from x = 6. With cw = 68 the last column starts at 6 + 9 × 74 = 672,
// and the table is 752 wide and 5 × ch high. The fan steps dy and discardDx grow with the card
// size, from 10 and 13 up to 28 and 36.
TEST_F(SpiderGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, dy, discardDx;
  };
  const Case cases[] = {{68, 100, 10, 13},  {88, 130, 14, 18},  {101, 150, 16, 20},
                        {114, 169, 18, 23}, {128, 189, 20, 26}, {141, 208, 22, 28},
                        {154, 228, 24, 31}, {176, 260, 28, 36}};
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    EXPECT_EQ(table.GetWidth(), 10 * k.cw + 72) << k.cw;
    EXPECT_EQ(table.GetHeight(), 5 * k.ch) << k.cw;
    for (int j = 0; j < S::kColumnCount; ++j) {
      EXPECT_EQ(Cell(j).GetLeft(), 6 + j * (k.cw + 6));
      EXPECT_EQ(Cell(j).GetTop(), 5);
      EXPECT_EQ(Cell(j).GetDx(), 0);
      EXPECT_EQ(Cell(j).GetDy(), k.dy) << k.cw;
    }
    // The stock and the discard share a bottom row one card height plus 5 above the table's bottom
    // edge; with ch = 100 that is y = 395.
    const int bottom = 5 * k.ch - k.ch - 5;
    EXPECT_EQ(Cell(S::kStock).GetLeft(), 6);
    EXPECT_EQ(Cell(S::kStock).GetTop(), bottom);
    EXPECT_FALSE(Cell(S::kStock).IsFanned());
    EXPECT_EQ(Cell(S::kDiscard).GetLeft(), 3 * k.cw + 6);
    EXPECT_EQ(Cell(S::kDiscard).GetTop(), bottom);
    EXPECT_EQ(Cell(S::kDiscard).GetDx(), k.discardDx) << k.cw;
    EXPECT_EQ(Cell(S::kDiscard).GetDy(), 0);
  }
  for (int c = 0; c < S::kCellCount; ++c) {
    EXPECT_EQ(Cell(c).GetStyle(), TableCell::kStyleFramed);
    EXPECT_EQ(Cell(c).GetPlaceholder(), nullptr);
  }
}

// The stock holds 44 cards after the real deal. Each click deals from the left, one card per
// column, up to ten; the fifth round has only four, so only columns 0 to 3 grow.
TEST_F(SpiderGame, StockDealsOneCardOntoEveryColumn) {
  // Four full rounds of ten and a fifth of four, from the real deal.
  for (int round = 1; round <= 5; ++round) {
    const int before = Cell(S::kStock).GetCount();
    std::vector<int> counts;
    for (int j = 0; j < S::kColumnCount; ++j) counts.push_back(Cell(j).GetCount());
    position::ClickOn(table, Top(S::kStock));
    const int dealt = before - Cell(S::kStock).GetCount();
    EXPECT_EQ(dealt, round < 5 ? 10 : 4) << "round " << round;
    for (int j = 0; j < S::kColumnCount; ++j) {
      EXPECT_EQ(Cell(j).GetCount(), counts[size_t(j)] + (j < dealt ? 1 : 0)) << round << " " << j;
      EXPECT_TRUE(Top(j).GetFrontUp());
    }
  }
  EXPECT_EQ(Cell(S::kStock).GetCount(), 0);
  // The empty stock with every column filled: nothing happens, no beep.
  host.beeps = 0;
  position::ClickCell(table, S::kStock);
  EXPECT_EQ(host.beeps, 0);
}

// The stock refuses while any column is empty, unless the columns hold fewer than ten cards in all
// and so could never fill every column. Cards come off the stock top first, column 0 first: with
// stock #AS #2S #3S, column 0 gets 3S.
TEST_F(SpiderGame, StockRefusesWhileAColumnIsEmptyUnlessTooFewCardsRemain) {
  struct Case {
    const char* name;
    std::initializer_list<position::Pile> piles;
    bool deals;
    const char* firstColumnAfter;  // when the stock deals
  };
  const Case cases[] = {
      {"ten cards, one column empty",
       {{0, "4S 5S"}, {1, "6S"}, {2, "7S"}, {3, "8S"}, {4, "9S"}, {5, "10S"}, {6, "JS"},
        {7, "QS"}, {8, "KS"}, {S::kStock, "#AS #2S #3S"}},
       false, ""},
      {"nine cards in nine columns",
       {{0, "5S"}, {1, "6S"}, {2, "7S"}, {3, "8S"}, {4, "9S"}, {5, "10S"}, {6, "JS"},
        {7, "QS"}, {8, "KS"}, {S::kStock, "#AS #2S #3S"}},
       true, "5S 3S"},
      // Seven runs gone before the last deal: nine cards left, gathered into one column.
      {"nine cards in one column",
       {{4, "KH QH JH 10H 9H 8H 7H 6H 5H"}, {S::kStock, "#AH #2H #3H #4H"}},
       true, "4H"},
  };
  for (const Case& k : cases) {
    // Each case lays a fresh position, so the stock count is read after laying.
    LayPosition(k.piles);
    const int stockBefore = Cell(S::kStock).GetCount();
    position::ClickCell(table, S::kStock);
    if (k.deals) {
      EXPECT_EQ(Cell(S::kStock).GetCount(), 0) << k.name;
      EXPECT_EQ(Pile(0), k.firstColumnAfter) << k.name;
      EXPECT_EQ(host.beeps, 0) << k.name;
      EXPECT_EQ(host.LastStatus(), "") << k.name;
    } else {
      EXPECT_EQ(Cell(S::kStock).GetCount(), stockBefore) << k.name;
      EXPECT_EQ(Pile(9), "") << k.name;
      EXPECT_EQ(host.LastStatus(), "There must be a card in every column to add new cards!")
          << k.name;
      EXPECT_EQ(host.beeps, 1) << k.name;
    }
  }
}

// The top stock card AS lands on column 0 and completes KS to AS. That run goes to the discard
// during the same click and the 4S beneath it turns up, while the other nine columns each still
// get a 3H.
TEST_F(SpiderGame, ARunCompletedByTheStockIsRemovedAtOnce) {
  LayPosition({{0, "#4S KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"},
               {1, "9H"}, {2, "9H"}, {3, "9H"}, {4, "9H"}, {5, "9H"},
               {6, "9H"}, {7, "9H"}, {8, "9H"}, {9, "9H"},
               {S::kStock, "#3H #3H #3H #3H #3H #3H #3H #3H #3H #AS"}});
  position::ClickOn(table, Top(S::kStock));
  EXPECT_EQ(Pile(0), "4S") << "the run went and the card below turned up";
  EXPECT_EQ(Cell(S::kDiscard).GetCount(), 13);
  EXPECT_EQ(game.GetRunsRemoved(), 1);
  EXPECT_EQ(Pile(9), "9H 3H") << "the other columns were dealt as well";
}

// In "#2C 9D 8H 7S 6S 5S", a press on 7S lifts 7S 6S 5S as a one-suit descending run. A press on
// 8H lifts nothing because the 7S above it differs in suit. Face-down cards, the stock and the
// discard never lift.
TEST_F(SpiderGame, PressLiftsTheTopCardOrARunOfOneSuit) {
  struct Case {
    const char* name;
    const char* column;
    int cell;
    int index;
    std::vector<int> lifted;
  };
  const char* kColumn = "#2C 9D 8H 7S 6S 5S";
  const Case cases[] = {
      {"top card alone", kColumn, 0, 5, {5}},
      {"run of one suit", kColumn, 0, 3, {3, 4, 5}},
      {"under a card of another suit", kColumn, 0, 2, {}},
      {"face-down card under a run it would continue", "#6S 5S 4S", 0, 0, {}},
      {"one higher but of another suit", "8S 7H 6H", 0, 0, {}},
      {"same suit with a gap in value", "9S 7S 6S", 0, 0, {}},
      {"stock", kColumn, S::kStock, 0, {}},
      {"discard", kColumn, S::kDiscard, 0, {}},
  };
  for (const Case& k : cases) {
    LayPosition({{0, k.column}, {S::kStock, "#AH"}, {S::kDiscard, "KD"}});
    auto [x, y] = position::Grip(At(k.cell, k.index));
    table.MousePress(x, y, testkit::Button::Left);
    EXPECT_EQ(position::MovingIndices(Cell(k.cell)), k.lifted) << k.name;
    // The release and paint finish the press before the next case lays its position.
    table.MouseRelease(x, y, testkit::Button::Left);
    table.Paint();
  }
}

// A drop is taken when the dragged run's bottom card is one rank below the target's top card, in
// any suit, or when the target column is empty. A refused drop leaves both piles as they were, and
// an exposed face-down card in the source turns up ("#KH 6S" becomes "KH").
TEST_F(SpiderGame, DropsFollowTheRules) {
  struct Case {
    const char* name;
    std::initializer_list<position::Pile> piles;
    int fromCell;
    int fromIndex;
    int toCell;
    const char* sourceAfter;
    const char* targetAfter;
  };
  const Case cases[] = {
      {"one lower, same suit", {{0, "7S"}, {1, "#KH 6S"}}, 1, 1, 0, "KH", "7S 6S"},
      {"one lower, another suit", {{0, "7S"}, {1, "6D"}}, 1, 0, 0, "", "7S 6D"},
      {"two lower", {{0, "7S"}, {1, "5S"}}, 1, 0, 0, "5S", "7S"},
      {"one higher", {{0, "7S"}, {1, "8S"}}, 1, 0, 0, "8S", "7S"},
      {"any card on an empty column", {{1, "#2C QH"}}, 1, 1, 0, "2C", "QH"},
      {"a run on an empty column", {{1, "#2C 5H 4H 3H"}}, 1, 1, 0, "2C", "5H 4H 3H"},
      {"a run by its lowest card", {{0, "6C"}, {1, "#2C 5H 4H 3H"}}, 1, 1, 0, "2C", "6C 5H 4H 3H"},
      {"never onto the stock", {{1, "5H"}, {S::kStock, "#6S"}}, 1, 0, S::kStock, "5H", "#6S"},
      {"never onto the discard", {{1, "QH"}, {S::kDiscard, "KH"}}, 1, 0, S::kDiscard, "QH", "KH"},
  };
  for (const Case& k : cases) {
    LayPosition(k.piles);
    position::DragTo(table, At(k.fromCell, k.fromIndex), k.toCell);
    EXPECT_EQ(Pile(k.fromCell), k.sourceAfter) << k.name;
    EXPECT_EQ(Pile(k.toCell), k.targetAfter) << k.name;
    EXPECT_EQ(host.beeps, 0) << k.name << ": a drop never beeps";
    // Accepted or refused, no wrapper may stay flagged as moving after the drop.
    for (int c = 0; c < S::kCellCount; ++c)
      for (const CardWrapper* w : Cell(c).GetCards()) EXPECT_FALSE(w->IsMoving()) << k.name;
  }
}

// Dropping AH on the hearts completes a second run over the clubs already discarded. It goes ace
// first, so index 13 is AH and the king lies on top at index 25, giving 26 cards with just two
// kings shown.
TEST_F(SpiderGame, AFinishedRunGoesToTheDiscardPileAsOneKing) {
  LayPosition({{0, "#9D KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H"},
               {1, "#4C AH"},
               {S::kDiscard, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"}});
  // The discard pile of an earlier run: all but its king hidden, as the game leaves them.
  for (int i = 0; i < 12; ++i) At(S::kDiscard, i).AddFlags(wfHidden);
  position::DragTo(table, Top(1), 0);
  EXPECT_EQ(Pile(0), "9D") << "the card under the run turned up";
  EXPECT_EQ(Pile(1), "4C") << "the source's new top card turned up";
  EXPECT_EQ(game.GetRunsRemoved(), 1);
  ASSERT_EQ(Cell(S::kDiscard).GetCount(), 26);
  const std::vector<const CardWrapper*> shown = ShownDiscards();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]->GetCard()->GetValue(), kKing);
  EXPECT_EQ(shown[1]->GetCard()->GetSuit(), Hearts);
  EXPECT_EQ(&Top(S::kDiscard), shown[1]) << "the king lies on top of its run";
  EXPECT_EQ(At(S::kDiscard, 13).GetCard()->GetValue(), kAce) << "the ace went first";
  // The kings are fanned one step apart; the hidden cards take no place.
  const TableCell& discard = Cell(S::kDiscard);
  EXPECT_EQ(shown[0]->GetLeft(), discard.GetLeft());
  EXPECT_EQ(shown[1]->GetLeft(), discard.GetLeft() + discard.GetDx());
  EXPECT_FALSE(Cell(S::kDiscard).GetWrapper(20)->IsShown());
  EXPECT_TRUE(host.questions.empty());
}

// Eight spade runs from K to 2 wait for the eight aces held in columns 8 and 9; each drag of an
// ace removes one run. Only the eighth asks the congratulations question, leaves all 104 cards in
// the discard with eight kings shown, and adds one won and one played.
TEST_F(SpiderGame, WholeGameEndsWithTheEighthRun) {
  const int playedBefore = game.GetPlayed();
  const int wonBefore = game.GetWon();
  const char* kRun = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
  LayPosition({{0, kRun}, {1, kRun}, {2, kRun}, {3, kRun}, {4, kRun}, {5, kRun}, {6, kRun},
               {7, kRun}, {8, "AS AS AS AS"}, {9, "AS AS AS AS"}});
  for (int run = 0; run < S::kRunsToWin; ++run) {
    EXPECT_TRUE(host.questions.empty()) << "no win before the eighth run";
    position::DragTo(table, Top(run < 4 ? 8 : 9), run);
    EXPECT_EQ(game.GetRunsRemoved(), run + 1);
    EXPECT_EQ(Cell(run).GetCount(), 0);
  }
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(Cell(S::kDiscard).GetCount(), S::kDeckCards);
  EXPECT_EQ(ShownDiscards().size(), 8u);
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  EXPECT_EQ(game.GetPlayed(), playedBefore + 1);
  // Answered No: the won table asks nothing more.
  position::ClickCell(table, S::kStock);
  EXPECT_EQ(host.questions.size(), 1u);
}

// Undo returns the whole run with its face-down 4S, moves AS back, empties the discard, resets the
// count to 0 and clears wfHidden on the returned cards.
TEST_F(SpiderGame, UndoTakesBackARunWithItsCount) {
  LayPosition({{0, "#4S KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"}, {1, "AS"}});
  position::DragTo(table, Top(1), 0);
  ASSERT_EQ(game.GetRunsRemoved(), 1);
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(game.GetRunsRemoved(), 0);
  EXPECT_EQ(Pile(0), "#4S KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S");
  EXPECT_EQ(Pile(1), "AS");
  EXPECT_EQ(Pile(S::kDiscard), "");
  for (const CardWrapper* w : Cell(0).GetCards()) EXPECT_FALSE(w->HasFlags(wfHidden)) << "shown again";
}

// The card library's deck, seeded and picked in the deal's order (six rows over the columns,
// then the stock), every card of a suit the level does not use passed over, lays the same
// cards in the same places as the model's deal for that seed and level.
TEST_F(SpiderGame, TheModelDealsWhatTheSeededDeckDeals) {
  // Each seed, up to the largest uint32_t, is checked at every level. The draw lambda skips any
  // picked card whose suit the level does not use. suits[level] relies on the levels being 0, 1
  // and 2.
  const model::SpiderRules rules;
  const std::set<CardSuit> suits[] = {{Spades}, {Hearts, Spades}, {Clubs, Diamonds, Hearts, Spades}};
  for (int level : {S::kOneSuit, S::kTwoSuits, S::kFourSuits}) {
    for (uint32_t seed : {1u, 2u, 1000u, 4294967295u}) {
      const model::Position p = rules.Deal(seed, level);
      deck.Seed(seed);
      deck.Shuffle();
      auto draw = [&] {
        for (;;) {
          Card& card = deck.Pick();
          if (suits[level].count(card.GetSuit())) return testkit::FaceIndex(deck, &card);
        }
      };
      // Row by row across the ten columns (row 0 of every column, then row 1), then the stock from
      // index 0, matching the order of the model's deal.
      for (int row = 0; row < S::kDealRows; ++row)
        for (int j = 0; j < S::kColumnCount; ++j)
          ASSERT_EQ(draw(), p.At(j, row).FaceIndex()) << "level " << level << " seed " << seed;
      for (int k = 0; k < S::kStockCards; ++k)
        ASSERT_EQ(draw(), p.At(S::kStock, k).FaceIndex()) << "level " << level << " seed " << seed;
    }
  }
}

TEST_F(SpiderGame, NewGameLaysTheModelsDealForTheDealNumberAndLevel) {
  const model::Rules& rules = *game.GetRules();
  for (uint32_t seed : {3u, 77u}) {
    for (int level : {S::kOneSuit, S::kTwoSuits, S::kFourSuits}) {
      // The next deal number is the seed, and the level answer picks the level, so NewGame must
      // reproduce rules.Deal(seed, level) and show it cell for cell.
      table.SetNextDealNumber(seed);
      host.levelAnswer = level;
      game.NewGame();
      EXPECT_EQ(game.GetPosition(), rules.Deal(seed, level)) << seed << " " << level;
      EXPECT_TRUE(position::CellsShowPosition(game, table));
    }
  }
}

// Seeded deals of every level played by random legal moves of the model, each made as a
// player makes it (a click on the stock, a drag of the lowest card moved): the table ends in
// the model's position every time and shows it card for card, one king per removed run.
TEST_F(SpiderGame, GesturesGiveTheModelsPositionsOnSeededPlayouts) {
  // The level for each deal is its number mod 3, so the playouts cover all three levels. A DealRow
  // move becomes a click on the stock; any other move becomes a drag of the card at move.index.
  const int made = position::PlayAgainstTheModel(
      game, table, 6, 80, 7, [&](uint32_t number) { host.levelAnswer = int(number % 3); },
      [&](const model::Move& move) {
        if (move.kind == model::MoveKind::DealRow) position::ClickOn(table, Top(S::kStock));
        else position::DragTo(table, At(move.from, move.index), move.to);
      },
      [&](const model::Position&) {
        EXPECT_EQ(ShownDiscards().size(), size_t(game.GetRunsRemoved()));
      },
      position::AnyMove);
  // A floor on the moves made across all playouts, so that short games cannot pass unnoticed.
  EXPECT_GT(made, 300);
}

}  // namespace
