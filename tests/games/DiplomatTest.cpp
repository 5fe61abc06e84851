/*
 * Tests the two-deck Diplomat game through a fixture that holds the game, its table, a recording
 * host and a deck, driving it the way a player does: clicks, drags and double-clicks on the table.
 * Each test lays or deals a position and then checks the piles, which can be written as strings
 * read bottom to top with "#" marking a face-down card. It also checks the foundation counter, the
 * host's beeps, statuses and questions, and the statistics. Deals and random playouts are compared
 * against the model rules, so the game and the model must agree card for card.
 */
#include "Diplomat.h"

#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiplomatRules.h"
#include "LevelStorage.h"
#include "Position.h"

namespace {

// Runs during static initialisation, before any test, so every test already uses temporary
// settings; the statistics test asserts it succeeded before touching stored values.
const bool kSettingsReady = testkit::UseTemporarySettings();

using D = Diplomat;

class DiplomatGame : public position::GameFixture<Diplomat> {
 protected:
  // Lays the piles with no card counted on the foundations, played at the game's level.
  void LayPosition(const std::vector<position::Pile>& piles) {
    // Lay places only the piles, so the counters are set by hand. The foundation count restarts at
    // 0 even when foundations are laid with cards: a laid "AS" plus a dropped 2S reads 1, not 2.
    Lay(piles);
    position::SetCounter(game, "foundationCards", 0);
    // Copies the game's current level into the position, so a SetLevel made before LayPosition
    // decides which empty-column rule the laid position plays by.
    position::SetCounter(game, "level", game.GetLevel());
    // Clearing the host's records makes each case's beep and status checks count only what that
    // case's gestures caused.
    host.beeps = 0;
    host.statuses.clear();
  }
};

TEST_F(DiplomatGame, DealGivesEveryCardTwice) {
  // Keyed by Card pointer. Exactly 52 keys each seen twice means both copies of a face share one
  // Card object, and the two decks together are dealt complete.
  std::map<const Card*, int> copies;
  for (int c = D::kFirstColumn; c <= D::kLastColumn; ++c) {
    ASSERT_EQ(Cell(c).GetCount(), 4) << c;
    for (const CardWrapper* w : Cell(c).GetCards()) {
      EXPECT_TRUE(w->GetFrontUp());
      ++copies[w->GetCard()];
    }
  }
  ASSERT_EQ(Cell(D::kStock).GetCount(), D::kStockCards);
  for (const CardWrapper* w : Cell(D::kStock).GetCards()) {
    EXPECT_FALSE(w->GetFrontUp());
    ++copies[w->GetCard()];
  }
  EXPECT_EQ(copies.size(), 52u);
  // Every face must appear twice, once from each deck, whether it landed in a column or the stock.
  for (const auto& [card, n] : copies) EXPECT_EQ(n, 2);
  EXPECT_EQ(Cell(D::kWaste).GetCount(), 0);
  for (int f = D::kFirstFoundation; f <= D::kLastFoundation; ++f) {
    EXPECT_EQ(Cell(f).GetCount(), 0);
    EXPECT_EQ(Cell(f).GetPlaceholder(), nullptr) << "foundations are plain outlines";
  }
  EXPECT_EQ(game.GetFoundationCards(), 0);
  EXPECT_TRUE(host.statuses.empty()) << "the deal writes no status";
}

// The card library's deck, seeded and picked in the deal's order (four rows over the columns,
// then the stock), lays the same cards in the same places as the model's deal for that seed.
TEST_F(DiplomatGame, TheModelDealsWhatTheSeededDeckDeals) {
  const model::DiplomatRules rules;
  // The seeds include the largest uint32_t, so the model's deal has to handle the top of the range
  // as well as small numbers.
  for (uint32_t seed : {1u, 2u, 1000u, 4294967295u}) {
    const model::Position p = rules.Deal(seed, D::kNormal);
    deck.Seed(seed);
    deck.Shuffle();
    // Rows are the outer loop and columns the inner one, matching the deal's order. Picking column
    // by column instead would compare different cards.
    for (int row = 0; row < D::kDealRows; ++row)
      for (int c = D::kFirstColumn; c <= D::kLastColumn; ++c)
        ASSERT_EQ(testkit::FaceIndex(deck, &deck.Pick()), p.At(c, row).FaceIndex()) << seed;
    for (int k = 0; k < D::kStockCards; ++k)
      ASSERT_EQ(testkit::FaceIndex(deck, &deck.Pick()), p.At(D::kStock, k).FaceIndex()) << seed;
  }
}

TEST_F(DiplomatGame, NewGameLaysTheModelsDealForTheDealNumberAndLevel) {
  const model::Rules& rules = *game.GetRules();
  for (uint32_t seed : {3u, 77u}) {
    for (int level : {D::kNormal, D::kHard}) {
      // The deal number is set and the level dialog's answer preset before NewGame, so the deal
      // replays exactly the model's deal for that number and level.
      table.SetNextDealNumber(seed);
      host.levelAnswer = level;
      game.NewGame();
      EXPECT_EQ(game.GetPosition(), rules.Deal(seed, level)) << seed << " " << level;
      EXPECT_TRUE(position::CellsShowPosition(game, table));
    }
  }
}

// Seeded deals at both levels played by random legal moves of the model, each made as a
// player makes it (a click on the stock, a drag of the card): the table ends in the model's
// position every time and shows it card for card.
TEST_F(DiplomatGame, GesturesGiveTheModelsPositionsOnSeededPlayouts) {
  // Level is chosen from the deal number's parity: even numbers play level 0, odd ones level 1.
  const int made = position::PlayAgainstTheModel(
      game, table, 6, 80, 11, [&](uint32_t number) { host.levelAnswer = int(number % 2); },
      [&](const model::Move& move) {
        // Turning the stock is a click on its top card. Every other move drags the exact card the
        // model names by cell and index.
        if (move.kind == model::MoveKind::TurnStock) position::ClickOn(table, Top(D::kStock));
        else position::DragTo(table, At(move.from, move.index), move.to);
      },
      position::NoCheck, position::AnyMove);
  // Requiring more than 300 moves ensures the playouts reach deep positions rather than stopping
  // early.
  EXPECT_GT(made, 300);
}

TEST_F(DiplomatGame, LayoutForEveryCardSize) {
  struct Case {
    int cw, ch, dy;
  };
  // Each case gives a card width, height and the column fan expected at that size.
  const Case cases[] = {{68, 100, 10},  {88, 130, 14},  {101, 150, 16}, {114, 169, 18},
                        {128, 189, 20}, {141, 208, 22}, {154, 228, 24}, {176, 260, 28}};
  for (const Case& k : cases) {
    table.ResizeCards(k.cw, k.ch);
    // Width grows with nine card slots plus fixed margins: for 68-wide cards, 9 * 68 + 66 = 678
    // pixels; height is 5 * 100 = 500.
    EXPECT_EQ(table.GetWidth(), 9 * k.cw + 66) << k.cw;
    EXPECT_EQ(table.GetHeight(), 5 * k.ch) << k.cw;
    EXPECT_EQ(Cell(D::kStock).GetLeft(), 6);
    EXPECT_EQ(Cell(D::kStock).GetTop(), 5);
    EXPECT_EQ(Cell(D::kWaste).GetLeft(), 6);
    EXPECT_EQ(Cell(D::kWaste).GetTop(), k.ch + 9);
    for (int i = 0; i < 8; ++i) {
      // Stock and waste share the first slot at x 6. Foundation i and column i share slot i + 1:
      // with 68-wide cards, i = 0 sits at 6 + 74 = 80.
      const int x = 6 + (i + 1) * (k.cw + 6);
      EXPECT_EQ(Cell(D::kFirstFoundation + i).GetLeft(), x);
      EXPECT_EQ(Cell(D::kFirstFoundation + i).GetTop(), 5);
      EXPECT_FALSE(Cell(D::kFirstFoundation + i).IsFanned());
      EXPECT_EQ(Cell(D::kFirstColumn + i).GetLeft(), x);
      // Columns start in the same row as the waste, one card height plus 4 below the top row at 5.
      EXPECT_EQ(Cell(D::kFirstColumn + i).GetTop(), k.ch + 9);
      EXPECT_EQ(Cell(D::kFirstColumn + i).GetDx(), 0);
      EXPECT_EQ(Cell(D::kFirstColumn + i).GetDy(), k.dy) << k.cw;
    }
    EXPECT_FALSE(Cell(D::kStock).IsFanned());
    EXPECT_FALSE(Cell(D::kWaste).IsFanned());
  }
}

TEST_F(DiplomatGame, TheLevelIsAskedBeforeEveryDeal) {
  host.levelPresets.clear();
  host.levelAnswer = D::kHard;
  game.NewGame();
  host.levelAnswer = -1;  // closed without OK
  game.NewGame();
  // The first dialog shows 0, the fixture's level, and is answered hard. The second shows 1, the
  // stored hard, and is closed without OK, so hard stays.
  EXPECT_EQ(host.levelPresets, (std::vector<int>{0, 1}));
  EXPECT_EQ(game.GetLevel(), D::kHard);
}

TEST_F(DiplomatGame, AStoredLevelOtherThanNormalIsPresentedAsHard) {
  // A hand-edited "Level" of 5 plays hard; the dialog must show Hard, not Normal, and closing
  // it without OK keeps hard.
  host.levelPresets.clear();
  host.levelAnswer = -1;
  game.SetLevel(5);
  game.NewGame();
  EXPECT_EQ(host.levelPresets, (std::vector<int>{D::kHard}));
  EXPECT_EQ(game.GetLevel(), D::kHard);
}

TEST_F(DiplomatGame, LevelIsStoredBesideTheStatistics) {
  ASSERT_TRUE(kSettingsReady);
  // Level is kept under the same key as the statistics; the helper checks that a stored level
  // survives beside them.
  EXPECT_EQ(game.GetStatsKey(), "Games/Diplomat");
  position::ExpectLevelKeptBesideStatistics(game, "0", 0, "normal", 1, 3, 1);
}

TEST_F(DiplomatGame, TheStockIsGoneThroughOnce) {
  LayPosition({{D::kStock, "#AC #2D"}});
  // The top of the stock, 2D, goes to the waste face up first. The second click moves AC, giving a
  // waste of "2D AC".
  position::ClickOn(table, Top(D::kStock));
  EXPECT_EQ(Pile(D::kStock), "#AC");
  EXPECT_EQ(Pile(D::kWaste), "2D");
  position::ClickOn(table, Top(D::kStock));
  EXPECT_EQ(Pile(D::kStock), "");
  EXPECT_EQ(Pile(D::kWaste), "2D AC");
  // A click on the empty stock cell does nothing and does not beep.
  position::ClickCell(table, D::kStock);
  EXPECT_EQ(Pile(D::kStock), "") << "the waste is never turned back";
  EXPECT_EQ(Pile(D::kWaste), "2D AC");
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(DiplomatGame, OnlyTopCardsOfTheWasteAndColumnsLift) {
  struct Case {
    const char* name;
    int cell;
    int index;
    bool lifted;
  };
  // Laid column is "9C 8H 7S", so index 2 is the top 7S. Index 1 is 8H, which is under the top
  // even though 8H-7S runs downward.
  const Case cases[] = {
      {"column top", D::kFirstColumn, 2, true},
      {"under the column top, even in sequence", D::kFirstColumn, 1, false},
      {"waste top", D::kWaste, 1, true},
      {"stock", D::kStock, 0, false},
      {"foundation", D::kFirstFoundation, 0, false},
  };
  for (const Case& k : cases) {
    LayPosition({{D::kFirstColumn, "9C 8H 7S"},
                 {D::kWaste, "4D 5D"},
                 {D::kStock, "#KC"},
                 {D::kFirstFoundation, "AH"}});
    auto [x, y] = position::Grip(At(k.cell, k.index));
    table.MousePress(x, y, testkit::Button::Left);
    int moving = 0;
    for (int c = 0; c < D::kCellCount; ++c)
      for (const CardWrapper* w : Cell(c).GetCards()) moving += w->IsMoving() ? 1 : 0;
    EXPECT_EQ(moving, k.lifted ? 1 : 0) << k.name;
    EXPECT_EQ(At(k.cell, k.index).IsMoving(), k.lifted) << k.name;
    // Releasing and painting ends the drag, so no card is left moving into the next case's
    // LayPosition.
    table.MouseRelease(x, y, testkit::Button::Left);
    table.Paint();
  }
}

TEST_F(DiplomatGame, DropsFollowTheRules) {
  struct Case {
    const char* name;
    int level;
    std::vector<position::Pile> piles;
    int fromCell;
    int toCell;
    const char* sourceAfter;
    const char* targetAfter;
    int foundationCards;
  };
  const int c0 = D::kFirstColumn;
  const int f0 = D::kFirstFoundation;
  // Foundations build up in suit from the ace. Columns take a card one rank lower of any suit. An
  // empty column takes any card at level 0 but only a king at level 1. Waste and stock never
  // accept drops.
  const Case cases[] = {
      {"ace on an empty foundation", 0, {{c0, "9C AS"}}, c0, f0, "9C", "AS", 1},
      {"two on an empty foundation", 0, {{c0, "2S"}}, c0, f0, "2S", "", 0},
      {"next of the suit", 0, {{c0, "2S"}, {f0, "AS"}}, c0, f0, "", "AS 2S", 1},
      {"next of another suit", 0, {{c0, "2H"}, {f0, "AS"}}, c0, f0, "2H", "AS", 0},
      {"one lower, any suit", 0, {{c0, "8H"}, {c0 + 1, "7H"}}, c0 + 1, c0, "", "8H 7H", 0},
      {"one lower, other colour", 0, {{c0, "8H"}, {c0 + 1, "7C"}}, c0 + 1, c0, "", "8H 7C", 0},
      {"two lower", 0, {{c0, "8H"}, {c0 + 1, "6C"}}, c0 + 1, c0, "6C", "8H", 0},
      {"queen on an empty column, normal", 0, {{c0 + 1, "QD"}}, c0 + 1, c0, "", "QD", 0},
      {"king on an empty column, normal", 0, {{c0 + 1, "KD"}}, c0 + 1, c0, "", "KD", 0},
      {"queen on an empty column, hard", 1, {{c0 + 1, "QD"}}, c0 + 1, c0, "QD", "", 0},
      {"king on an empty column, hard", 1, {{c0 + 1, "KD"}}, c0 + 1, c0, "", "KD", 0},
      {"waste to a column", 0, {{D::kWaste, "3C 6D"}, {c0, "7S"}}, D::kWaste, c0, "3C", "7S 6D", 0},
      {"waste to a foundation", 0, {{D::kWaste, "AD"}}, D::kWaste, f0 + 3, "", "AD", 1},
      {"never onto the waste", 0, {{D::kWaste, "5C"}, {c0, "4C"}}, c0, D::kWaste, "4C", "5C", 0},
      {"never onto the stock", 0, {{D::kStock, "#5C"}, {c0, "4C"}}, c0, D::kStock, "4C", "#5C", 0},
  };
  for (const Case& k : cases) {
    // Set before LayPosition, which copies the game's level into the position it lays.
    game.SetLevel(k.level);
    LayPosition(k.piles);
    position::DragTo(table, Top(k.fromCell), k.toCell);
    EXPECT_EQ(Pile(k.fromCell), k.sourceAfter) << k.name;
    EXPECT_EQ(Pile(k.toCell), k.targetAfter) << k.name;
    EXPECT_EQ(game.GetFoundationCards(), k.foundationCards) << k.name;
    // Every refused case here, such as "two lower" leaving 6C in place, must fail without a beep.
    EXPECT_EQ(host.beeps, 0) << k.name << ": a refused drop is silent";
  }
}

TEST_F(DiplomatGame, DoubleClickSendsTheTopCardToAFoundation) {
  struct Case {
    const char* name;
    std::vector<position::Pile> piles;
    int cell;
    const char* sourceAfter;
    int foundation;
    const char* foundationAfter;
    int beeps;
  };
  const int c0 = D::kFirstColumn;
  const int f0 = D::kFirstFoundation;
  // Double-click scans foundations in order and uses the first that accepts. Only when none does,
  // as with 2S and no spade ace, does it beep. A double-click on a foundation card is ignored
  // silently.
  const Case cases[] = {
      {"ace to the first foundation", {{c0, "9C AS"}}, c0, "9C", f0, "AS", 0},
      {"next of the suit", {{c0, "2S"}, {f0, "AS"}}, c0, "", f0, "AS 2S", 0},
      {"the first foundation that takes it", {{c0, "2S"}, {f0, "AH"}, {f0 + 1, "AS"}}, c0, "",
       f0 + 1, "AS 2S", 0},
      {"from the waste", {{D::kWaste, "3C AD"}}, D::kWaste, "3C", f0, "AD", 0},
      {"no foundation takes it", {{c0, "9C 2S"}}, c0, "9C 2S", f0, "", 1},
      {"foundations ignore it", {{f0, "AS"}}, f0, "AS", f0 + 1, "", 0},
  };
  for (const Case& k : cases) {
    LayPosition(k.piles);
    position::DoubleClickOn(table, Top(k.cell));
    EXPECT_EQ(Pile(k.cell), k.sourceAfter) << k.name;
    EXPECT_EQ(Pile(k.foundation), k.foundationAfter) << k.name;
    EXPECT_EQ(host.beeps, k.beeps) << k.name;
  }
}

TEST_F(DiplomatGame, TwoAcesOfASuitStartTwoFoundationsThatEitherCopyContinues) {
  const int c0 = D::kFirstColumn;
  const int f0 = D::kFirstFoundation;
  // Both columns end in "2H AH", so each ace can start its own foundation and each two can
  // continue either one.
  LayPosition({{c0, "2H AH"}, {c0 + 1, "2H AH"}});
  position::DragTo(table, Top(c0), f0);
  position::DragTo(table, Top(c0 + 1), f0 + 5);
  EXPECT_EQ(Pile(f0), "AH");
  EXPECT_EQ(Pile(f0 + 5), "AH");
  // The second copy's two goes on the first copy's ace, showing foundations don't track which copy
  // started them.
  position::DragTo(table, Top(c0 + 1), f0);  // the second copy's two on the first ace
  position::DragTo(table, Top(c0), f0 + 5);
  EXPECT_EQ(Pile(f0), "AH 2H");
  EXPECT_EQ(Pile(f0 + 5), "AH 2H");
  EXPECT_EQ(game.GetFoundationCards(), 4);
}

TEST_F(DiplomatGame, ADropOverTheWasteAndAColumnGoesToTheColumn) {
  // The waste's right neighbour is the first column: a card straddling both lands on the
  // column when it covers it by more than a quarter and fits.
  const int c0 = D::kFirstColumn;
  LayPosition({{c0, "9S"}, {c0 + 2, "#4C 8D"}});
  const InclusiveRect column = Cell(c0).GetTargetRect();
  CardWrapper& eight = Top(c0 + 2);
  // Shifts the card half a target width left of the column, so it straddles the waste's slot and
  // the first column.
  const int shiftLeft = (column.right - column.left + 1) / 2;  // half over the waste's column
  position::DragBy(table, eight, column.left - shiftLeft - eight.GetLeft(),
                   column.top - eight.GetTop());
  EXPECT_EQ(Pile(c0), "9S 8D");
  EXPECT_EQ(Pile(c0 + 2), "#4C") << "Diplomat turns nothing up: its cards are all face up";
}

TEST_F(DiplomatGame, WholeGameEndsWithTheHundredAndFourthFoundationCard) {
  const int playedBefore = game.GetPlayed();
  const int wonBefore = game.GetWon();
  // Ranks are the outer loop, then suits, then copies, so the stock turns up both aces of clubs,
  // then both aces of diamonds, and so on.
  static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  static const char kSuits[] = {'C', 'D', 'H', 'S'};
  // The stock turns up every card in foundation order: both copies of each card, suit by suit.
  std::vector<std::string> order;
  for (const char* rank : kRanks)
    for (char suit : kSuits)
      for (int copy = 0; copy < 2; ++copy) order.push_back(std::string(rank) + suit);
  std::string stock;
  // Built back to front because the stock's last listed card is its top: order[0] must be turned
  // first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) stock += "#" + *it + " ";
  LayPosition({{D::kStock, stock.c_str()}});
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_TRUE(host.questions.empty()) << "no win before the last card";
    position::ClickOn(table, Top(D::kStock));
    ASSERT_EQ(Pile(D::kWaste), order[i]);
    // Card i goes to foundation 2 * suit + copy: i = 0 (AC, first copy) goes to f0, i = 1 to f0 +
    // 1, and i = 9 (2C, second copy) gives suit 0, copy 1, f0 + 1.
    const int suit = int(i / 2) % 4;
    const int copy = int(i % 2);
    position::DragTo(table, Top(D::kWaste), D::kFirstFoundation + 2 * suit + copy);
    // An empty waste after each drop proves the drop was taken; otherwise the next turned card
    // would sit on a refused one.
    ASSERT_EQ(Cell(D::kWaste).GetCount(), 0) << order[i];
  }
  EXPECT_EQ(game.GetFoundationCards(), 104);
  // Exactly one congratulation question, asked only on the 104th card, and the game counts one
  // more win and one more played game.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].title, "Congratulations - Zel Solitaire");
  EXPECT_EQ(game.GetWon(), wonBefore + 1);
  EXPECT_EQ(game.GetPlayed(), playedBefore + 1);
  for (int f = D::kFirstFoundation; f <= D::kLastFoundation; ++f) EXPECT_EQ(Cell(f).GetCount(), 13);
}

TEST_F(DiplomatGame, UndoTakesBackAFoundationCardWithItsCount) {
  LayPosition({{D::kFirstColumn, "AC"}});
  position::DragTo(table, Top(D::kFirstColumn), D::kFirstFoundation);
  ASSERT_EQ(game.GetFoundationCards(), 1);
  // Undo must restore the foundation counter along with the card, or the count would no longer
  // match the foundations.
  ASSERT_TRUE(table.Undo());
  EXPECT_EQ(game.GetFoundationCards(), 0);
  EXPECT_EQ(Pile(D::kFirstColumn), "AC");
  EXPECT_EQ(Pile(D::kFirstFoundation), "");
}

}  // namespace
