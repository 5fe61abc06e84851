/*
 * Checks the Diplomat rules. The deal gives two copies of every card, four face up in each of
 * eight columns and 72 in the stock, and the table is laid out in pixels at every card size.
 * Further cases cover which cards can be lifted, which moves are legal at the normal and hard
 * levels, what Apply changes, and when the game is won. Positions are built from text with Read,
 * the level is then set as a counter, and results are compared through Write and LegalMovesText,
 * so each case reads as before and after text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "DiplomatRules.h"
#include "PositionText.h"

using model::CardId;
using model::DiplomatRules;
using model::Move;
using model::MoveKind;
using model::Position;
using model_test::Read;
using model_test::Write;

namespace {

// One rules object shared by every test. It is const, so only its const methods are called.
const DiplomatRules kRules;
using D = DiplomatRules;

// Piles: stock ; waste ; found1..found8 ; col1..col8
constexpr const char* kBeforeColumns = ";;;;;;;;;;";  // an empty stock, waste and foundations
// Pile indices: c0 + i is column i + 1 and f0 + i is foundation i + 1, matching the "colN" and
// "foundN" names in the move text.
constexpr int c0 = D::kFirstColumn;
constexpr int f0 = D::kFirstFoundation;

// `text` after the stock, the waste and the eight foundations: the columns.
Position Columns(const std::string& text, int level = D::kNormal) {
  // The ten empty fields put the first ';'-separated field of `text` into col1. For example,
  // Columns("2H AH;2H AH") puts 2H AH into col1 and col2, each with AH on top.
  Position p = Read(kRules, kBeforeColumns + text);
  // The level is set after Read because the position text carries none. Cases that leave it out
  // play at the normal level.
  p.SetCounter(D::kLevel, level);
  return p;
}

// Legal moves as comma-separated text, each written as "source:index>destination", for example
// "col1:1>found1".
std::string LegalText(const Position& p) { return model_test::LegalMovesText(kRules, p); }

// The deal holds 8 × 4 + 72 = 104 cards, two full decks.
TEST(DiplomatRulesTest, DealGivesEveryCardTwiceFourFaceUpInEachColumn) {
  const Position p = kRules.Deal(9, D::kNormal);
  ASSERT_TRUE(kRules.Fits(p));
  for (int c = D::kFirstColumn; c <= D::kLastColumn; ++c) {
    ASSERT_EQ(p.Size(c), 4) << c;
    for (CardId card : p.Pile(c)) EXPECT_TRUE(card.FaceUp());
  }
  ASSERT_EQ(p.Size(D::kStock), 72);
  for (CardId card : p.Pile(D::kStock)) EXPECT_FALSE(card.FaceUp());
  EXPECT_TRUE(p.Empty(D::kWaste));
  for (int f = D::kFirstFoundation; f <= D::kLastFoundation; ++f) EXPECT_TRUE(p.Empty(f));
  std::map<int, std::set<int>> copies;
  for (int pile = 0; pile < D::kPileCount; ++pile)
    for (CardId card : p.Pile(pile)) EXPECT_TRUE(copies[card.FaceIndex()].insert(card.Copy()).second);
  // Together with the next check, each of the 52 faces must appear with copies exactly {0, 1}.
  EXPECT_EQ(copies.size(), 52u);
  for (const auto& [face, seen] : copies) EXPECT_EQ(seen, (std::set<int>{0, 1})) << face;
  EXPECT_EQ(p.Counter(D::kFoundationCards), 0);
  // The level is kept; any level but normal plays hard.
  EXPECT_EQ(kRules.Deal(9, D::kNormal).Counter(D::kLevel), D::kNormal);
  EXPECT_EQ(kRules.Deal(9, D::kHard).Counter(D::kLevel), D::kHard);
  // A level outside the named ones, here 5, is stored as hard.
  EXPECT_EQ(kRules.Deal(9, 5).Counter(D::kLevel), D::kHard);
  // Deal 9 at level 1 must write the same text as deal 9 at the normal level, because the level
  // changes only the rules, not the cards.
  EXPECT_EQ(Write(kRules.Deal(9, 1)), Write(p)) << "the level does not change the cards";
}

// Expected pixels for each card size: the stock and waste sit at x 6, and pile i of the eight at 6
// + (i + 1) × (cw + 6). For cw 68, foundation 1 is at x 80 and the width is 9 × 68 + 66 = 678.
// `dy` is the downward fan of the columns.
TEST(DiplomatRulesTest, LayoutGivesTheTablesPixelsAtEveryCardSize) {
  struct Case {
    int cw, ch, dy;
  };
  const Case cases[] = {{68, 100, 10},  {88, 130, 14},  {101, 150, 16}, {114, 169, 18},
                        {128, 189, 20}, {141, 208, 22}, {154, 228, 24}, {176, 260, 28}};
  const auto piles = kRules.Piles();
  ASSERT_EQ(piles.size(), size_t(D::kPileCount));
  for (const Case& k : cases) {
    // Extent::Pixels turns a layout extent into pixels for the given card width and height.
    auto px = [&](const model::Extent& e) { return e.Pixels(k.cw, k.ch); };
    auto expectAt = [&](int pile, model::PileRole role, int left, int top, int dy) {
      const model::PileLayout& l = piles[size_t(pile)].layout;
      EXPECT_EQ(piles[size_t(pile)].role, role) << pile;
      EXPECT_EQ(px(l.left), left) << k.cw << " pile " << pile;
      EXPECT_EQ(px(l.top), top) << k.cw << " pile " << pile;
      EXPECT_EQ(px(l.fanX), 0) << k.cw << " pile " << pile;
      EXPECT_EQ(px(l.fanY), dy) << k.cw << " pile " << pile;
    };
    EXPECT_EQ(px(kRules.Size().width), 9 * k.cw + 66) << k.cw;
    EXPECT_EQ(px(kRules.Size().height), 5 * k.ch) << k.cw;
    expectAt(D::kStock, model::PileRole::Stock, 6, 5, 0);
    // The waste and the columns start at ch + 9, below the top row that starts at y 5.
    expectAt(D::kWaste, model::PileRole::Waste, 6, k.ch + 9, 0);
    for (int i = 0; i < 8; ++i) {
      const int x = 6 + (i + 1) * (k.cw + 6);
      expectAt(f0 + i, model::PileRole::Foundation, x, 5, 0);
      expectAt(c0 + i, model::PileRole::Column, x, k.ch + 9, k.dy);
    }
  }
}

// Stock KC, waste 4D 5D, found1 AH, col1 9C 8H 7S, and the remaining columns empty. Only index 2
// of col1 (7S) and index 1 of the waste (5D) are tops; indices 3 and -1 are out of range and
// refused.
TEST(DiplomatRulesTest, OnlyTopCardsOfTheWasteAndColumnsLift) {
  const Position p = Read(kRules, "KC;4D 5D;AH;;;;;;;;9C 8H 7S");
  struct Case {
    int pile;
    int index;
    bool lifts;
  };
  const Case cases[] = {
      {c0, 2, true},   {c0, 1, false},  {c0, 0, false}, {c0, 3, false}, {c0, -1, false},
      {D::kWaste, 1, true}, {D::kWaste, 0, false}, {D::kStock, 0, false}, {f0, 0, false},
      {c0 + 1, 0, false},  // an empty column
  };
  for (const Case& k : cases) EXPECT_EQ(kRules.CanLift(p, k.pile, k.index), k.lifts) << k.pile << " " << k.index;
}

// The expected strings give the moves in the order LegalMovesText produces them.
TEST(DiplomatRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* position;
    int level;
    const char* moves;
  };
  const Case cases[] = {
      {"", D::kNormal, ""},
      // The stock turns while it holds a card; the empty stock is never refilled. (At the
      // hard level the waste's three has nowhere to go.)
      {"5C;3H", D::kHard, "turn"},
      {";3H", D::kHard, ""},
      // An ace to any empty foundation; one lower of any suit onto a column.
      {";;;;;;;;;;9C AS;8H;KC;KC;KC;KC;KC;KC", D::kNormal,
       "col1:1>found1, col1:1>found2, col1:1>found3, col1:1>found4, col1:1>found5, "
       "col1:1>found6, col1:1>found7, col1:1>found8"},
      {";;;;;;;;;;9C;8H;8S;KC;KC;KC;KC;KC", D::kNormal, "col2:0>col1, col3:0>col1"},
      // The waste's top goes onto a foundation that it continues, and onto a column.
      {";3C 2D;AD;AH;;;;;;;3C;KC;KC;KC;KC;KC;KC;KC", D::kNormal, "waste:1>col1, waste:1>found1"},
      // An empty column takes any card at the normal level, only a king at the hard one.
      {";;;;;;;;;;QD;KD;5C;5C;5C;5C;5C", D::kNormal,
       "col1:0>col2, col1:0>col8, col2:0>col8, col3:0>col8, col4:0>col8, col5:0>col8, "
       "col6:0>col8, col7:0>col8"},
      {";;;;;;;;;;QD;KD;5C;5C;5C;5C;5C", D::kHard, "col1:0>col2, col2:0>col8"},
  };
  for (const Case& c : cases) {
    Position p = Read(kRules, c.position);
    p.SetCounter(D::kLevel, c.level);
    EXPECT_EQ(LegalText(p), c.moves) << c.position << " level " << c.level;
  }
}

// Level 0 plays normal and level 1 plays hard. Every case also requires an empty message, legal or
// not.
TEST(DiplomatRulesTest, MovesFollowTheRules) {
  struct Case {
    const char* name;
    int level;
    const char* position;
    Move move;
    bool legal;
  };
  const Case cases[] = {
      {"ace on an empty foundation", 0, ";;;;;;;;;;9C AS", Move::Cards(c0, 1, f0), true},
      {"two on an empty foundation", 0, ";;;;;;;;;;2S", Move::Cards(c0, 0, f0), false},
      {"next of the suit", 0, ";;AS;;;;;;;;2S", Move::Cards(c0, 0, f0), true},
      {"next of another suit", 0, ";;AS;;;;;;;;2H", Move::Cards(c0, 0, f0), false},
      {"one lower, any suit", 0, ";;;;;;;;;;8H;7H", Move::Cards(c0 + 1, 0, c0), true},
      {"two lower", 0, ";;;;;;;;;;8H;6C", Move::Cards(c0 + 1, 0, c0), false},
      {"queen on an empty column, normal", 0, ";;;;;;;;;;;QD", Move::Cards(c0 + 1, 0, c0), true},
      {"queen on an empty column, hard", 1, ";;;;;;;;;;;QD", Move::Cards(c0 + 1, 0, c0), false},
      {"king on an empty column, hard", 1, ";;;;;;;;;;;KD", Move::Cards(c0 + 1, 0, c0), true},
      {"a card under the top", 0, ";;;;;;;;;;8H 7C;;9S", Move::Cards(c0, 0, c0 + 2), false},
      {"never onto the waste", 0, ";5C;;;;;;;;;4C", Move::Cards(c0, 0, D::kWaste), false},
      {"never onto the stock", 0, "5c;;;;;;;;;;4C", Move::Cards(c0, 0, D::kStock), false},
      {"never from a foundation", 0, ";;AS;;;;;;;;", Move::Cards(f0, 0, c0), false},
      {"never from the stock", 0, "KC;;;;;;;;;;", Move::Cards(D::kStock, 0, c0), false},
      {"never onto itself", 0, ";;;;;;;;;;KC", Move::Cards(c0, 0, c0), false},
      {"no pile beyond the last", 0, ";;;;;;;;;;KC", Move::Cards(c0, 0, D::kPileCount), false},
      {"no deal row", 0, "KC", Move::Of(MoveKind::DealRow), false},
      {"no turning back of the waste", 0, ";KC", Move::Of(MoveKind::RecycleWaste), false},
      {"the empty stock does not turn", 0, ";KC", Move::Of(MoveKind::TurnStock), false},
  };
  for (const Case& k : cases) {
    Position p = Read(kRules, k.position);
    p.SetCounter(D::kLevel, k.level);
    // Check returns a Verdict carrying `legal` and `message`.
    const model::Verdict v = kRules.Check(p, k.move);
    EXPECT_EQ(v.legal, k.legal) << k.name;
    EXPECT_EQ(v.message, "") << k.name << ": every refusal is silent";
  }
}

// The after-texts list all 18 piles as Write prints them, including piles the before-text left
// out. Only a move onto a foundation raises kFoundationCards.
TEST(DiplomatRulesTest, ApplyOfEveryMoveKind) {
  struct Case {
    const char* name;
    const char* before;
    Move move;
    const char* after;
    int foundationCards;
  };
  const Case cases[] = {
      {"the stock turns its top card up onto the waste", "ac 2d;3H", Move::Of(MoveKind::TurnStock),
       "ac;3H 2D;;;;;;;;;;;;;;;;", 0},
      {"a card onto a foundation counts", ";;AS;;;;;;;;3C 2S", Move::Cards(c0, 1, f0),
       ";;AS 2S;;;;;;;;3C;;;;;;;", 1},
      {"the waste onto a column", ";4D 6D;;;;;;;;;7S", Move::Cards(D::kWaste, 1, c0),
       ";4D;;;;;;;;;7S 6D;;;;;;;", 0},
      // Nothing turns up: every card of a column is face up already.
      {"a column onto a column", ";;;;;;;;;;9S;4C 8D", Move::Cards(c0 + 1, 1, c0),
       ";;;;;;;;;;9S 8D;4C;;;;;;", 0},
  };
  for (const Case& k : cases) {
    Position p = Read(kRules, k.before);
    // The Verdict is tested directly in ASSERT_TRUE, so it converts to bool.
    ASSERT_TRUE(kRules.Check(p, k.move)) << k.name;
    kRules.Apply(p, k.move);
    EXPECT_EQ(Write(p), k.after) << k.name;
    EXPECT_EQ(p.Counter(D::kFoundationCards), k.foundationCards) << k.name;
  }
}

// The AH of col1 starts found1 and the AH of col2 starts found6. Then col2's 2H goes onto found1
// and col1's 2H onto found6, so a two continues either ace, whichever copy it is.
TEST(DiplomatRulesTest, TwoAcesOfASuitStartTwoFoundationsThatEitherCopyContinues) {
  Position p = Columns("2H AH;2H AH");
  for (const Move& m : {Move::Cards(c0, 1, f0), Move::Cards(c0 + 1, 1, f0 + 5),
                        Move::Cards(c0 + 1, 0, f0), Move::Cards(c0, 0, f0 + 5)}) {
    ASSERT_TRUE(kRules.Check(p, m)) << Write(kRules, m);
    kRules.Apply(p, m);
  }
  EXPECT_EQ(Write(p), ";;AH 2H;;;;;AH 2H;;;;;;;;;;");
  EXPECT_EQ(p.Counter(D::kFoundationCards), 4);
  // The two aces are different copies; so are the twos.
  EXPECT_NE(p.At(f0, 0).Copy(), p.At(f0 + 5, 0).Copy());
}

TEST(DiplomatRulesTest, WonWithTheHundredAndFourthFoundationCard) {
  // The stock turns up every card in foundation order: both copies of each card, suit by suit.
  static const char kValues[] = "A23456789TJQK";
  static const char kSuits[] = "CDHS";
  std::vector<std::string> order;
  for (int v = 0; v < 13; ++v)
    for (int s = 0; s < 4; ++s)
      for (int copy = 0; copy < 2; ++copy) order.push_back({char(std::tolower(kValues[v])), char(std::tolower(kSuits[s]))});
  std::string stock;
  // The stock text is reversed so that order[0] ends up last, on top of the stock, and turns up
  // first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) stock += (stock.empty() ? "" : " ") + *it;
  Position p = Read(kRules, stock);
  for (size_t i = 0; i < order.size(); ++i) {
    // The game must not count as won before any of the 104 foundation moves.
    EXPECT_FALSE(kRules.IsWon(p)) << i;
    ASSERT_TRUE(kRules.Check(p, Move::Of(MoveKind::TurnStock)));
    kRules.Apply(p, Move::Of(MoveKind::TurnStock));
    // Move i goes to foundation 2 × suit + copy. For example, i = 2 is the first ad: suit (2 / 2)
    // % 4 = 1 and copy 0, so it goes to f0 + 2; its second copy, i = 3, goes to f0 + 3.
    const int suit = int(i / 2) % 4;
    const int copy = int(i % 2);
    const Move m = Move::Cards(D::kWaste, 0, f0 + 2 * suit + copy);
    ASSERT_TRUE(kRules.Check(p, m)) << order[i];
    kRules.Apply(p, m);
  }
  EXPECT_TRUE(kRules.IsWon(p));
  // The counter has reached kDeckCards, every card of both decks.
  EXPECT_EQ(p.Counter(D::kFoundationCards), D::kDeckCards);
  std::vector<Move> moves;
  // With the stock, waste and columns empty, the won position offers no legal move at all.
  kRules.LegalMoves(p, moves);
  EXPECT_TRUE(moves.empty());
}

}  // namespace
