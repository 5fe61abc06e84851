#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "PositionText.h"
#include "PyramidRules.h"

using model::Move;
using model::MoveKind;
using model::PyramidRules;
using model_test::Read;
using model_test::Write;

namespace {

using R = PyramidRules;
const R kRules;

// A position from the pyramid's places, the apex first and each row from the left (cards as
// PositionText writes them, "." an empty place, missing places empty), the stock and the
// waste (bottom first), and the removed pile.
model::Position Pyramid(const std::string& places, const std::string& stock = "",
                        const std::string& waste = "", const std::string& removed = "") {
  std::istringstream in(places);
  std::string text;
  std::string token;
  int n = 0;
  while (in >> token) {
    text += (token == "." ? "" : token) + ";";
    ++n;
  }
  for (; n < R::kPyramidCards; ++n) text += ";";
  return Read(kRules, text + stock + ";" + waste + ";" + removed);
}

// The full pyramid of the whole-game test: low cards and kings, apex first.
const char* const kFull =
    "KS  6S 5S  4S 3S 2S  AS 6H 5H KH  4H 3H 2H AH 6D  5D 4D 3D 2D AD KD  6C 5C 4C 3C 2C AC KC";

std::string LegalText(const model::Position& p) { return model_test::LegalMovesText(kRules, p); }

// "stock|waste|removed" as PositionText writes piles.
std::string SideText(const model::Position& p) {
  std::vector<std::string> piles(1);
  for (char ch : Write(p)) {
    if (ch == ';')
      piles.emplace_back();
    else
      piles.back() += ch;
  }
  return piles[R::kStock] + "|" + piles[R::kWaste] + "|" + piles[R::kRemoved];
}

TEST(PyramidRulesTest, DealBuildsThePyramidAndAStockWithItsTopFaceUp) {
  const model::Position p = kRules.Deal(11);
  std::set<int> faces;
  for (int i = R::kFirstPyramid; i <= R::kLastPyramid; ++i) {
    ASSERT_EQ(p.Size(i), 1) << i;
    EXPECT_TRUE(p.Top(i).FaceUp()) << i;
    faces.insert(p.Top(i).FaceIndex());
  }
  ASSERT_EQ(p.Size(R::kStock), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(p.At(R::kStock, i).FaceUp(), i == 23) << "only the stock's top card is face up";
    faces.insert(p.At(R::kStock, i).FaceIndex());
  }
  EXPECT_EQ(faces.size(), 52u);
  EXPECT_TRUE(p.Empty(R::kWaste));
  EXPECT_TRUE(p.Empty(R::kRemoved));
  EXPECT_EQ(kRules.StatusText(p), "Cards removed: 0");
}

TEST(PyramidRulesTest, APlaceIsFreeWhenBothPlacesBelowItAreEmpty) {
  struct Case {
    int pile;
    std::vector<int> emptied;
    bool free;
  };
  const Case cases[] = {
      {4, {7, 8}, true},     {4, {7}, false},      {4, {8}, false},      {0, {1, 2}, true},
      {0, {2}, false},       {20, {26, 27}, true}, {20, {26}, false},    {14, {19, 20}, true},
      {14, {20, 21}, false}, {15, {21, 22}, true}, {21, {}, true},       {27, {}, true},
      {R::kStock, {}, true}, {R::kWaste, {}, true},
  };
  for (const Case& k : cases) {
    model::Position p = Pyramid(kFull);
    for (int pile : k.emptied) p.MoveCards(pile, 0, R::kRemoved);
    EXPECT_EQ(R::IsFree(p, k.pile), k.free) << k.pile;
  }
}

TEST(PyramidRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* places;
    const char* stock;
    const char* waste;
    const char* moves;
  };
  // Bottom row: piles 22 .. 28 in the names below ("pyr22" is place 21).
  const Case cases[] = {
      {"", "", "", ""},
      // Pairs adding up to 13 among free cards; suits do not matter.
      {". . . . . . . . . . . . . . . . . . . . . QH AS JD 2C 7S 6D 5H", "", "",
       "pair pyr22 pyr23, pair pyr24 pyr25, pair pyr26 pyr27"},
      // Other sums do not pair.
      {". . . . . . . . . . . . . . . . . . . . . 7S 7D 8H 8C 9D", "", "", ""},
      // A king goes by itself even when covered; a covered card (5H under AD) does not pair.
      {". . . . . . 5H KH . . QC AD 2D 8S", "", "", "pair pyr11 pyr12, remove pyr8"},
      // The stock top pairs with a pyramid card and with the waste top; only tops count.
      {". . . . . . . . . . . . . . . . . . . . . 5D", "9h 8C", "2c 5C",
       "pair pyr22 stock, pair stock waste, turn"},
      // Kings on the stock and on the waste go by themselves.
      {"", "4h KS", "KD", "remove stock, remove waste, turn"},
      // The empty stock takes the waste back; with both empty there is nothing to do.
      {". . . . . . . . . . . . . . . . . . . . . TD", "", "AC 2C 3C", "pair pyr22 waste, recycle"},
      // The whole pyramid: its bottom row's kings and the kings under it, no pair.
      {kFull, "", "", "remove pyr1, remove pyr10, remove pyr21, remove pyr28"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LegalText(Pyramid(c.places, c.stock, c.waste)), c.moves) << c.places;
}

TEST(PyramidRulesTest, CheckRefusesWhatLegalMovesLeavesOut) {
  // 5H (place 6) lies under AD and 2D; 8C on the stock, QS on the waste.
  const model::Position p = Pyramid(". . . . . . 5H KH . . . AD 2D 3D", "2s 8C", "QS");
  struct Case {
    Move move;
    bool legal;
  };
  const Case cases[] = {
      {Move::Of(MoveKind::RemovePair, 11, R::kWaste), true},   // AD and QS
      {Move::Of(MoveKind::RemovePair, R::kWaste, 11), false},  // the lower pile comes first
      {Move::Of(MoveKind::RemovePair, 6, R::kStock), false},   // 5H and 8C: 5H is covered
      {Move::Of(MoveKind::RemovePair, 12, 13), false},         // 2D and 3D: not 13
      {Move::Of(MoveKind::RemovePair, 0, R::kWaste), false},   // an empty place
      {Move::Of(MoveKind::RemovePair, R::kStock, R::kRemoved), false},
      {Move::Of(MoveKind::RemovePair, 11, 200), false},
      {Move::Of(MoveKind::RemoveOne, 7), true},                // the covered KH
      {Move::Of(MoveKind::RemoveOne, 6), false},
      {Move::Of(MoveKind::RemoveOne, R::kRemoved), false},
      {Move::Of(MoveKind::TurnStock), true},
      {Move::Of(MoveKind::RecycleWaste), false},  // the stock still holds cards
      {Move::Of(MoveKind::CloseUp), false},
      {Move::Cards(R::kStock, 1, R::kWaste), false},
  };
  for (const Case& c : cases) EXPECT_EQ(bool(kRules.Check(p, c.move)), c.legal) << Write(kRules, c.move);
}

TEST(PyramidRulesTest, ApplyOfEveryMoveKind) {
  struct Case {
    const char* name;
    const char* places;
    const char* stock;
    const char* waste;
    Move move;
    const char* side;  // stock|waste|removed after the move
    int removed;
  };
  const Case cases[] = {
      {"the stock top pairs with a pyramid card, the next stock card turns up",
       ". . . . . . . . . . . . . . . . . . . . . 5D", "9h 2s 8D", "TC",
       Move::Of(MoveKind::RemovePair, 21, R::kStock), "9h 2S|TC|5D 8D", 2},
      {"stock top with waste top", "", "9h 2s 8D", "5C", Move::Of(MoveKind::RemovePair, R::kStock, R::kWaste),
       "9h 2S||8D 5C", 2},
      {"a king from the stock", "", "4h KS", "", Move::Of(MoveKind::RemoveOne, R::kStock), "4H||KS", 1},
      {"a covered king", ". . . . . . . KH . . . . 2D 3D", "4H", "", Move::Of(MoveKind::RemoveOne, 7), "4H||KH",
       1},
      {"turning the stock: its top to the waste, the next turned up", "", "ah 2h 3H", "JD",
       Move::Of(MoveKind::TurnStock), "ah 2H|JD 3H|", 0},
      {"turning the last stock card leaves the stock empty", "", "3H", "",
       Move::Of(MoveKind::TurnStock), "|3H|", 0},
      {"the waste goes back in its first order, the top card turned up", "", "", "AC 2C 3C",
       Move::Of(MoveKind::RecycleWaste), "3c 2c AC||", 0},
  };
  for (const Case& c : cases) {
    model::Position p = Pyramid(c.places, c.stock, c.waste);
    ASSERT_TRUE(kRules.Check(p, c.move)) << c.name;
    kRules.Apply(p, c.move);
    EXPECT_EQ(SideText(p), c.side) << c.name;
    EXPECT_EQ(p.Counter(R::kCardsRemoved), c.removed) << c.name;
    EXPECT_EQ(kRules.StatusText(p), "Cards removed: " + std::to_string(c.removed)) << c.name;
  }
}

TEST(PyramidRulesTest, TheWasteMayBeTurnedBackAnyNumberOfTimes) {
  model::Position p = Pyramid("", "ac 2c 3C");
  const model::Position dealt = p;
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(kRules.Check(p, Move::Of(MoveKind::TurnStock)));
      kRules.Apply(p, Move::Of(MoveKind::TurnStock));
    }
    ASSERT_TRUE(kRules.Check(p, Move::Of(MoveKind::RecycleWaste)));
    kRules.Apply(p, Move::Of(MoveKind::RecycleWaste));
    EXPECT_EQ(p, dealt) << pass;
  }
}

// Every low card pairs with the stock's top card when its turn comes, from the bottom right of
// the pyramid to the apex; the four kings go by themselves. The last card wins.
TEST(PyramidRulesTest, WholeGameToTheFiftySecondCard) {
  model::Position p = Pyramid(kFull, "7s 8s 9s Ts Js Qs 7h 8h 9h Th Jh Qh 7d 8d 9d Td Jd Qd 7c 8c 9c Tc Jc QC");
  for (int pile = R::kLastPyramid; pile >= R::kFirstPyramid; --pile) {
    EXPECT_FALSE(kRules.IsWon(p));
    const Move m = p.Top(pile).Value() == model::kKing ? Move::Of(MoveKind::RemoveOne, pile)
                                                        : Move::Of(MoveKind::RemovePair, pile, R::kStock);
    ASSERT_TRUE(kRules.Check(p, m)) << Write(kRules, m);
    kRules.Apply(p, m);
  }
  EXPECT_TRUE(kRules.IsWon(p));
  EXPECT_FALSE(kRules.IsLost(p));
  EXPECT_EQ(p.Size(R::kRemoved), 52);
  EXPECT_EQ(kRules.StatusText(p), "Cards removed: 52");
  EXPECT_EQ(LegalText(p), "");
}

TEST(PyramidRulesTest, NoCardIsEverLifted) {
  const model::Position p = kRules.Deal(3);
  for (int pile = 0; pile < R::kPileCount; ++pile)
    for (int i = 0; i < p.Size(pile); ++i) EXPECT_FALSE(kRules.CanLift(p, pile, i)) << pile;
}

// The table's layout gives the pixels the game always had, at every card size.
TEST(PyramidRulesTest, LayoutGivesTheSamePixelsAtEveryCardSize) {
  const auto piles = kRules.Piles();
  ASSERT_EQ(piles.size(), size_t(R::kPileCount));
  for (const model_test::CardSize& s : model_test::kCardSizes) {
    EXPECT_EQ(kRules.Size().width.Pixels(s.cw, s.ch), 7 * s.cw + 54) << s.cw;
    EXPECT_EQ(kRules.Size().height.Pixels(s.cw, s.ch), s.ch + 6 * (s.ch / 3) + 34) << s.cw;
    auto at = [&](int pile) {
      const model::PileLayout& l = piles[size_t(pile)].layout;
      return std::pair{l.left.Pixels(s.cw, s.ch), l.top.Pixels(s.cw, s.ch)};
    };
    for (int r = 0; r < R::kRows; ++r)
      for (int k = 0; k <= r; ++k) {
        const int x = 6 + (s.cw + 6) * (k + (6 - r) / 2) + (r % 2 == 1 ? s.cw / 2 : 0);
        const int y = 5 + r * (s.ch / 3 + 4);
        EXPECT_EQ(at(R::kRowStart[size_t(r)] + k), std::pair(x, y)) << s.cw << " row " << r << " card " << k;
      }
    EXPECT_EQ(at(R::kStock), std::pair(6, 5)) << s.cw;
    EXPECT_EQ(at(R::kWaste), std::pair(6 * s.cw + 42, 5)) << s.cw;
    EXPECT_EQ(at(R::kRemoved), std::pair(0, 0)) << s.cw;
    for (const model::PileInfo& info : piles) {
      EXPECT_EQ(info.layout.fanX.Pixels(s.cw, s.ch), 0);
      EXPECT_EQ(info.layout.fanY.Pixels(s.cw, s.ch), 0);
    }
  }
  EXPECT_EQ(kRules.PileName(0), "pyr1");
  EXPECT_EQ(kRules.PileName(R::kWaste), "waste");
  EXPECT_EQ(kRules.PileName(R::kRemoved), "discard");
}

}  // namespace
