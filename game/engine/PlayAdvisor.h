#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <memory>
#include <optional>

#include "Move.h"
#include "Position.h"
#include "Rules.h"
#include "Solver.h"
#include "SolverThread.h"
#include "VerdictCache.h"

namespace model {
struct GameInfo;
}

// The solver at the player's side: the verdict on the position shown, found in the background,
// the hint, and the proof that a new deal can be won. No window system: the owner tells it the
// deal and the position shown, starts the background search when the player has been idle, and
// gives it a way to run a function on the owner's thread (`post`), through which the results of
// the background thread arrive.
//
// Every verdict is kept in a VerdictCache per game, so a position seen before (undo, redo)
// answers at once. Searches hold at most Limits::kGameMemory, one search at a time.
class PlayAdvisor {
 public:
  // What the status bar says of the position shown.
  enum class Standing : uint8_t {
    Unknown,           // nothing proved (yet)
    Winnable,          // a line of moves wins from here
    NoLongerWinnable,  // proved lost, while the deal's start was not proved lost
    CannotBeWon,       // the deal's start is proved lost
  };

  // Runs a function on the owner's thread later; it must drop what it holds once the advisor is
  // gone.
  using Post = std::function<void(std::function<void()>)>;

  // The bounds of a background verdict and of the search behind a hint.
  static constexpr std::chrono::milliseconds kVerdictTime{5000};
  static constexpr uint64_t kVerdictStates = 6'000'000;
  static constexpr std::chrono::milliseconds kHintTime{600};

  explicit PlayAdvisor(Post post);
  ~PlayAdvisor();
  PlayAdvisor(const PlayAdvisor&) = delete;
  PlayAdvisor& operator=(const PlayAdvisor&) = delete;

  // The deal on the table: its rules (nullptr: none, the advisor rests) and its start position.
  // Other rules than before empty the cache. Cancels any background search.
  void SetDeal(const model::Rules* rules, const model::Position& start);
  // The position shown now: a background search of another position is cancelled.
  void SetPosition(const model::Position& position);
  // Searches the position shown in the background unless its standing is known already; a
  // position proved lost has the deal's start searched too when nothing is known of it. The
  // verdicts go to the cache and then `onChange` runs (on the owner's thread).
  void SearchInBackground();
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  Standing GetStanding() const;
  bool IsSearching() const { return searching_; }

  // The move to suggest in the position shown: the next move of a winning line when one is
  // known or found within kHintTime (the line is kept, so the hints agree), else the move the
  // game's heuristic likes best (kept as well). nullopt when no move is possible (or the deal is
  // won). Blocks the calling thread for at most about kHintTime.
  std::optional<model::Move> Hint();

  // Draws deal numbers of `game` at `level` with `draw` and searches each, within `budget` in
  // all, until one is proved winnable: its number, or nullopt when none was in time. Its line is
  // kept when the game is the one on the table. Blocks the calling thread for about `budget`.
  std::optional<uint32_t> ProveDeal(const model::GameInfo& game, int level,
                                    const std::function<uint32_t()>& draw,
                                    std::chrono::milliseconds budget);

  // While no other search runs: searches random deals of `game` at `level` (numbers 1 to
  // `limit`, drawn from `seed`) in the background until one is proved winnable, and keeps its
  // number for TakeAhead; `onChange` runs when it is found (or the search was stopped), so the
  // owner may call again until kAheadNumbers are kept. Any other search stops it. Nothing
  // happens when a search runs or kAheadNumbers are kept for the game and level.
  void SearchAhead(const model::GameInfo& game, int level, uint32_t seed, uint32_t limit);
  // A number that SearchAhead proved for `game` at `level` (taken out), or nullopt.
  std::optional<uint32_t> TakeAhead(const model::GameInfo& game, int level);
  size_t CountAhead(const model::GameInfo& game, int level) const;
  static constexpr size_t kAheadNumbers = 3;

  // Changes the bounds (tests use small ones).
  void SetLimits(const solver::Limits& verdict, std::chrono::milliseconds hintTime);
  const VerdictCache* GetCache() const { return cache_.get(); }
  SolverThread& GetThread() { return thread_; }

 private:
  // Takes the verdicts of one search (on the owner's thread).
  void TakeResult(const std::shared_ptr<VerdictCache>& cache, const model::Position& position,
                  const solver::Result& result);

  Post post_;
  std::function<void()> onChange_;
  const model::Rules* rules_ = nullptr;
  std::shared_ptr<VerdictCache> cache_;
  model::Position start_;
  model::Position position_;
  solver::Limits verdictLimits_;
  std::chrono::milliseconds hintTime_ = kHintTime;
  bool searching_ = false;
  bool searchingAhead_ = false;
  uint64_t generation_ = 0;
  // Numbers proved winnable ahead of time, by game and level.
  std::map<std::pair<const model::GameInfo*, int>, std::vector<uint32_t>> ahead_;
  // Last, so that the thread ends before anything its tasks refer to.
  SolverThread thread_;
};
