// Diplomat's own search against the plain one on small random positions (both levels), and
// its answers' replay through the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "DiplomatRules.h"
#include "DiplomatSearch.h"
#include "GameRegistry.h"
#include "Solver.h"
#include "WinningLine.h"

namespace {

using model::CardId;
using model::Position;
using D = model::DiplomatRules;
using solver::Verdict;

const model::Rules& Diplomat() { return model::GameNamed("Diplomat")->rules; }

// A late position of `level`: about three foundations built to a random height, the others
// to the king (few suits make cards block one another more often), the few cards left
// dealt at random among three columns, the waste and the stock.
Position RandomLatePosition(std::mt19937& random, int level) {
  Position p = Diplomat().EmptyPosition();
  p.SetCounter(D::kLevel, level);
  std::vector<CardId> left;
  int home = 0;
  for (int f = 0; f < 2 * model::kSuits; ++f) {
    const int suit = f / 2;
    const int copy = f % 2;
    const int height =
        random() % 8 < 3 ? std::uniform_int_distribution<int>(model::kKing - 6, model::kKing)(random) : model::kKing;
    for (int v = model::kAce; v <= model::kKing; ++v) {
      const CardId card(v, suit, copy, true);
      if (v <= height)
        p.Push(D::kFirstFoundation + f, card);
      else
        left.push_back(card);
    }
    home += height;
  }
  p.SetCounter(D::kFoundationCards, home);
  std::shuffle(left.begin(), left.end(), random);
  for (const CardId card : left) {
    // The waste takes two cards in five, the stock one, the first three columns the rest.
    const int roll = std::uniform_int_distribution<int>(0, 4)(random);
    if (roll < 2)
      p.Push(D::kWaste, card);
    else if (roll == 2)
      p.Push(D::kStock, card.WithFace(false));
    else
      p.Push(D::kFirstColumn + int(random() % 3), card);
  }
  return p;
}

// On positions small enough for the plain search to decide, the own search gives the same
// verdict (its free moves, its symmetry and what it lets an empty column take lose no win and
// make none up), and every line it answers wins by the rules.
TEST(DiplomatSearch, AgreesWithThePlainSearch) {
  std::mt19937 random(7);
  solver::Limits limits;
  limits.maxStates = 30'000;
  const auto never = [] { return solver::Bound::None; };
  int won = 0, lost = 0;
  for (int level : {D::kNormal, D::kHard}) {
    for (int k = 0; k < 150; ++k) {
      const Position start = RandomLatePosition(random, level);
      SCOPED_TRACE("level " + std::to_string(level) + " position " + std::to_string(k));
      solver::Solver plain(Diplomat(), limits, solver::Guidance::None);
      const solver::Result truth = plain.Solve(start);
      if (truth.verdict == Verdict::Unknown) {
        continue;
      }
      const solver::Result own = solver::DiplomatSearch(Diplomat()).Solve(start, limits, never);
      ASSERT_EQ(own.verdict, truth.verdict);
      if (own.verdict == Verdict::Won) {
        EXPECT_TRUE(solver_test::WinsByTheRules(Diplomat(), start, own.moves));
        ++won;
      } else {
        ++lost;
      }
    }
  }
  // Both verdicts must have been met for the comparison to mean anything.
  EXPECT_GT(won, 20);
  EXPECT_GT(lost, 5);
}

// A late position of `level` with foundation f (suit f / 2) built to heights[f] and the other
// cards laid out by `columns` (bottom first), `waste` (bottom first) and `stock` (next first).
Position LatePosition(int level, const std::array<int, 8>& heights, const std::vector<std::vector<CardId>>& columns,
                      const std::vector<CardId>& waste, const std::vector<CardId>& stock) {
  Position p = Diplomat().EmptyPosition();
  p.SetCounter(D::kLevel, level);
  int home = 0;
  for (int f = 0; f < 2 * model::kSuits; ++f) {
    for (int v = model::kAce; v <= heights[size_t(f)]; ++v)
      p.Push(D::kFirstFoundation + f, CardId(v, f / 2, f % 2, true));
    home += heights[size_t(f)];
  }
  p.SetCounter(D::kFoundationCards, home);
  for (size_t c = 0; c < columns.size(); ++c)
    for (const CardId card : columns[c]) p.Push(D::kFirstColumn + int(c), card);
  for (const CardId card : waste) p.Push(D::kWaste, card);
  for (auto it = stock.rbegin(); it != stock.rend(); ++it) p.Push(D::kStock, it->WithFace(false));
  return p;
}

// The search's quick rounds leave out moves from column to column that let nothing new happen
// at once: a card moved between two cards of the next value up, a column emptied while no king
// could go there. Wins with such moves are still found.
TEST(DiplomatSearch, WinsThatNeedAMoveLettingNothingHappenAtOnce) {
  const auto card = [](int value, int suit) { return CardId(value, suit, 0, true); };
  using model::kClubs, model::kDiamonds, model::kHearts, model::kSpades;
  constexpr int K = model::kKing, Q = 12, J = 11;
  struct Case {
    const char* name;
    Position start;
  };
  const std::vector<Case> cases = {
      // The queen of hearts lies on the king of clubs over the jack of hearts; it can leave
      // only onto the other king, and the king of clubs goes home once the queen of clubs comes.
      {"queen between kings",
       LatePosition(D::kHard, {11, K, 12, K, 10, K, K, K},
                    {{card(J, kHearts), card(K, kClubs), card(Q, kHearts)}, {card(K, kDiamonds)}}, {},
                    {card(Q, kClubs), card(K, kHearts)})},
      {"queen between kings, any card on an empty column",
       LatePosition(D::kNormal, {11, K, 12, K, 10, K, K, K},
                    {{card(J, kHearts), card(K, kClubs), card(Q, kHearts)}, {card(K, kDiamonds)}}, {},
                    {card(Q, kClubs), card(K, kHearts)})},
      // The king of clubs turned onto the queen of clubs needs an empty column before the
      // king of spades comes; the only column that can empty holds a lone queen.
      {"column emptied for a king", LatePosition(D::kHard, {10, K, K, K, 11, K, 10, K},
                                                 {{card(Q, kSpades)}, {card(K, kHearts)}},
                                                 {card(Q, kHearts), card(J, kSpades), card(Q, kClubs)},
                                                 {card(K, kClubs), card(J, kClubs), card(K, kSpades)})},
  };
  const auto never = [] { return solver::Bound::None; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Solver plain(Diplomat(), solver::Limits{}, solver::Guidance::None);
    ASSERT_EQ(plain.Solve(c.start).verdict, Verdict::Won);
    const solver::Result own = solver::DiplomatSearch(Diplomat()).Solve(c.start, solver::Limits{}, never);
    ASSERT_EQ(own.verdict, Verdict::Won);
    EXPECT_TRUE(solver_test::WinsByTheRules(Diplomat(), c.start, own.moves));
  }
}

// Bounds and positions it cannot read leave the answer Unknown.
TEST(DiplomatSearch, BoundsAndForeignPositions) {
  const Position deal = Diplomat().Deal(3, D::kHard);
  solver::Limits limits;
  limits.maxStates = 1'000;
  const auto never = [] { return solver::Bound::None; };
  const solver::Result bounded = solver::DiplomatSearch(Diplomat()).Solve(deal, limits, never);
  if (bounded.verdict == Verdict::Unknown) {
    EXPECT_EQ(bounded.bound, solver::Bound::States);
  }
  EXPECT_LE(bounded.states, limits.maxStates + 1);

  const auto cancelled = [] { return solver::Bound::Cancelled; };
  const solver::Result stopped = solver::DiplomatSearch(Diplomat()).Solve(deal, solver::Limits{}, cancelled);
  EXPECT_EQ(stopped.verdict, Verdict::Unknown);
  EXPECT_EQ(stopped.bound, solver::Bound::Cancelled);

  Position crooked = Diplomat().EmptyPosition();
  crooked.Push(D::kFirstFoundation, CardId(model::kAce, model::kClubs, 0, true));
  crooked.Push(D::kFirstFoundation, CardId(3, model::kClubs, 0, true));
  crooked.Push(D::kFirstColumn, CardId(2, model::kClubs, 0, true));
  const solver::Result foreign = solver::DiplomatSearch(Diplomat()).Solve(crooked, solver::Limits{}, never);
  EXPECT_EQ(foreign.verdict, Verdict::Unknown);
  EXPECT_EQ(foreign.bound, solver::Bound::None);
}

}  // namespace
