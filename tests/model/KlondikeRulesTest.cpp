#include <gtest/gtest.h>

#include <algorithm>

#include "KlondikeRules.h"
#include "PositionText.h"

using model::KlondikeRules;
using model::Move;
using model::MoveKind;
using model_test::Read;
using model_test::Write;

namespace {

const KlondikeRules kRules;

// Piles: col1..col7 ; stock ; waste ; found1..found4
std::string LegalText(const model::Position& p) { return model_test::LegalMovesText(kRules, p); }

TEST(KlondikeRulesTest, DealLaysColumnsOneToSevenWithTopsUpAndTwentyFourInTheStock) {
  const model::Position p = kRules.Deal(5);
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(p.Size(i), i + 1);
    for (int k = 0; k <= i; ++k) EXPECT_EQ(p.At(i, k).FaceUp(), k == i);
  }
  EXPECT_EQ(p.Size(KlondikeRules::kStock), 24);
  EXPECT_EQ(p.CardCount(), 52);
}

TEST(KlondikeRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* position;
    const char* moves;
  };
  const Case cases[] = {
      // Nothing anywhere: no move at all, not even the stock.
      {"", ""},
      // An ace goes to the foundations only; any empty foundation takes it.
      {"AS", "col1:0>found1, col1:0>found2, col1:0>found3, col1:0>found4"},
      // A king goes to an empty column; a red six onto a black seven, not onto a red one.
      {"KH;7C;7D;6H", "col1:0>col5, col1:0>col6, col1:0>col7, col4:0>col2"},
      // A run moves whole (from its first face-up card) or its top alone; never to a foundation.
      {"9c 8D 7S;9S", "col1:1>col2"},
      // The stock turns while it or the waste holds cards; the waste gives its top.
      {";;;;;;;2c;AH", "turn, waste:0>found1, waste:0>found2, waste:0>found3, waste:0>found4"},
      {";;;;;;;;5D;;;;;", "turn"},
  };
  for (const Case& c : cases) EXPECT_EQ(LegalText(Read(kRules, c.position)), c.moves) << c.position;
}

TEST(KlondikeRulesTest, ApplyOfEveryMoveKind) {
  struct Case {
    const char* before;
    Move move;
    const char* after;
  };
  const Case cases[] = {
      // A move turns up the column's new top card.
      {"3c 9H;TS", Move::Cards(0, 1, 1), "3C;TS 9H"},
      // Three cards turned, the third on top.
      {";;;;;;;ac 2c 3c 4c", Move::Of(MoveKind::TurnStock), ";;;;;;;ac;4C 3C 2C"},
      // Two left: both go, the waste turns back, one more goes.
      {";;;;;;;ad 2d;3S 4S 5S 6S", Move::Of(MoveKind::TurnStock), ";;;;;;;ad 2d 6s 5s 4s;3S"},
  };
  for (const Case& c : cases) {
    model::Position p = Read(kRules, c.before);
    ASSERT_TRUE(kRules.Check(p, c.move)) << c.before;
    kRules.Apply(p, c.move);
    EXPECT_EQ(Write(p).substr(0, std::string(c.after).size()), c.after) << c.before;
  }
}

TEST(KlondikeRulesTest, EveryTurningBackOfTheWasteCountsAPass) {
  // Two cards on the waste: turned back, both dealt, turned back again for the third.
  model::Position p = Read(kRules, ";;;;;;;;3S 4S");
  kRules.Apply(p, Move::Of(MoveKind::TurnStock));
  EXPECT_EQ(p.Counter(KlondikeRules::kPasses), 2);
}

TEST(KlondikeRulesTest, WonWhenEveryFoundationIsToppedByAKing) {
  std::string won = ";;;;;;;;";
  std::string almost = won;
  for (const char* suit : {"C", "D", "H", "S"}) {
    std::string pile;
    for (const char* v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
      pile += std::string(pile.empty() ? "" : " ") + v + suit;
    won += ";" + pile;
  }
  EXPECT_TRUE(kRules.IsWon(Read(kRules, won)));
  model::Position p = Read(kRules, won);
  const model::CardId king = p.Pop(12);
  EXPECT_FALSE(kRules.IsWon(p));
  p.Push(0, king);
  ASSERT_TRUE(kRules.Check(p, Move::Cards(0, 0, 12)));
  kRules.Apply(p, Move::Cards(0, 0, 12));
  EXPECT_TRUE(kRules.IsWon(p));
}

}  // namespace
