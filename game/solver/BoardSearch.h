#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Position.h"
#include "Solver.h"
#include "TranspositionTable.h"

namespace solver {

// What the solver's searches share: their bounds' split, how often they poll, how they shuffle
// a round's order, the mixing their positions' keys are built of, and (for the games' searches
// on boards of their own) the depth-first search itself.
namespace board_search {

// The search asks whether to stop (and looks at the clock) once per this many expanded positions.
inline constexpr uint64_t kPollEvery = 256;
// The transposition table's share of the memory bound; the search stack has the rest.
inline constexpr size_t kTableShareNum = 3, kTableShareDen = 4;
// In a shuffled round, one pair of neighbours in the best-first order in this many is swapped.
inline constexpr uint64_t kShuffleOneIn = 3;
// Round k > 0 starts its shuffle from kShuffleSeed * k.
inline constexpr uint64_t kShuffleSeed = 0x2545F4914F6CDD1Dull;

inline constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ull;
inline constexpr uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;

inline uint64_t Rotate(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// Spreads every bit of `h` over the whole word.
inline uint64_t Finish(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// A position on the search's stack: its board, its steps in the order they are tried, the
// next one to try, and the line's length when the board was reached, before its safe moves.
template <class Board, class Step, int kMaxSteps>
struct Frame {
  Frame() {}  // left unset: the search fills what it reads (a frame's steps past `count` never)
  Board board;
  std::array<Step, kMaxSteps> steps;
  uint8_t count;
  uint8_t next;
  uint32_t line;
};

// What entering a position found: a new one (its frame pushed), one seen before, a win, or a
// table with no room left.
enum class Entered : uint8_t { New, Seen, Won, Full };
// The search stack's first reservation, in frames.
inline constexpr size_t kFirstFrames = 256;

// The bookkeeping every depth-first search over a game's own board shares: the table's and the
// stack's shares of the memory bound (Books empties the table, the stack and the line), and the
// answer with the states and the bytes the search took. Run uses it, and so does a game's
// search with a loop of its own. `Table` has TranspositionTable's Reset, Add, Size and Bytes.
template <class Frame, class Step, class Table = TranspositionTable>
struct Books {
  Books(Table& table, std::vector<Frame>& frames, std::vector<Step>& steps, const Limits& limits)
      : seen(table), stack(frames), line(steps),
        stackBound(limits.maxBytes - limits.maxBytes / kTableShareDen * kTableShareNum) {
    seen.Reset(limits.maxBytes - stackBound);
    std::vector<Frame>().swap(stack);
    line.clear();
  }
  size_t StackBytes() const { return stack.capacity() * sizeof(Frame) + line.capacity() * sizeof(Step); }
  // Whether one more frame would grow the stack past its share.
  bool StackFull() const {
    return stack.size() == stack.capacity() && StackBytes() + stack.capacity() * sizeof(Frame) > stackBound;
  }
  void NoteBytes() { result.bytes = std::max(result.bytes, seen.Bytes() + StackBytes()); }
  Result Finish(Verdict verdict, Bound bound) {
    result.verdict = verdict;
    result.bound = bound;
    result.states = seen.Size();
    NoteBytes();
    return result;
  }
  // Won with the rules' moves of the line, or Unknown with no bound when they refused it
  // (nullopt).
  Result Won(std::optional<std::vector<model::Move>> moves) {
    if (!moves) return Finish(Verdict::Unknown, Bound::None);
    result.moves = std::move(*moves);
    return Finish(Verdict::Won, Bound::None);
  }
  // The answer when entering a position ends the search: a win (with the rules' moves of the
  // line, which `replay` gives, asked only then) or a full table; nullopt when the search goes
  // on (New or Seen, which the search's own loop deals with).
  template <class Replay>
  std::optional<Result> EndedBy(Entered entered, Replay replay) {
    if (entered == Entered::Won) return Won(replay());
    if (entered == Entered::Full) return Finish(Verdict::Unknown, Bound::Memory);
    return std::nullopt;
  }

  Table& seen;
  std::vector<Frame>& stack;
  std::vector<Step>& line;
  const size_t stackBound;
  Result result;
};

// One depth-first search over a game's own board. `Game` (which befriends this) has:
//   Board, Step, and Frame = board_search::Frame<Board, Step, kMaxSteps>;
//   seen_ (a TranspositionTable, or a table with its Reset, Add, Size and Bytes), stack_ (a std::vector<Frame>), line_ (a std::vector<Step>,
//     the steps from the start to the top frame's board, safe moves included);
//   MakeSafeMoves(Board&), which makes every safe move, adding each to line_;
//   Won(const Board&), KeyOf(const Board&) -> Fingerprint, Make(Board&, const Step&);
//   Expand(const Board&, std::array<Step, kMaxSteps>&) -> the steps' count, best first;
//   Replay(start) -> the rules' moves of line_ from `start`, nullopt when one is illegal;
//   and, when it has it, Left(), told as the search leaves the top frame's position for good.
// Searches from `board` (read from `start`) within `maxStates`, `limits`' memory (the table's
// share of it and the stack's), until `stop`, polled every kPollEvery expanded positions,
// names a bound, or `timeUp()`, polled just after it, says the time is up (Bound::Time).
// Won answers with the replayed line (Unknown with no bound when the rules refuse it); Lost
// when every line from `board` was tried.
struct BoardSearch {
  template <class Game, class TimeUp>
  static Result Run(Game& game, const model::Position& start, const typename Game::Board& board,
                    const Limits& limits, const std::function<Bound()>& stop, uint64_t maxStates, TimeUp timeUp) {
    using Board = typename Game::Board;
    using Step = typename Game::Step;
    using Frame = typename Game::Frame;
    Books<Frame, Step, std::remove_reference_t<decltype(game.seen_)>> books(game.seen_, game.stack_, game.line_,
                                                                            limits);
    auto& seen = books.seen;
    auto& stack = books.stack;
    auto& line = books.line;
    auto finish = [&](Verdict verdict, Bound bound) { return books.Finish(verdict, bound); };
    auto replay = [&] { return game.Replay(start); };
    // Makes `entered`'s safe moves and, when it is new, pushes its frame.
    auto enter = [&](Board& entered) {
      const uint32_t mark = uint32_t(line.size());
      game.MakeSafeMoves(entered);
      if (game.Won(entered)) return Entered::Won;
      switch (seen.Add(game.KeyOf(entered))) {
        case TranspositionTable::Added::Present:
          line.resize(mark);
          return Entered::Seen;
        case TranspositionTable::Added::Full:
          return Entered::Full;
        case TranspositionTable::Added::New:
          break;
      }
      stack.emplace_back();
      Frame& frame = stack.back();
      frame.board = entered;
      frame.count = uint8_t(game.Expand(entered, frame.steps));
      frame.next = 0;
      frame.line = mark;
      return Entered::New;
    };
    if (const Bound bound = stop(); bound != Bound::None) return finish(Verdict::Unknown, bound);
    if (game.Won(board)) return finish(Verdict::Won, Bound::None);
    stack.reserve(kFirstFrames);
    Board root = board;
    const Entered first = enter(root);
    if (std::optional<Result> answer = books.EndedBy(first, replay)) return *answer;
    if (first == Entered::Seen) return finish(Verdict::Lost, Bound::None);
    for (uint64_t expanded = 1;; ++expanded) {
      Frame& top = stack.back();
      if (top.next == top.count) {
        if constexpr (requires { game.Left(); }) game.Left();
        line.resize(top.line);
        stack.pop_back();
        if (stack.empty()) return finish(Verdict::Lost, Bound::None);
        line.pop_back();
        continue;
      }
      if (seen.Size() >= maxStates) return finish(Verdict::Unknown, Bound::States);
      if (expanded % kPollEvery == 0) {
        if (const Bound bound = stop(); bound != Bound::None) return finish(Verdict::Unknown, bound);
        if (timeUp()) return finish(Verdict::Unknown, Bound::Time);
        books.NoteBytes();
      }
      const Step step = top.steps[top.next++];
      Board child = top.board;
      game.Make(child, step);
      line.push_back(step);
      // Grows the stack only within the memory bound.
      if (books.StackFull()) return finish(Verdict::Unknown, Bound::Memory);
      const Entered entered = enter(child);
      if (std::optional<Result> answer = books.EndedBy(entered, replay)) return *answer;
      if (entered == Entered::Seen) line.pop_back();
    }
  }
};

}  // namespace board_search
}  // namespace solver
