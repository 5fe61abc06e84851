#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "MonteCarloRules.h"
#include "PositionText.h"

using model::Move;
using model::MoveKind;
using model::MonteCarloRules;
using model_test::Read;
using model_test::Write;

namespace {

using R = MonteCarloRules;
const R kRules;

// A position from the grid in reading order (cards as PositionText writes them, "." an empty
// place, missing places empty), the stock (bottom first) and the removed pile.
model::Position Grid(const std::string& grid, const std::string& stock = "",
                     const std::string& removed = "") {
  std::istringstream in(grid);
  std::string text;
  std::string token;
  int places = 0;
  while (in >> token) {
    text += (token == "." ? "" : token) + ";";
    ++places;
  }
  for (; places < R::kGridCells; ++places) text += ";";
  return Read(kRules, text + stock + ";" + removed);
}

std::string LegalText(const model::Position& p) { return model_test::LegalMovesText(kRules, p); }

// The grid in reading order ("." for an empty place), then "|" and the stock, then "|" and the
// removed pile: ". 2C ... .|kh|5H 5S".
std::string GridText(const model::Position& p) {
  std::vector<std::string> piles(1);
  for (char ch : Write(p)) {
    if (ch == ';')
      piles.emplace_back();
    else
      piles.back() += ch;
  }
  std::string out;
  for (int i = R::kFirstGrid; i <= R::kLastGrid; ++i)
    out += (i == R::kFirstGrid ? "" : " ") + (piles[size_t(i)].empty() ? "." : piles[size_t(i)]);
  return out + "|" + piles[R::kStock] + "|" + piles[R::kRemoved];
}

TEST(MonteCarloRulesTest, DealLaysTheGridFaceUpAndTwentySevenInTheStock) {
  const model::Position p = kRules.Deal(7);
  std::set<int> faces;
  for (int i = R::kFirstGrid; i <= R::kLastGrid; ++i) {
    ASSERT_EQ(p.Size(i), 1) << i;
    EXPECT_TRUE(p.Top(i).FaceUp()) << i;
    faces.insert(p.Top(i).FaceIndex());
  }
  ASSERT_EQ(p.Size(R::kStock), 27);
  for (model::CardId c : p.Pile(R::kStock)) {
    EXPECT_FALSE(c.FaceUp());
    faces.insert(c.FaceIndex());
  }
  EXPECT_EQ(faces.size(), 52u);
  EXPECT_TRUE(p.Empty(R::kRemoved));
  EXPECT_EQ(kRules.StatusText(p), "Pairs removed: 0");
  EXPECT_EQ(kRules.Deal(7), p) << "a seed always deals the same cards";
  EXPECT_FALSE(kRules.Deal(8) == p);
}

TEST(MonteCarloRulesTest, PlacesTouchAcrossASideOrACorner) {
  struct Case {
    int a, b;
    bool touch;
  };
  const Case cases[] = {
      {0, 1, true},   {0, 5, true},   {0, 6, true},   {4, 5, false},  {9, 10, false},
      {0, 2, false},  {0, 10, false}, {12, 6, true},  {12, 8, true},  {12, 16, true},
      {12, 18, true}, {12, 11, true}, {12, 13, true}, {12, 12, false}, {24, 18, true},
      {24, 23, true}, {20, 24, false}, {3, 9, true},  {3, 10, false}, {24, R::kStock, false},
      {19, R::kStock, false}, {R::kStock, R::kRemoved, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(R::Touch(k.a, k.b), k.touch) << k.a << " " << k.b;
    EXPECT_EQ(R::Touch(k.b, k.a), k.touch) << k.b << " " << k.a;
  }
}

TEST(MonteCarloRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* grid;
    const char* stock;
    const char* moves;
  };
  const Case cases[] = {
      // Nothing anywhere; a grid with its gaps at the end and no stock cannot close up.
      {"", "", ""},
      {"5H 9C", "", ""},
      // Side by side, across a corner, one row down; the lower place first.
      {"5H 5S", "", "pair grid1 grid2"},
      {"QD . . . .  . QC", "", "closeup, pair grid1 grid7"},
      {". 7C . . .  . . 7H", "", "closeup, pair grid2 grid8"},
      // The end of a row does not touch the start of the next; two apart do not touch.
      {". . . . 9H  9C", "", "closeup"},
      {"9H . 9C", "", "closeup"},
      // Three of one value in an L: every touching pair.
      {"4C 4D . . .  4H", "", "closeup, pair grid1 grid2, pair grid1 grid6, pair grid2 grid6"},
      // Suits and colours do not matter; values do.
      {"AS AH 2H 2D", "", "pair grid1 grid2, pair grid3 grid4"},
      // A full grid with no pair cannot close up even with a stock; a gap at the end can.
      {"AC 2C 3C 4C 5C  6C 7C 8C 9C TC  JC QC KC AD 2D  3D 4D 5D 6D 7D  8D 9D TD JD QD", "kd", ""},
      {"AC 2C 3C 4C 5C  6C 7C 8C 9C TC  JC QC KC AD 2D  3D 4D 5D 6D 7D  8D 9D TD JD", "kd",
       "closeup"},
      // The stock and the removed pile never pair.
      {"KS", "ks", "closeup"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LegalText(Grid(c.grid, c.stock)), c.moves) << c.grid << " | " << c.stock;
}

TEST(MonteCarloRulesTest, CheckRefusesWhatLegalMovesLeavesOut) {
  const model::Position p = Grid("5H 5S 8C . .  . 8D", "ks", "");
  struct Case {
    Move move;
    bool legal;
  };
  const Case cases[] = {
      {Move::Of(MoveKind::RemovePair, 0, 1), true},
      {Move::Of(MoveKind::RemovePair, 1, 0), false},  // a pair names the lower place first
      {Move::Of(MoveKind::RemovePair, 2, 6), true},
      {Move::Of(MoveKind::RemovePair, 1, 2), false},  // touching, other values
      {Move::Of(MoveKind::RemovePair, 0, 3), false},  // an empty place
      {Move::Of(MoveKind::RemovePair, 6, R::kStock), false},
      {Move::Of(MoveKind::RemovePair, 0, 200), false},
      {Move::Of(MoveKind::RemoveOne, 0), false},
      {Move::Of(MoveKind::TurnStock), false},
      {Move::Of(MoveKind::CloseUp), true},
      {Move::Cards(0, 0, 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(bool(kRules.Check(p, c.move)), c.legal) << Write(kRules, c.move);
}

TEST(MonteCarloRulesTest, ApplyOfEveryMoveKind) {
  struct Case {
    const char* name;
    const char* grid;
    const char* stock;
    Move move;
    const char* after;
    int pairs;
  };
  const Case cases[] = {
      {"a pair goes to the removed pile, the lower place first, and leaves its gaps",
       "5H 5S 8C", "", Move::Of(MoveKind::RemovePair, 0, 1),
       ". . 8C . . . . . . . . . . . . . . . . . . . . . .||5H 5S", 1},
      {"gaps at 3 and 7 close in reading order; the two freed places take the stock's top cards",
       "AC 2C 3C . 4C  5C 6C . 7C 8C  9C TC JC QC KC  AD 2D 3D 4D 5D  6D 7D 8D 9D TD",
       "ks kh kd", Move::Of(MoveKind::CloseUp),
       "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD 2D 3D 4D 5D 6D 7D 8D 9D TD KD KH|ks|", 0},
      {"a stock that runs out leaves the last places empty", ". AC . 2C . 3C", "kh ks",
       Move::Of(MoveKind::CloseUp), "AC 2C 3C KS KH . . . . . . . . . . . . . . . . . . . .||",
       0},
      {"a grid closed up already still takes cards from the stock", "AC 2C", "kh ks",
       Move::Of(MoveKind::CloseUp), "AC 2C KS KH . . . . . . . . . . . . . . . . . . . . .||", 0},
  };
  for (const Case& c : cases) {
    model::Position p = Grid(c.grid, c.stock);
    ASSERT_TRUE(kRules.Check(p, c.move)) << c.name;
    kRules.Apply(p, c.move);
    EXPECT_EQ(GridText(p), c.after) << c.name;
    EXPECT_EQ(p.Counter(R::kPairsRemoved), c.pairs) << c.name;
    EXPECT_EQ(kRules.StatusText(p), "Pairs removed: " + std::to_string(c.pairs)) << c.name;
  }
}

TEST(MonteCarloRulesTest, ClosingUpIsAMoveOnlyWhereItChangesThePosition) {
  model::Position p = Grid(". 3C 3S", "kh");
  ASSERT_TRUE(kRules.Check(p, Move::Of(MoveKind::CloseUp)));
  kRules.Apply(p, Move::Of(MoveKind::CloseUp));
  EXPECT_FALSE(kRules.Check(p, Move::Of(MoveKind::CloseUp))) << "closed and the stock empty";
  EXPECT_EQ(GridText(p).substr(0, 9), "3C 3S KH ");
}

TEST(MonteCarloRulesTest, WonWhenTheTwentySixthPairIsRemoved) {
  // All but the two kings of hearts and spades on the removed pile.
  std::string removed;
  for (const char* suit : {"C", "D", "H", "S"})
    for (const char* v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
      if (std::string(v) != "K" || std::string(suit) == "C" || std::string(suit) == "D")
        removed += std::string(removed.empty() ? "" : " ") + v + suit;
  model::Position p = Grid(". . . . .  . . . KH .  . . . . KS", "", removed);
  p.SetCounter(R::kPairsRemoved, 25);
  EXPECT_FALSE(kRules.IsWon(p));
  EXPECT_FALSE(kRules.IsLost(p));
  ASSERT_EQ(LegalText(p), "closeup, pair grid9 grid15");
  kRules.Apply(p, Move::Of(MoveKind::RemovePair, 8, 14));
  EXPECT_TRUE(kRules.IsWon(p));
  EXPECT_EQ(kRules.StatusText(p), "Pairs removed: 26");
  EXPECT_EQ(LegalText(p), "");
}

TEST(MonteCarloRulesTest, NoCardIsEverLifted) {
  const model::Position p = kRules.Deal(3);
  for (int pile = 0; pile < R::kPileCount; ++pile)
    for (int i = 0; i < p.Size(pile); ++i) EXPECT_FALSE(kRules.CanLift(p, pile, i)) << pile;
}

// The table's layout gives the pixels the game always had, at every card size.
TEST(MonteCarloRulesTest, LayoutGivesTheSamePixelsAtEveryCardSize) {
  const auto piles = kRules.Piles();
  ASSERT_EQ(piles.size(), size_t(R::kPileCount));
  for (const model_test::CardSize& s : model_test::kCardSizes) {
    const int width = 7 * s.cw + 54;
    const int height = 5 * s.ch + 30;
    EXPECT_EQ(kRules.Size().width.Pixels(s.cw, s.ch), width) << s.cw;
    EXPECT_EQ(kRules.Size().height.Pixels(s.cw, s.ch), height) << s.cw;
    auto at = [&](int pile) {
      const model::PileLayout& l = piles[size_t(pile)].layout;
      return std::pair{l.left.Pixels(s.cw, s.ch), l.top.Pixels(s.cw, s.ch)};
    };
    for (int i = R::kFirstGrid; i <= R::kLastGrid; ++i)
      EXPECT_EQ(at(i), std::pair(6 + (i % 5) * (s.cw + 6), 5 + (i / 5) * (s.ch + 4))) << s.cw << " " << i;
    EXPECT_EQ(at(R::kStock), std::pair(6 * s.cw + 42, height - s.ch - 5)) << s.cw;
    EXPECT_EQ(at(R::kRemoved), std::pair(6 * s.cw + 42, 5)) << s.cw;
    for (const model::PileInfo& info : piles) {
      EXPECT_EQ(info.layout.fanX.Pixels(s.cw, s.ch), 0);
      EXPECT_EQ(info.layout.fanY.Pixels(s.cw, s.ch), 0);
    }
  }
  EXPECT_EQ(kRules.PileName(0), "grid1");
  EXPECT_EQ(kRules.PileName(R::kStock), "stock");
  EXPECT_EQ(kRules.PileName(R::kRemoved), "discard");
}

}  // namespace
