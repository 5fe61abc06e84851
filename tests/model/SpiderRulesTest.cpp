/*
 * Tests SpiderRules on positions written as text: ten columns, then the stock, then the discard
 * pile. It covers the deal at each level, the layout in pixels, which cards may be lifted, the
 * legal-move lists, when the stock may deal and the message it refuses with, what Apply does to
 * each kind of move, and how a finished run is removed. Last comes the win after the eighth run.
 * Each table case is read, checked, applied and compared through Write or LegalMovesText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "PositionText.h"
#include "SpiderRules.h"

using model::CardId;
using model::Move;
using model::MoveKind;
using model::Position;
using model::SpiderRules;
using model_test::Read;
using model_test::Write;

namespace {

// One const rules object is shared by all the tests, and S names its static constants.
const SpiderRules kRules;
using S = SpiderRules;

// Piles: col1..col10 ; stock ; discard
constexpr const char* kNoEmptyColumn = "There must be a card in every column to add new cards!";

// The legal moves, sorted as text.
std::string LegalText(const Position& p) { return model_test::LegalMovesText(kRules, p); }

// `list` ("a, b, c") sorted as LegalText sorts.
std::string Sorted(const std::string& list) {
  // Splits the list on ", " and sorts it as LegalMovesText does, so a table may list moves in any
  // order. An empty list yields "", which is what a position with no moves gives.
  std::vector<std::string> parts;
  for (size_t at = 0; at < list.size();) {
    // When no comma is left, find returns npos; the min clamps it to the string's end, so the last
    // part is taken and `at` moves past the end, which stops the loop.
    const size_t comma = std::min(list.find(", ", at), list.size());
    parts.push_back(list.substr(at, comma - at));
    at = comma + 2;
  }
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (const std::string& t : parts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

// "KS QS ... AS": a complete run of `suit`, the king at the bottom.
std::string RunOf(char suit, int from = model::kKing, int to = model::kAce) {
  // Counts down from `from` to `to`: RunOf('H', 13, 2) gives the twelve cards KH down to 2H,
  // without the ace.
  static const char kValues[] = "A23456789TJQK";
  std::string out;
  for (int v = from; v >= to; --v) {
    if (!out.empty()) out += ' ';
    out += kValues[v - 1];
    out += suit;
  }
  return out;
}

TEST(SpiderRulesTest, EachLevelDealsItsSuitsInTheirCopies) {
  struct Case {
    int level;          // asked for
    int levelKept;      // in the counter
    std::set<int> suits;
    int copies;
  };
  // Each level must deal 104 cards, 10 columns of 6 plus 44 in the stock: 13 faces × 8 copies for
  // one suit, 26 × 4 for two, 52 × 2 for four. A level outside 0..2 is stored as 0.
  const Case cases[] = {
      {S::kOneSuit, 0, {model::kSpades}, 8},
      {S::kTwoSuits, 1, {model::kHearts, model::kSpades}, 4},
      {S::kFourSuits, 2, {model::kClubs, model::kDiamonds, model::kHearts, model::kSpades}, 2},
      {7, 0, {model::kSpades}, 8},   // a stored level outside 0 .. 2 deals spades
      {-1, 0, {model::kSpades}, 8},
  };
  for (const Case& k : cases) {
    const Position p = kRules.Deal(11, k.level);
    ASSERT_TRUE(kRules.Fits(p));
    EXPECT_EQ(p.Counter(S::kLevel), k.levelKept) << k.level;
    EXPECT_EQ(p.Counter(S::kRunsRemoved), 0);
    for (int j = 0; j < S::kColumnCount; ++j) {
      ASSERT_EQ(p.Size(j), 6) << j;
      // In each six-card column only the card at index 5, the top one, is face up.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(p.At(j, i).FaceUp(), i == 5) << j << " " << i;
    }
    ASSERT_EQ(p.Size(S::kStock), 44);
    for (CardId c : p.Pile(S::kStock)) EXPECT_FALSE(c.FaceUp());
    EXPECT_TRUE(p.Empty(S::kDiscard));
    // Every card of the level's suits, each copy number once.
    std::map<int, std::set<int>> copies;
    for (int pile = 0; pile < S::kPileCount; ++pile)
      for (CardId c : p.Pile(pile)) {
        EXPECT_TRUE(k.suits.count(c.Suit())) << "level " << k.level;
        // insert reports false when that copy number was already seen for the same face, which
        // would mean a duplicate card.
        EXPECT_TRUE(copies[c.FaceIndex()].insert(c.Copy()).second) << "level " << k.level;
      }
    EXPECT_EQ(copies.size(), k.suits.size() * 13) << "level " << k.level;
    for (const auto& [face, seen] : copies) EXPECT_EQ(int(seen.size()), k.copies) << "level " << k.level;
  }
  // Dealing the same seed twice gives the same text; a different seed gives a different deal.
  EXPECT_EQ(Write(kRules.Deal(3, 2)), Write(kRules.Deal(3, 2))) << "a seed deals alike every time";
  EXPECT_NE(Write(kRules.Deal(3, 2)), Write(kRules.Deal(4, 2)));
}

TEST(SpiderRulesTest, LayoutGivesTheTablesPixelsAtEveryCardSize) {
  struct Case {
    int cw, ch, dy, discardDx;
  };
  // Each case gives a card size with the expected fan step of the columns (dy) and of the discard
  // pile (discardDx).
  const Case cases[] = {{68, 100, 10, 13},  {88, 130, 14, 18},  {101, 150, 16, 20},
                        {114, 169, 18, 23}, {128, 189, 20, 26}, {141, 208, 22, 28},
                        {154, 228, 24, 31}, {176, 260, 28, 36}};
  const auto piles = kRules.Piles();
  ASSERT_EQ(piles.size(), size_t(S::kPileCount));
  for (const Case& k : cases) {
    auto px = [&](const model::Extent& e) { return e.Pixels(k.cw, k.ch); };
    EXPECT_EQ(px(kRules.Size().width), 10 * k.cw + 72) << k.cw;
    EXPECT_EQ(px(kRules.Size().height), 5 * k.ch) << k.cw;
    for (int j = 0; j < S::kColumnCount; ++j) {
      const model::PileLayout& l = piles[size_t(j)].layout;
      EXPECT_EQ(piles[size_t(j)].role, model::PileRole::Column);
      EXPECT_EQ(px(l.left), 6 + j * (k.cw + 6)) << k.cw << " col " << j;
      EXPECT_EQ(px(l.top), 5);
      EXPECT_EQ(px(l.fanX), 0);
      EXPECT_EQ(px(l.fanY), k.dy) << k.cw;
    }
    // Stock and discard sit one card height plus 5 above the table's bottom: for 68×100 that is
    // 500 - 100 - 5 = 395, the stock at left 6 and the discard at 3·68 + 6 = 210.
    const int bottom = 5 * k.ch - k.ch - 5;
    const model::PileLayout& stock = piles[S::kStock].layout;
    EXPECT_EQ(piles[S::kStock].role, model::PileRole::Stock);
    EXPECT_EQ(px(stock.left), 6);
    EXPECT_EQ(px(stock.top), bottom) << k.cw;
    EXPECT_EQ(px(stock.fanX) + px(stock.fanY), 0);
    const model::PileLayout& discard = piles[S::kDiscard].layout;
    EXPECT_EQ(piles[S::kDiscard].role, model::PileRole::Discard);
    EXPECT_EQ(px(discard.left), 3 * k.cw + 6) << k.cw;
    EXPECT_EQ(px(discard.top), bottom) << k.cw;
    EXPECT_EQ(px(discard.fanX), k.discardDx) << k.cw;
    EXPECT_EQ(px(discard.fanY), 0);
  }
}

TEST(SpiderRulesTest, PressLiftsTheTopCardOrAFaceUpRunOfOneSuit) {
  struct Case {
    const char* name;
    const char* position;
    int pile;
    std::vector<int> liftable;  // indices
  };
  const Case cases[] = {
      {"run of one suit over other suits", "2c 9D 8H 7S 6S 5S", 0, {3, 4, 5}},
      {"face-down card it would continue", "6s 5S 4S", 0, {1, 2}},
      {"one higher but of another suit", "8S 7H 6H", 0, {1, 2}},
      {"same suit with a gap in value", "9S 7S 6S", 0, {1, 2}},
      {"a whole column", "KD QD JD", 0, {0, 1, 2}},
      {"empty column", "", 0, {}},
      {"stock", ";;;;;;;;;;AH", S::kStock, {}},
      {"discard", ";;;;;;;;;;;KD", S::kDiscard, {}},
  };
  for (const Case& k : cases) {
    const Position p = Read(kRules, k.position);
    std::vector<int> liftable;
    // The probe runs from -1 to Size inclusive, so out-of-range indices must be refused too. In
    // "2c 9D 8H 7S 6S 5S" only the spade run 7S 6S 5S lifts, at indices 3..5, because 8H breaks
    // the suit.
    for (int i = -1; i <= p.Size(k.pile); ++i)
      if (kRules.CanLift(p, k.pile, i)) liftable.push_back(i);
    EXPECT_EQ(liftable, k.liftable) << k.name;
  }
}

TEST(SpiderRulesTest, LegalMovesOfSmallPositions) {
  struct Case {
    const char* position;
    const char* moves;  // in any order
  };
  const Case cases[] = {
      // Nothing at all: the stock is empty, so not even a deal.
      {"", ""},
      // One lower of any suit; a run by its lowest card or its top; nothing else fits.
      {"7S;6D;9H 8H;KC;KC;KC;KC;KC;KC;2C", "col1:0>col3, col2:0>col1"},
      {"5C;4H 3H;3D;3S;KS;KS;KS;KS;KS;2C;aS",
       "col2:0>col1, col10:0>col2, col10:0>col3, col10:0>col4, deal"},
      // Any card or run onto the empty column; a face-down card lifts nothing; no deal while
      // ten cards leave a column empty.
      {"7S;2c 9H 8H;KC;KC;KC;KC;KC;KC;KC;;aH",
       "col1:0>col2, col1:0>col10, col2:1>col10, col2:2>col10, col3:0>col10, col4:0>col10, "
       "col5:0>col10, col6:0>col10, col7:0>col10, col8:0>col10, col9:0>col10"},
      // Two cards of different suits: only the top one lifts. Fewer than ten cards on the
      // table: the stock deals although columns are empty.
      {";;;;KH 5S;;;;;;aH",
       "col5:1>col1, col5:1>col2, col5:1>col3, col5:1>col4, col5:1>col6, col5:1>col7, "
       "col5:1>col8, col5:1>col9, col5:1>col10, deal"},
  };
  // The expected list is re-sorted because LegalText sorts by string and the table's order is
  // free.
  for (const Case& c : cases) EXPECT_EQ(LegalText(Read(kRules, c.position)), Sorted(c.moves)) << c.position;
}

TEST(SpiderRulesTest, TheStockDealsWhenEveryColumnHoldsACardOrTooFewCardsRemain) {
  struct Case {
    const char* name;
    const char* position;
    bool legal;
    const char* message;
  };
  // Check answers with a Verdict; an empty message means a refusal without text. Ten or more cards
  // with an empty column refuse the deal with kNoEmptyColumn, while nine cards or fewer deal
  // anyway.
  const Case cases[] = {
      {"every column filled", "5S;6S;7S;8S;9S;TS;JS;QS;KS;4S;aS", true, ""},
      {"ten cards, one column empty", "4S 5S;6S;7S;8S;9S;TS;JS;QS;KS;;aS", false, kNoEmptyColumn},
      {"nine cards in nine columns", "5S;6S;7S;8S;9S;TS;JS;QS;KS;;aS", true, ""},
      {"nine cards in one column", ";;;;KH QH JH TH 9H 8H 7H 6H 5H;;;;;;aH", true, ""},
      {"no cards on the table", ";;;;;;;;;;aH", true, ""},
      {"empty stock, every column filled", "5S;6S;7S;8S;9S;TS;JS;QS;KS;4S;", false, ""},
      // The refusal for the empty column comes first, as the click shows it.
      {"empty stock, a column empty", "4S 5S;6S;7S;8S;9S;TS;JS;QS;KS;;", false, kNoEmptyColumn},
  };
  for (const Case& k : cases) {
    const model::Verdict v = kRules.Check(Read(kRules, k.position), Move::Of(MoveKind::DealRow));
    EXPECT_EQ(v.legal, k.legal) << k.name;
    EXPECT_EQ(v.message, k.message) << k.name;
  }
}

TEST(SpiderRulesTest, ApplyOfEveryMoveKind) {
  struct Case {
    const char* name;
    const char* before;
    Move move;
    const char* after;
  };
  // Dealing takes the stock from the top: JH goes to col1, TH to col2 and so on down to 2H on
  // col10, each face up, and "ah" stays in the stock. With two stock cards, only col1 and col2 get
  // one.
  const Case cases[] = {
      {"the source's new top card turns up", "7S;kh 6D", Move::Cards(1, 1, 0), "7S 6D;KH;;;;;;;;;;"},
      {"a run moves whole", "6C;2c 5H 4H 3H", Move::Cards(1, 1, 0), "6C 5H 4H 3H;2C;;;;;;;;;;"},
      {"a whole column onto an empty one", "QH JH", Move::Cards(0, 0, 5), ";;;;;QH JH;;;;;;"},
      {"the stock deals face up, its top card to the first column",
       "AS;2S;3S;4S;5S;6S;7S;8S;9S;TS;ah 2h 3h 4h 5h 6h 7h 8h 9h th jh",
       Move::Of(MoveKind::DealRow),
       "AS JH;2S TH;3S 9H;4S 8H;5S 7H;6S 6H;7S 5H;8S 4H;9S 3H;TS 2H;ah;"},
      {"a short stock deals to the first columns only", "AS;2S;3S;4S;5S;6S;7S;8S;9S;TS;ah 2h",
       Move::Of(MoveKind::DealRow), "AS 2H;2S AH;3S;4S;5S;6S;7S;8S;9S;TS;;"},
  };
  for (const Case& k : cases) {
    Position p = Read(kRules, k.before);
    ASSERT_TRUE(kRules.Check(p, k.move)) << k.name;
    kRules.Apply(p, k.move);
    EXPECT_EQ(Write(p), k.after) << k.name;
    // None of these moves finishes a run, so the counter of removed runs stays 0.
    EXPECT_EQ(p.Counter(S::kRunsRemoved), 0) << k.name;
  }
}

TEST(SpiderRulesTest, AFinishedRunGoesToTheDiscardPileAceFirst) {
  struct Case {
    const char* name;
    std::string before;
    Move move;
    std::string firstColumn;  // after the move
    std::string discard;
  };
  // Moving AH onto the twelve hearts in col1 completes KH..AH. The run goes to the discard with
  // the ace at the bottom, and 9d, now on top of col1, turns up. In the deal case, the stock's top
  // "as" lands on col1.
  const Case cases[] = {
      {"completed by a move", "9d " + RunOf('H', 13, 2) + ";4c AH", Move::Cards(1, 1, 0), "9D",
       "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH"},
      {"completed by the stock",
       "4s " + RunOf('S', 13, 2) + ";9H;9H;9H;9H;9H;9H;9H;9H;9H;3h 3h 3h 3h 3h 3h 3h 3h 3h as",
       Move::Of(MoveKind::DealRow), "4S", "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS"},
      // The faces of a run are not looked at: a king still face down goes with it, as it lies.
      {"a face-down king goes with its run", "kh " + RunOf('H', 12, 2) + ";AH", Move::Cards(1, 0, 0),
       "", "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH kh"},
  };
  for (const Case& k : cases) {
    Position p = Read(kRules, k.before);
    ASSERT_TRUE(kRules.Check(p, k.move)) << k.name;
    kRules.Apply(p, k.move);
    const std::string text = Write(p);
    // The first column is the text before the first ';' and the discard is the text after the last
    // one, since the discard is the last pile.
    EXPECT_EQ(text.substr(0, text.find(';')), k.firstColumn) << k.name;
    EXPECT_EQ(text.substr(text.rfind(';') + 1), k.discard) << k.name;
    EXPECT_EQ(p.Counter(S::kRunsRemoved), 1) << k.name;
  }
}

TEST(SpiderRulesTest, ThirteenCardsOfMixedSuitsOrOutOfOrderAreNoRun) {
  const char* cases[] = {
      "KH QH JH TH 9H 8S 7H 6H 5H 4H 3H 2H AH",  // one card of another suit
      "QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH",     // twelve cards only
      "QH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH",  // no king at the bottom
      "AH KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H",  // the ace not on top
  };
  for (const char* column : cases) {
    Position p = Read(kRules, column);
    // RemoveRun must refuse each column and leave it as read, which the prefix compare checks
    // since every card is face up.
    EXPECT_FALSE(S::RemoveRun(p, 0)) << column;
    EXPECT_EQ(Write(p).substr(0, std::string(column).size()), column);
  }
}

TEST(SpiderRulesTest, WonExactlyWhenTheEighthRunIsRemoved) {
  const std::string run = RunOf('S', 13, 2);
  std::string text;
  // Eight columns hold KS..2S and the last two hold four aces each. Eight aces move in turn onto
  // columns 0..7, and each one completes a run.
  for (int j = 0; j < 8; ++j) text += run + ";";
  text += "AS AS AS AS;AS AS AS AS";
  Position p = Read(kRules, text);
  for (int r = 0; r < S::kRunsToWin; ++r) {
    EXPECT_FALSE(kRules.IsWon(p)) << r;
    // Aces come from the top of pile 8 for the first four runs, then from pile 9: r = 0 moves pile
    // 8 index 3, and r = 5 moves pile 9 index 2.
    const Move m = Move::Cards(r < 4 ? 8 : 9, r < 4 ? 3 - r : 7 - r, r);
    ASSERT_TRUE(kRules.Check(p, m)) << r;
    kRules.Apply(p, m);
    EXPECT_EQ(p.Counter(S::kRunsRemoved), r + 1);
  }
  EXPECT_TRUE(kRules.IsWon(p));
  EXPECT_EQ(p.Size(S::kDiscard), S::kDeckCards);
  std::vector<Move> moves;
  // With every column and the stock empty, not even a deal is left.
  kRules.LegalMoves(p, moves);
  EXPECT_TRUE(moves.empty());
}

}  // namespace
