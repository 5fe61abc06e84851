#include "PlayAdvisor.h"

#include <algorithm>
#include <random>
#include <vector>

#include "GameRegistry.h"

namespace {
using Clock = std::chrono::steady_clock;
// A deal of a "winnable deals only" search gets at most this share of the whole budget, so that
// one hard deal does not take all of it.
constexpr int kDealShareDen = 2;
}  // namespace

PlayAdvisor::PlayAdvisor(Post post) : post_(std::move(post)) {
  verdictLimits_.maxTime = kVerdictTime;
  verdictLimits_.maxStates = kVerdictStates;
  verdictLimits_.maxBytes = solver::Limits::kGameMemory;
}

PlayAdvisor::~PlayAdvisor() { thread_.Cancel(); }

void PlayAdvisor::SetLimits(const solver::Limits& verdict, std::chrono::milliseconds hintTime) {
  verdictLimits_ = verdict;
  hintTime_ = hintTime;
}

void PlayAdvisor::SetDeal(const model::Rules* rules, const model::Position& start) {
  thread_.Cancel();
  searching_ = false;
  ++generation_;
  if (rules != rules_) cache_ = rules ? std::make_shared<VerdictCache>(*rules) : nullptr;
  rules_ = rules;
  start_ = start;
  position_ = start;
}

void PlayAdvisor::SetPosition(const model::Position& position) {
  if (position == position_) return;
  position_ = position;
  if (searching_) {
    thread_.Cancel();
    searching_ = false;
    ++generation_;
  }
}

PlayAdvisor::Standing PlayAdvisor::GetStanding() const {
  if (!cache_) return Standing::Unknown;
  if (cache_->VerdictOf(start_) == VerdictCache::Known::Lost) return Standing::CannotBeWon;
  switch (cache_->VerdictOf(position_)) {
    case VerdictCache::Known::Won:
      return Standing::Winnable;
    case VerdictCache::Known::Lost:
      return Standing::NoLongerWinnable;
    case VerdictCache::Known::Unknown:
      break;
  }
  return Standing::Unknown;
}

void PlayAdvisor::SearchInBackground() {
  if (!rules_ || searching_) return;
  const Standing standing = GetStanding();
  const bool startKnown = cache_->VerdictOf(start_) != VerdictCache::Known::Unknown;
  if (standing == Standing::Winnable || standing == Standing::CannotBeWon ||
      (standing == Standing::NoLongerWinnable && startKnown))
    return;
  searching_ = true;
  const uint64_t generation = ++generation_;
  const model::Position position = position_;
  // A position proved lost only needs the start searched.
  const bool positionKnown = standing == Standing::NoLongerWinnable;
  const std::optional<model::Position> start =
      startKnown ? std::nullopt : std::optional<model::Position>(start_);
  thread_.Post([this, cache = cache_, rules = rules_, limits = verdictLimits_, position, start,
                positionKnown, generation, post = post_](const std::atomic<bool>& cancel) {
    solver::Solver solver(*rules, limits);
    std::optional<solver::Result> own;
    if (!positionKnown) own = solver.Solve(position, &cancel);
    const bool lost = positionKnown || own->verdict == solver::Verdict::Lost;
    std::optional<solver::Result> fromStart;
    if (lost && start && !cancel) fromStart = solver.Solve(*start, &cancel);
    post([this, cache, position, start, own, fromStart, generation] {
      if (own) TakeResult(cache, position, *own);
      if (fromStart) TakeResult(cache, *start, *fromStart);
      if (generation == generation_) searching_ = false;
      if (onChange_) onChange_();
    });
  });
}

void PlayAdvisor::TakeResult(const std::shared_ptr<VerdictCache>& cache,
                             const model::Position& position, const solver::Result& result) {
  // A search of another game's position (the game was changed meanwhile) is still true, but
  // belongs to a cache no longer kept.
  if (cache != cache_) return;
  if (result.verdict == solver::Verdict::Won) cache->AddWon(position, result.moves);
  if (result.verdict == solver::Verdict::Lost) cache->AddLost(position);
}

std::optional<model::Move> PlayAdvisor::Hint() {
  if (!rules_) return std::nullopt;
  if (const VerdictCache::Entry* entry = cache_->Find(position_);
      entry && entry->next && rules_->Check(position_, *entry->next))
    return entry->next;
  std::vector<model::Move> legal;
  rules_->LegalMoves(position_, legal);
  if (legal.empty() || rules_->IsWon(position_)) return std::nullopt;
  const bool wasSearching = searching_;
  searching_ = false;
  ++generation_;
  std::optional<model::Move> hint;
  thread_.RunHere([&] {
    solver::Limits limits = verdictLimits_;
    limits.maxTime = hintTime_;
    solver::Solver solver(*rules_, limits);
    const solver::Result result = solver.Solve(position_);
    TakeResult(cache_, position_, result);
    if (result.verdict == solver::Verdict::Won && !result.moves.empty()) {
      hint = result.moves.front();
      return;
    }
    // The game's heuristic alone: a search that ends at once.
    solver::Limits quick;
    quick.maxStates = 1;
    solver::Solver heuristic(*rules_, quick);
    hint = heuristic.Hint(position_);
    if (hint) cache_->AddHint(position_, *hint);
  });
  // The hint's search stopped the background one; it goes on where it stood.
  if (wasSearching) SearchInBackground();
  if (onChange_) onChange_();
  return hint;
}

std::optional<uint32_t> PlayAdvisor::ProveDeal(const model::GameInfo& game, int level,
                                               const std::function<uint32_t()>& draw,
                                               std::chrono::milliseconds budget) {
  std::optional<uint32_t> found;
  const bool wasSearching = searching_;
  searching_ = false;
  ++generation_;
  thread_.RunHere([&] {
    const Clock::time_point end = Clock::now() + budget;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      const uint32_t number = draw();
      const model::Position deal = game.DealFor(number, level);
      solver::Limits limits = verdictLimits_;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
      limits.maxTime = std::max(std::chrono::milliseconds(1),
                                std::min(left, budget / kDealShareDen));
      solver::Solver solver(game.rules, limits);
      const solver::Result result = solver.Solve(deal);
      if (result.verdict == solver::Verdict::Won) {
        if (&game.rules == rules_) cache_->AddWon(deal, result.moves);
        found = number;
        return;
      }
      if (result.verdict == solver::Verdict::Lost && &game.rules == rules_) cache_->AddLost(deal);
    }
  });
  if (wasSearching) SearchInBackground();
  return found;
}

void PlayAdvisor::SearchAhead(const model::GameInfo& game, int level, uint32_t seed,
                              uint32_t limit) {
  if (searching_ || searchingAhead_ || CountAhead(game, level) >= kAheadNumbers) return;
  searchingAhead_ = true;
  thread_.Post([this, info = &game, level, seed, limit = std::max(limit, 1u),
                limits = verdictLimits_, post = post_](const std::atomic<bool>& cancel) {
    std::mt19937 draw(seed);
    std::optional<uint32_t> found;
    while (!found && !cancel) {
      const uint32_t number = 1 + draw() % limit;
      solver::Solver solver(info->rules, limits);
      if (solver.Solve(info->DealFor(number, level), &cancel).verdict == solver::Verdict::Won)
        found = number;
    }
    post([this, info, level, found] {
      searchingAhead_ = false;
      if (found) ahead_[{info, level}].push_back(*found);
      if (onChange_) onChange_();
    });
  });
}

std::optional<uint32_t> PlayAdvisor::TakeAhead(const model::GameInfo& game, int level) {
  const auto it = ahead_.find({&game, level});
  if (it == ahead_.end() || it->second.empty()) return std::nullopt;
  const uint32_t number = it->second.front();
  it->second.erase(it->second.begin());
  return number;
}

size_t PlayAdvisor::CountAhead(const model::GameInfo& game, int level) const {
  const auto it = ahead_.find({&game, level});
  return it == ahead_.end() ? 0 : it->second.size();
}
