#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Move.h"
#include "Position.h"
#include "Rules.h"
#include "TranspositionTable.h"

namespace solver {

class FreeCellSearch;
class Guide;

// What a search found out about a position.
enum class Verdict : uint8_t {
  Won,      // a line of legal moves wins; Result::moves holds it
  Lost,     // every position reachable from it was searched and none is won
  Unknown,  // a bound was reached (or the search was cancelled) first
};

// Why a search ended without a verdict.
enum class Bound : uint8_t { None, States, Memory, Time, Cancelled };

// The bounds of one search. A bound that is reached makes the answer Unknown.
struct Limits {
  static constexpr size_t kGameMemory = size_t(256) << 20;

  uint64_t maxStates = 2'000'000;  // distinct positions searched, over all rounds
  // The transposition table (3/4) and the search stack (1/4) together; at least 256 KiB are
  // held whatever the bound.
  size_t maxBytes = kGameMemory;
  std::chrono::milliseconds maxTime{0};  // 0: no time bound
  // What maxTime counts: time passing (the game: the player waits), or the processor time of
  // the solving thread (measurements on a busy machine: what a deal costs on an idle core).
  enum class Clock : uint8_t { Wall, Thread };
  Clock clock = Clock::Wall;
  // The threads one search may use. Given two, Klondike's runs its complete search on a second
  // thread beside its beams and quick rounds, which a second complete search sharing its table
  // then joins: each thread within maxTime (with Clock::Thread, each counts its own processor
  // time) and half of maxBytes, the rounds and the shared search each within maxStates. The
  // other games use one.
  int threads = 1;
};

// The time on `clock`, from an arbitrary start.
std::chrono::nanoseconds ClockTime(Limits::Clock clock);

// How much game knowledge guides the search. None searches the model's moves in the model's
// order with no symmetry and no free moves: the baseline the benchmark measures against.
// ModelOnly guides the search of the model's positions as Full does but never hands the
// position to a game's own search (Guide::Decide, Free Cell's): the benchmark's measure of
// what those add.
enum class Guidance : uint8_t { None, Full, ModelOnly };

struct Result {
  Verdict verdict = Verdict::Unknown;
  Bound bound = Bound::None;
  // Won: the moves from the searched position to a won one, each legal where it is made
  // (Rules::Apply makes the automatic moves in between). Empty otherwise, and when the
  // position is already won.
  std::vector<model::Move> moves;
  uint64_t states = 0;  // distinct positions searched
  size_t bytes = 0;     // the most memory the search held
};

// A depth-first search over the positions of one game, played by the game's own rules: every
// move it tries comes from Rules::LegalMoves and is made with Rules::Apply. Game knowledge
// (Guide) only orders the moves, makes provably safe moves without branching and counts
// positions that differ only in the order of interchangeable piles as one. Positions already
// searched are kept as 128-bit fingerprints of their packed form in a table bounded by
// Limits::maxBytes. Quick rounds in shuffled orders (narrowed where the guide says so) take
// half the bounds; a complete search, the only one whose Lost counts, takes the rest.
//
// A Solver holds its own table and buffers: use one per thread. The rules are shared and only
// read; they must outlive the solver.
class Solver {
 public:
  explicit Solver(const model::Rules& rules, Limits limits = {}, Guidance guidance = Guidance::Full);
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  const Limits& GetLimits() const { return limits_; }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  // Searches `start` (a position that fits the rules) until it is decided or a bound is
  // reached. `cancel`, when given, is polled during the search: once it reads true the search
  // ends with Unknown / Bound::Cancelled. The table is emptied at every call. The answer is
  // the same for the same position and limits (a time bound aside).
  Result Solve(const model::Position& start, const std::atomic<bool>* cancel = nullptr);

  // The move to suggest to a player: the first move of a winning line when the search finds
  // one within the limits, else the legal move the game's heuristic likes best. nullopt when
  // there is no legal move (or the position is already won).
  std::optional<model::Move> Hint(const model::Position& position,
                                  const std::atomic<bool>* cancel = nullptr);

 private:
  struct Frame;
  enum class Offered : uint8_t { Kept, Won, Full };
  // A move of the search: `turns` turns of the stock, then `move`.
  struct Step {
    model::Move move;
    uint16_t turns = 0;
  };

  // Appends the moves of `position` to moves_ in the order to try them, leaving out moves to
  // positions already seen, and sets `frame`'s range. Won when a step wins at once: it is
  // then the frame's next step. Full when the table had no room left.
  Offered Expand(const model::Position& position, Frame& frame);
  // One depth-first search from `start` within `maxStates` and the other limits; `narrow`
  // leaves out the moves the guide finds not worth trying (then Lost proves nothing).
  // `round` > 0 perturbs the guide's order a little, differently in every round.
  Result Search(const model::Position& start, const std::atomic<bool>* cancel, uint64_t maxStates,
                std::chrono::nanoseconds deadline, bool narrow, int round);
  // The time on limits_.clock.
  std::chrono::nanoseconds Now() const;
  // Takes `move`, made after `turns` turns in `before` and reaching `child`, among the frame's
  // steps when `child` is new. Won: it wins at once, and is the frame's next step.
  Offered Offer(const model::Position& before, const model::Move& move, uint16_t turns,
             const model::Position& child, Frame& frame);
  // Makes `step` in `position`, adding its single moves to `line` when given.
  void Make(model::Position& position, const Step& step, std::vector<model::Move>* line);
  // The stock move legal in `position`, if any.
  std::optional<model::Move> StockMove(const model::Position& position);
  Fingerprint KeyOf(const model::Position& position) const;
  size_t StackBytes() const;
  // The memory bound's shares: the table's and the stack's (moves_ included).
  size_t TableBound() const;
  size_t StackBound() const;

  const model::Rules& rules_;
  Limits limits_;
  std::unique_ptr<const Guide> guide_;
  bool ownSearch_;  // a game's own search may decide
  // Free Cell's own search over a small board, when guided (see FreeCellSearch).
  std::unique_ptr<FreeCellSearch> freeCell_;
  uint32_t playCounters_;
  uint32_t outOfPlay_ = 0;  // the guide's OutOfPlay piles, one bit each
  uint32_t dealtInOrder_ = 0;  // the guide's DealtInOrder piles, one bit each
  TranspositionTable seen_;
  std::vector<Frame> stack_;
  std::vector<Step> moves_;  // the steps of every frame, in stack order
  std::vector<model::Move> legal_;
  std::vector<model::Move> turned_;  // the legal moves after some turns
  std::vector<Fingerprint> stockStates_;
  struct Scored {
    int score;
    Step step;
  };
  int order_ = 0;
  bool narrow_ = false;
  uint64_t shuffle_ = 0;  // 0: the guide's order; else the state of the generator that perturbs it
  std::vector<Scored> scored_;
};

}  // namespace solver
