// The solver at the player's side: the verdict cache, the background verdict and its
// cancelling, the standing of a position, hints, and proving a deal winnable.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "FreeCellRules.h"
#include "GameRegistry.h"
#include "PlayAdvisor.h"
#include "PositionText.h"
#include "Solver.h"
#include "VerdictCache.h"

namespace {

using model::Position;
using Standing = PlayAdvisor::Standing;
using F = model::FreeCellRules;

const model::GameInfo& FreeCell() { return *model::GameNamed("Free Cell"); }
const model::Rules& FreeCellRules() { return FreeCell().rules; }

// The king of spades in a free cell, every other card home: one move wins.
Position OneMoveFromWinning() {
  Position p = FreeCellRules().EmptyPosition();
  for (int s = 0; s < model::kSuits; ++s)
    for (int v = model::kAce; v <= (s == model::kSpades ? model::kKing - 1 : model::kKing); ++v)
      p.Push(F::kFirstFoundation + s, model::CardId(v, s, 0, true));
  p.Push(F::kFirstFreeCell + 2, model::CardId(model::kKing, model::kSpades, 0, true));
  p.SetCounter(F::kCardsToMove, 1);
  return p;
}

// Every cell and column full, the aces buried: no move at all.
Position Blocked() {
  return model_test::Read(FreeCellRules(), "5H;5D;6H;6D;;;;;AS KC;AC KS;AH QC;AD QS;2S JC;2C JS;2H TC;2D TS");
}

// The advisor's results arrive through this queue; the test runs them on its own thread.
class Owner {
 public:
  PlayAdvisor::Post Post() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  // Waits for the background thread, then runs what it posted.
  void Settle(PlayAdvisor& advisor) {
    advisor.GetThread().WaitIdle();
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

TEST(VerdictCache, AWonLineProvesEveryPositionAlongIt) {
  const Position deal = FreeCell().DealFor(100001, 0);
  solver::Solver solver(FreeCellRules());
  const solver::Result result = solver.Solve(deal);
  ASSERT_EQ(result.verdict, solver::Verdict::Won);
  ASSERT_GT(result.moves.size(), 2u);

  VerdictCache cache(FreeCellRules());
  EXPECT_EQ(cache.Find(deal), nullptr);
  cache.AddWon(deal, result.moves);
  Position p = deal;
  for (const model::Move& move : result.moves) {
    const VerdictCache::Entry* entry = cache.Find(p);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->verdict, VerdictCache::Known::Won);
    EXPECT_EQ(entry->next, move);
    FreeCellRules().Apply(p, move);
  }
  EXPECT_EQ(cache.VerdictOf(p), VerdictCache::Known::Won);  // the won position itself

  // A position proved winnable stays so; a lost one is kept; a hint never replaces a line.
  cache.AddLost(deal);
  EXPECT_EQ(cache.VerdictOf(deal), VerdictCache::Known::Won);
  cache.AddHint(deal, model::Move::Of(model::MoveKind::TurnStock));
  EXPECT_EQ(cache.Find(deal)->next, result.moves.front());
  cache.AddLost(Blocked());
  EXPECT_EQ(cache.VerdictOf(Blocked()), VerdictCache::Known::Lost);

  // A line with a refused move is trusted only up to it.
  VerdictCache partial(FreeCellRules());
  std::vector<model::Move> broken = {result.moves[0], model::Move::Cards(F::kFirstFoundation, 0, 8)};
  partial.AddWon(deal, broken);
  EXPECT_EQ(partial.Size(), 1u);
}

TEST(PlayAdvisor, StandingOfAPositionAndTheDealsStart) {
  struct Case {
    const char* name;
    Position start;
    Position shown;
    uint64_t maxStates;
    Standing standing;
  };
  const Position deal = FreeCell().DealFor(100001, 0);
  const Case cases[] = {
      {"won in one", OneMoveFromWinning(), OneMoveFromWinning(), 100'000, Standing::Winnable},
      {"lost from a winnable start", OneMoveFromWinning(), Blocked(), 100'000, Standing::NoLongerWinnable},
      {"lost from the start", Blocked(), Blocked(), 100'000, Standing::CannotBeWon},
      {"a bound reached", deal, deal, 1, Standing::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner;
    PlayAdvisor advisor(owner.Post());
    solver::Limits limits;
    limits.maxStates = c.maxStates;
    advisor.SetLimits(limits, PlayAdvisor::kHintTime);
    int changes = 0;
    advisor.SetOnChange([&] { ++changes; });
    advisor.SetDeal(&FreeCellRules(), c.start);
    advisor.SetPosition(c.shown);
    EXPECT_EQ(advisor.GetStanding(), Standing::Unknown);
    advisor.SearchInBackground();
    EXPECT_TRUE(advisor.IsSearching());
    owner.Settle(advisor);
    EXPECT_FALSE(advisor.IsSearching());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(advisor.GetStanding(), c.standing);
  }
}

TEST(PlayAdvisor, AMoveCancelsTheSearchAndAPositionSeenBeforeAnswersAtOnce) {
  Owner owner;
  PlayAdvisor advisor(owner.Post());
  // Bounds that a Spider deal with four suits never meets in a test's time.
  solver::Limits endless;
  endless.maxStates = uint64_t(1) << 40;
  endless.maxTime = std::chrono::hours(1);
  advisor.SetLimits(endless, PlayAdvisor::kHintTime);
  const model::GameInfo& spider = *model::GameNamed("Spider");
  const Position hard = spider.DealFor(2000, 2);
  advisor.SetDeal(&spider.rules, hard);
  advisor.SearchInBackground();
  ASSERT_TRUE(advisor.IsSearching());
  std::vector<model::Move> legal;
  spider.rules.LegalMoves(hard, legal);
  ASSERT_FALSE(legal.empty());
  Position moved = hard;
  spider.rules.Apply(moved, legal.front());
  advisor.SetPosition(moved);  // the player moved: the stale search ends
  EXPECT_FALSE(advisor.IsSearching());
  owner.Settle(advisor);  // returns only once the cancelled search has ended
  EXPECT_EQ(advisor.GetStanding(), Standing::Unknown);
  EXPECT_EQ(advisor.GetCache()->Size(), 0u);

  // Free Cell: the verdict of a position comes back with it, with no search (undo, redo).
  advisor.SetDeal(&FreeCellRules(), OneMoveFromWinning());
  advisor.SetLimits({}, PlayAdvisor::kHintTime);
  advisor.SearchInBackground();
  owner.Settle(advisor);
  ASSERT_EQ(advisor.GetStanding(), Standing::Winnable);
  advisor.SetPosition(Blocked());
  EXPECT_EQ(advisor.GetStanding(), Standing::Unknown);
  advisor.SetPosition(OneMoveFromWinning());
  EXPECT_EQ(advisor.GetStanding(), Standing::Winnable);
  advisor.SearchInBackground();
  EXPECT_FALSE(advisor.IsSearching());
}

TEST(PlayAdvisor, HintsAreLegalAgreeAndFollowTheWinningLine) {
  Owner owner;
  PlayAdvisor advisor(owner.Post());
  const Position deal = FreeCell().DealFor(100001, 0);
  advisor.SetDeal(&FreeCellRules(), deal);
  // The line found for the first hint is followed move by move to the win.
  Position p = deal;
  for (int i = 0; i < 200 && !FreeCellRules().IsWon(p); ++i) {
    const std::optional<model::Move> hint = advisor.Hint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(advisor.Hint(), hint) << "move " << i;
    ASSERT_TRUE(FreeCellRules().Check(p, *hint)) << "move " << i;
    EXPECT_EQ(advisor.GetStanding(), Standing::Winnable);
    FreeCellRules().Apply(p, *hint);
    advisor.SetPosition(p);
  }
  EXPECT_TRUE(FreeCellRules().IsWon(p));
  EXPECT_EQ(advisor.Hint(), std::nullopt);  // won: nothing to suggest

  // No move at all.
  advisor.SetDeal(&FreeCellRules(), Blocked());
  EXPECT_EQ(advisor.Hint(), std::nullopt);

  // Nothing proved within the bounds: the heuristic's move, legal, and the same every time.
  solver::Limits tiny;
  tiny.maxStates = 1;
  advisor.SetLimits(tiny, PlayAdvisor::kHintTime);
  const Position other = FreeCell().DealFor(100002, 0);
  advisor.SetDeal(&FreeCellRules(), other);
  const std::optional<model::Move> guess = advisor.Hint();
  ASSERT_TRUE(guess);
  EXPECT_TRUE(FreeCellRules().Check(other, *guess));
  EXPECT_EQ(advisor.Hint(), guess);
  EXPECT_EQ(advisor.GetStanding(), Standing::Unknown);
  owner.Settle(advisor);
}

TEST(PlayAdvisor, ProvesADealWinnable) {
  Owner owner;
  PlayAdvisor advisor(owner.Post());
  advisor.SetDeal(&FreeCellRules(), Blocked());
  // The famous deal that cannot be won comes first; the next one is won.
  std::vector<uint32_t> numbers = {11982, 100001};
  size_t drawn = 0;
  const std::optional<uint32_t> number = advisor.ProveDeal(
      FreeCell(), 0, [&] { return numbers[std::min(drawn++, numbers.size() - 1)]; },
      std::chrono::seconds(30));
  ASSERT_EQ(number, 100001u);
  EXPECT_EQ(drawn, 2u);
  // Its line is kept: the deal answers as winnable once it is on the table.
  advisor.SetDeal(&FreeCellRules(), FreeCell().DealFor(100001, 0));
  EXPECT_EQ(advisor.GetStanding(), Standing::Winnable);
  EXPECT_EQ(advisor.GetCache()->VerdictOf(FreeCell().DealFor(11982, 0)), VerdictCache::Known::Lost);

  // A budget that runs out first.
  solver::Limits tiny;
  tiny.maxStates = 1;
  advisor.SetLimits(tiny, PlayAdvisor::kHintTime);
  EXPECT_EQ(advisor.ProveDeal(FreeCell(), 0, [] { return 100002u; }, std::chrono::milliseconds(20)),
            std::nullopt);
}

TEST(PlayAdvisor, ProvesTheNextDealsInTheBackgroundWhenNothingElseIsSearched) {
  Owner owner;
  PlayAdvisor advisor(owner.Post());
  advisor.SetDeal(&FreeCellRules(), FreeCell().DealFor(100001, 0));
  advisor.SearchInBackground();
  advisor.SearchAhead(FreeCell(), 0, 7, 1'000'000);  // the verdict first: nothing happens
  owner.Settle(advisor);
  EXPECT_EQ(advisor.CountAhead(FreeCell(), 0), 0u);
  for (size_t i = 0; i < PlayAdvisor::kAheadNumbers + 1; ++i) {
    advisor.SearchAhead(FreeCell(), 0, uint32_t(7 + i), 1'000'000);
    owner.Settle(advisor);
  }
  EXPECT_EQ(advisor.CountAhead(FreeCell(), 0), PlayAdvisor::kAheadNumbers);
  EXPECT_EQ(advisor.CountAhead(FreeCell(), 1), 0u) << "kept per level";
  const std::optional<uint32_t> number = advisor.TakeAhead(FreeCell(), 0);
  ASSERT_TRUE(number);
  solver::Solver solver(FreeCellRules());
  EXPECT_EQ(solver.Solve(FreeCell().DealFor(*number, 0)).verdict, solver::Verdict::Won);
  EXPECT_EQ(advisor.CountAhead(FreeCell(), 0), PlayAdvisor::kAheadNumbers - 1);
}

}  // namespace
