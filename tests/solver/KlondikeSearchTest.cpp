// When a Klondike card may go to its foundation without a search branching on it, Klondike's
// own search against the plain one on small positions, and wins that need every kind of move.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "CardId.h"
#include "GameRegistry.h"
#include "KlondikeRules.h"
#include "KlondikeSearch.h"
#include "PositionText.h"
#include "Solver.h"
#include "PlainSearchAgreement.h"
#include "WinningLine.h"

namespace {

using model::CardId;
using model::Position;
using K = model::KlondikeRules;
using solver::Verdict;

const model::Rules& Klondike() { return model::GameNamed("Klondike")->rules; }

TEST(KlondikeSearch, SafeToFound) {
  using model::kClubs;
  using model::kDiamonds;
  using model::kHearts;
  using model::kSpades;
  struct Case {
    const char* name;
    int value;
    int suit;
    std::array<int, 4> heights;  // clubs, diamonds, hearts, spades
    bool safe;
  };
  const Case cases[] = {
      {"a two needs only an ace of the other colour", 2, kHearts, {0, 0, 1, 0}, true},
      {"both black fours home", 5, kHearts, {4, 0, 4, 4}, true},
      {"a black four out, nothing home that it could hold", 5, kHearts, {3, 2, 4, 4}, true},
      {"a black four out, the three of diamonds still out", 5, kHearts, {4, 1, 4, 3}, false},
      {"a black three out", 5, kHearts, {2, 2, 4, 4}, false},
      {"the same with the colours swapped", 5, kSpades, {4, 2, 4, 4}, false},
      {"a red four out, the three of clubs home", 5, kSpades, {3, 3, 4, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(solver::KlondikeSearch::SafeToFound(c.value, c.suit, c.heights), c.safe);
  }
}

// A late position: each suit's foundation holds all but its top few cards, and the rest lie
// in the columns (face down under a face-up top, and face up over it where they happen to
// run down in alternate colours) and on the stock and the waste, no more in either than a
// deal puts there.
Position RandomLatePosition(std::mt19937& random) {
  constexpr int kMostOut = 10;  // of each suit
  Position p = Klondike().EmptyPosition();
  std::vector<CardId> cards;
  for (int suit = 0; suit < model::kSuits; ++suit) {
    const int height = model::kRanks - std::uniform_int_distribution<int>(0, kMostOut)(random);
    for (int v = model::kAce; v <= height; ++v) p.Push(K::kFirstFoundation + suit, CardId(v, suit, 0, true));
    for (int v = height + 1; v <= model::kKing; ++v) cards.push_back(CardId(v, suit));
  }
  std::shuffle(cards.begin(), cards.end(), random);
  std::array<std::vector<CardId>, K::kColumnCount> columns;
  constexpr size_t kMostInStock = 24;  // as many as a deal leaves there
  const size_t fewest = cards.size() > kMostInStock ? cards.size() - kMostInStock : 0;
  const size_t inColumns = fewest + random() % (cards.size() - fewest + 1);
  constexpr size_t kMostInColumn = 7;  // six face down at most, as in a deal
  for (size_t i = 0; i < inColumns; ++i) {
    // Half the cards go onto a column they fit, if any, to make runs to move about.
    const auto fits = std::find_if(columns.begin(), columns.end(), [&](const std::vector<CardId>& column) {
      return !column.empty() && model::IsAlternateDescending(column.back(), cards[i]);
    });
    if (fits != columns.end() && random() % 2 == 0) {
      fits->push_back(cards[i]);
      continue;
    }
    size_t c = random() % columns.size();
    for (size_t tried = 0; tried < columns.size() && columns[c].size() >= kMostInColumn; ++tried)
      c = (c + 1) % columns.size();
    columns[c].push_back(cards[i]);
  }
  for (size_t c = 0; c < columns.size(); ++c) {
    auto& column = columns[c];
    size_t faceUp = column.empty() ? 0 : column.size() - 1;
    while (faceUp > 0 && model::IsAlternateDescending(column[faceUp - 1], column[faceUp])) --faceUp;
    for (size_t i = 0; i < column.size(); ++i) p.Push(K::kFirstColumn + int(c), column[i].WithFace(i >= faceUp));
  }
  const size_t waste = inColumns + random() % (cards.size() - inColumns + 1);
  for (size_t i = inColumns; i < waste; ++i) p.Push(K::kWaste, cards[i].WithFace(true));
  for (size_t i = waste; i < cards.size(); ++i) p.Push(K::kStock, cards[i]);
  return p;
}

// Every verdict the plain search (no game knowledge) reaches, Klondike's own search reaches
// too, by itself and within the guided solver, and its lines win by the rules: a rule of its
// own that cuts off a win, or proves a position lost that is not, fails here. So does a second
// thread whose complete search, sharing the first one's table, ends the search too soon.
TEST(KlondikeSearch, AgreesWithThePlainSearch) {
  constexpr int kPositions = 150;
  constexpr uint64_t kPlainStates = 100'000;
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(testing::Message() << threads << " thread(s)");
    std::mt19937 random(20261213);
    solver::Limits plainLimits;
    plainLimits.maxStates = kPlainStates;  // the few positions it cannot decide so soon are left out
    solver_test::Tally tally;
    ASSERT_NO_FATAL_FAILURE(solver_test::ExpectAgreesWithThePlainSearch(
        Klondike(), plainLimits, kPositions, [&] { return RandomLatePosition(random); },
        [threads](const Position& start) {
          solver::Limits limits;
          limits.threads = threads;
          solver::KlondikeSearch search(Klondike());
          return search.Solve(start, limits, [] { return solver::Bound::None; });
        },
        tally));
    // Both verdicts are well represented, or the comparison proves little.
    EXPECT_GT(tally.won, kPositions / 5);
    EXPECT_GT(tally.lost, kPositions / 20);
  }
}

// Positions whose only wins move a column's top card off a face-up card that does not go
// home next (found by the comparison above with such moves left out): the complete search
// must keep those moves.
TEST(KlondikeSearch, KeepsMovesOffFaceUpCards) {
  const char* const positions[] = {
      "qd ts 8H 7C;kc 7d tc JC;jh 8s 4c 5h 9c td 9D;qh kh jd qs 8d 8C;6H 5C;th 7h qc KS;6c 6d kd js 9S;9h;;"
      "AC 2C 3C;AD 2D 3D 4D 5D;AH 2H 3H 4H;AS 2S 3S 4S 5S 6S 7S",
      "7c 6d jc td 9c qh 6C;5c jh 5h kd 6S;8c 7d qs 8s 8d 4h 9S;4c 7h 7s 9H;QC JD TC;ks kc ts KH;8h 9d 4S;;"
      "5S TH JS 6H QD;AC 2C 3C;AD 2D 3D 4D 5D;AH 2H 3H;AS 2S 3S",
  };
  for (const char* text : positions) {
    SCOPED_TRACE(text);
    const Position start = model_test::Read(Klondike(), text);
    solver::KlondikeSearch search(Klondike());
    const solver::Result r = search.Solve(start, {}, [] { return solver::Bound::None; });
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_TRUE(solver_test::WinsByTheRules(Klondike(), start, r.moves));
  }
}

// Positions that the relaxed game proves lost before any search, and ones it must leave to the
// search. The six of spades covers the cards it needs (5S under it, the other red seven under
// it); the seven of diamonds in the stock may go home but can hold the six only on a black
// eight, and 8C is home and 8S is under the six; with 8C in the stock and 10C open, a red nine
// of the stock goes onto 10C, 8C onto it and 7D onto 8C, a card of the stock that has gone to a
// column taking the next. The king of clubs covers the queen of clubs
// and 5H, and every other column's cards wait for 5H: no column is ever emptied for the king
// (the stock's queen of diamonds may go onto it, which changes nothing). The run 8S 7H 6C may
// go onto 9D, but 7H stays under 6C wherever it goes: 6C waits for 5C, which lies under 6S,
// whose only red seven left is 7H; with 7D open, 6S goes there and every card comes home.
// Three hearts in the stock, the rest under 4H and 8H, and clubs from 5C up to play: turns bring
// only every third card of a cycle of three to the waste's top, so with 3H there and no black
// four out nothing ever leaves the cycle, but with the ace there every card comes home.
// A position of a lost deal's search: 9C lies on TH in the run TH 9C 8H 7S, and the waste's 9S
// may go only onto TD. If 9S leaves first, it lies on TD until it goes home, and 9C leaves for a
// place only after that; if 9C leaves first, 9S waits for it: the relaxed game loses both ways.
// It looks only at twins in the stock or waste: with 9S face-down it leaves the position to
// the search. The same for a face-down card over one of its places: in deal 321, 5H lies on
// 6S, over 7H, 4S and 2H, so 5H goes onto 6C, which then lies on 7D until it goes home (after
// 3C, under 6S), and 6S has no place left; with 5C there instead, nothing needs 6C first.
// Twins that both need a place: in deal 901, JC lies face down over QH (and 2C and TS), so it
// cannot go home first and has only QD, in the stock; JS, on top of column 7 over 2S, cannot
// go home first either. Whichever moves first, the other then has one place at most: the
// relaxed game loses both ways. With 5D there instead of JC (and JC at the stock's bottom), the
// deal is won. A pair whose places are a pair too: later in deal 942, JH lies face down over
// KH, and JD, QC and QS are in the waste, KD in the stock. The red jacks both need a black
// queen, and the black queens a red king (KD an empty column first, KH what lies over it gone):
// held back both ways for both pairs, the relaxed game loses all four ways. With JH in the
// stock instead (4H face down in its place), the position is won. Ways pairs must go: later in
// deal 182, 8C, the base of column 7's run over 9D and TS, must move before 8S (in the waste),
// and TS before TC (face down under JD): the relaxed game loses each pair's other way, and
// these two ways together. With 9D and 7C swapped (9D no longer under 8C), the position is won.
TEST(KlondikeSearch, ProvesLostByTheRelaxedGame) {
  const std::string stock = "7d 8d 9d td jd qd kd 8h 9h th jh qh kh 7s 9s ts js qs ks";
  const std::string hearts = "AH 2H 3H 4H 5H 6H", spades = "AS 2S 3S 4S";
  const std::string diamonds = "AD 2D 3D 4D 5D 6D";
  const std::string allClubs = "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC";
  const std::string allSpades = "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS";
  const std::string runStock = "7c 8c 9c tc jc qc kc td jd qd kd 8h 9h th jh qh kh 7s 9s ts js qs ks";
  const std::string runFound = "AC 2C 3C 4C;AD 2D 3D 4D 5D 6D";
  const std::string runRest = ";AH 2H 3H 4H 5H 6H;AS 2S 3S 4S";
  const std::string allDiamonds = "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD";
  const std::string hearts3 = "kh qh jh th 9h 8H;7h 6h 5h 4H;kc qc jc tc 9c 8c 7C;6c 5C;;;;";
  const std::string heartsOut = ";AC 2C 3C 4C;" + allDiamonds + ";;" + allSpades;
  const std::string kingOverQueen =
      "qd kd;;AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC;AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD;AH 2H 3H 4H;" + allSpades;
  const std::string dealt = "2D;Ac 5S 4H;Ad 2S;6s 6d QC JD TS;4s Js Td 5h KC QH;7h 2h 5d 4d 3d QD;";
  const std::string waste = "KD 9S 5C QS KS 3S 8S 8D 4C 3C AS 7C 9H KH 6C 7D 3H 8C 6H";
  const std::string deal321 = "9C;Jc TH;Kh 8s TC;3d 2c 8h 8C;Qc Ts Td 4c AD;3s 3h Js 9s 4d 2D;9d 4s 7h 3c 2h 6s ";
  const std::string stock321 = "7d 7s 2s Qh 7c 5s Qs As Jh 6h Jd 5d Kd Ah Ks 6d ";
  const std::string stock321Top = " Kc 8d Qd Ac 6c 9h 4h";
  const std::string deal942 = "7H 6C;4c 6S;Qh 9c KS QD JS TH;7s 8c 3s 8D;8s TD;Jc 6d Kh 6h ";
  const std::string deal942Rest = " 5C 4D;8h 2c 5h 5d 7c 9H;9s 7d 9d ";
  const std::string waste942 = " Ts 5s 2h Kd Tc;3H 3C JD QS 2D 4S 3D QC KC;AC;AD;AH;AS 2S";
  const std::string deal182 = "JS TH 9C 8D 7S;6s KS;5s ";
  const std::string deal182Mid = " 4S 3D;2h Kh KD QC;Qd 6d Tc Jd 4C;Qh As QS;Jh 2s ";
  const std::string deal182Rest =
      " Ac 7d Ts 8C 7H 6C;4h 2d Kc 5h 6h Td 4d 9h;8H 3H 9S 3C 3S JC 2C 8S 5D 5C;;AD;AH;";
  const std::string deal901 = "TC;td 3C;3h 9c 7C;7d 5c 2h AC;kd 4d as ah 4S;2c 8s qh ts ";
  const std::string deal901Rest = " 8D;6c th 2s qs qc 4h JS;";
  const std::string stock901 = " jd 8h 9h 8c 5s kc 3d 9d 3s 9s jh ks 6s 6d 4c 7h ad 5h 7s kh 6h qd 2d;;;;;";
  struct Case {
    const char* name;
    std::string position;
    bool lost;
  };
  const Case cases[] = {
      {"no black eight for the stock's seven",
       "5s 7h 8s 6S;;;;;;;" + stock + ";;" + allClubs + ";" + diamonds + ";" + hearts + ";" + spades, true},
      {"the eight of clubs takes the seven",
       "5s 7h 8s 6S;8C;;;;;;" + stock + " 9c tc jc qc kc;;AC 2C 3C 4C 5C 6C 7C;" + diamonds + ";" + hearts + ";" +
           spades,
       false},
      {"a red nine, the eight of clubs and the seven from the stock built down on the ten",
       "5s 7h 8s 6S;TC;;;;;;8c 9c jc qc kc " + stock + ";;AC 2C 3C 4C 5C 6C 7C;" + diamonds + ";" + hearts + ";" + spades,
       false},
      {"no column for the king", "qc 5h KC;kh 6H;7H;8H;9H;TH;qh JH;" + kingOverQueen, true},
      {"an empty column for the king", "qc 5h KC;kh 6H;7H;8H;9H;;qh JH;th " + kingOverQueen, false},
      {"a run's card under the card on it", "8S 7H 6C;;;5s 5c 6S;9D;;;" + runStock + ";;" + runFound + " 7D 8D" + runRest,
       true},
      {"the other red seven open", "8S 7H 6C;;;5s 5c 6S;9D;7D;;" + runStock + " 8d;;" + runFound + runRest, false},
      {"turns bring only the three of hearts up", hearts3 + "3h 2h ah;" + heartsOut, true},
      {"turns bring the ace up", hearts3 + "ah 2h 3h;" + heartsOut, false},
      {"the same cycle split after the ace", hearts3 + "3h 2h;AH" + heartsOut, false},
      {"a run's nine of clubs and the waste's nine of spades", dealt + "9d Jc 2c TH 9C 8H 7S;Ah Tc Jh;" + waste, true},
      {"a face-down six of spades over 7H, and 6C in the stock", deal321 + "5H;" + stock321 + "5c" + stock321Top, true},
      {"5C over the six of spades instead of 5H", deal321 + "5C;" + stock321 + "5h" + stock321Top, false},
      {"the nine of spades face-down instead", dealt + "9d 9s 2c TH 9C 8H 7S;Ah Tc Jh;KD JC" + waste.substr(5), false},
      {"JC face down over QH, JS over 2S", deal901 + "jc" + deal901Rest + "5d" + stock901, true},
      {"5D over QH instead of JC", deal901 + "5d" + deal901Rest + "jc" + stock901, false},
      {"JH face down over KH, JD, QC and QS in the waste", deal942 + "Jh" + deal942Rest + "4h" + waste942, true},
      {"JH in the stock instead", deal942 + "4h" + deal942Rest + "jh" + waste942, false},
      {"8C before 8S and TS before TC", deal182 + "7c" + deal182Mid + "9d" + deal182Rest, true},
      {"9D and 7C swapped", deal182 + "9d" + deal182Mid + "7c" + deal182Rest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Position start = model_test::Read(Klondike(), c.position);
    solver::Limits limits;
    limits.maxStates = 1;
    solver::KlondikeSearch search(Klondike());
    const solver::Result r = search.Solve(start, limits, [] { return solver::Bound::None; });
    EXPECT_EQ(r.verdict, c.lost ? Verdict::Lost : Verdict::Unknown);
  }
}

// Deals that the depth-first searches could not win within millions of positions, which the
// beam wins within a few thousand, by lines the rules accept.
TEST(KlondikeSearch, WinsHardDealsWithFewPositions) {
  constexpr uint64_t kStates = 100'000;  // before the beam, none of them was won within 2,000,000
  for (const uint32_t deal : {36u, 600u, 861u}) {
    SCOPED_TRACE(deal);
    const Position start = Klondike().Deal(deal, 0);
    solver::Limits limits;
    limits.maxStates = kStates;
    solver::KlondikeSearch search(Klondike());
    const solver::Result r = search.Solve(start, limits, [] { return solver::Bound::None; });
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_LE(r.states, kStates);
    EXPECT_TRUE(solver_test::WinsByTheRules(Klondike(), start, r.moves));
  }
}

// With two threads, the complete search beside the beams and quick rounds: the same verdicts
// as with one (a win by lines the rules accept, a loss only the complete search proves), each
// thread within the state bound, and a stop from the caller ends both.
TEST(KlondikeSearch, SearchesWithTwoThreads) {
  struct Case {
    uint32_t deal;
    uint64_t maxStates;
    bool cancel;
    Verdict verdict;
    solver::Bound bound;
  };
  const Case cases[] = {
      {1, 1'000'000, false, Verdict::Won, solver::Bound::None},
      {18, 1'000'000, false, Verdict::Lost, solver::Bound::None},  // the beams die out first
      {18, 2'000, false, Verdict::Unknown, solver::Bound::States},
      {18, 1'000'000, true, Verdict::Unknown, solver::Bound::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deal " << c.deal << ", " << c.maxStates << " states"
                                    << (c.cancel ? ", stopped" : ""));
    const Position start = Klondike().Deal(c.deal, 0);
    solver::Limits limits;
    limits.maxStates = c.maxStates;
    limits.threads = 2;
    solver::KlondikeSearch search(Klondike());
    const solver::Result r = search.Solve(start, limits, [&] {
      return c.cancel ? solver::Bound::Cancelled : solver::Bound::None;
    });
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(r.bound, c.bound);
    EXPECT_LE(r.states, 2 * c.maxStates);
    if (c.verdict == Verdict::Won) {
      EXPECT_TRUE(solver_test::WinsByTheRules(Klondike(), start, r.moves));
    }
  }
}

}  // namespace
