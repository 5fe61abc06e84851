#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BoardSearch.h"
#include "Position.h"
#include "Rules.h"
#include "Solver.h"
#include "TranspositionTable.h"

namespace solver {

// Diplomat's own complete search, on a small board of its own instead of the model's
// positions: the same rules, about twice as fast. A card goes to its foundation without
// branching when every card two lower is on the foundations already; positions that differ
// only in the order of the columns count as one. Moves that put cards on the foundations,
// empty columns or leave fewer cards lying over lower ones go first, turning the stock last.
//
// It searches in rounds, most of them short, every round after the first in a differently
// shuffled order (a depth-first search that went wrong early rarely recovers; a new start
// often wins at once). The shortest rounds are narrowed: they leave out moves from column to
// column that let nothing new happen (see Uncovers), which mostly rearrange the table, and
// from a dead end they go back a random number of steps at once instead of trying every step
// of the positions just before it. The longer rounds try every move, so only one of them that
// runs out of moves proves the deal lost.
//
// Every line it answers is replayed through the rules before it is returned; a line the rules
// refuse (a fault here) makes the answer Unknown. One per search: it holds the search's table.
class DiplomatSearch {
 public:
  explicit DiplomatSearch(const model::Rules& rules) : rules_(rules) {}

  // Searches `start` within `limits`' states and memory, ending with Unknown once `stop`,
  // polled now and then, names a bound. Unknown with no bound when `start` is not a Diplomat
  // position this search can read (a column too tall for its board, a foundation out of
  // order): the caller's own search then answers.
  Result Solve(const model::Position& start, const Limits& limits, const std::function<Bound()>& stop);

 private:
  static constexpr int kColumns = 8;
  static constexpr int kColumnCards = 32;
  static constexpr int kCards = 104;
  static constexpr int kMaxSteps = 96;
  static constexpr int kSuitCount = 4;

  // Cards are value | suit << 4; 0 is no card.
  struct Board {
    std::array<std::array<uint8_t, kColumnCards>, kColumns> column;  // 0 past each column's top
    std::array<uint8_t, kColumns> size;
    std::array<uint8_t, kCards> waste;  // 0 past its top
    uint8_t wasteSize;
    uint8_t stockLeft;  // the next card turned is stock_[stockLeft - 1]
    // The heights of each suit's two foundations, the lower first.
    std::array<std::array<uint8_t, 2>, kSuitCount> found;
    // Each column's and the waste's cards hashed by place (kept up to date by Make), each
    // column's key mixed, and the sum of those: the same for any order of the columns.
    std::array<Fingerprint, kColumns> columnKey;
    Fingerprint wasteKey;
    std::array<Fingerprint, kColumns> columnMix;
    Fingerprint columnsMix;
  };

  enum class StepKind : uint8_t { Turn, ToFoundation, ToColumn };
  static constexpr uint8_t kFromWaste = kColumns;
  struct Step {
    StepKind kind;
    uint8_t from;  // a column, or kFromWaste
    uint8_t to;    // a column (ToColumn), the card (ToFoundation)
  };

  std::optional<Board> Read(const model::Position& position);
  // Lays `card` on pile `pile` (a column, or kFromWaste) and takes it off, keeping its key.
  static void Push(Board& board, uint8_t pile, uint8_t card);
  static uint8_t Pop(Board& board, uint8_t pile);
  // Mixes the key of `column` again, into columnMix and columnsMix.
  static void Remix(Board& board, uint8_t column);
  static bool Won(const Board& board);
  // The card on top of `from` (a column or kFromWaste); 0 when it is empty.
  static uint8_t TopOf(const Board& board, uint8_t from);
  static bool FoundationTakes(const Board& board, uint8_t card);
  // Makes every safe move to the foundations, adding each to line_. Only the piles of
  // `changed` (one bit a pile) are looked at until a card goes up.
  static constexpr uint16_t kAllPiles = (1u << (kColumns + 1)) - 1;
  void MakeSafeMoves(Board& board, uint16_t changed);
  void Make(Board& board, const Step& step) const;
  // Takes back `step`, the last one made on `board`.
  static void Unmake(Board& board, const Step& step);
  // Takes back the steps of line_ past its first `length`.
  void UnmakeTo(Board& board, size_t length);
  // What each card (by its byte) costs the pile it lies in per card lying over it: more for
  // the cards its suit's lower foundation takes soon.
  using NeedWeights = std::array<uint8_t, 64>;
  static NeedWeights NeedsOf(const Board& board);
  // What a column or the waste adds to its board's score, and what it would add with a card
  // more or one less on top.
  struct PileSummary {
    int16_t value;
    uint8_t size;
    uint8_t overNeeded;       // what a card laid on top would cost by lying over cards needed soon
    uint8_t overNeededBelow;  // the same, the top card left out
    uint8_t lowest;       // the lowest value
    uint8_t lowestBelow;  // the same, the top card left out
    uint8_t ordered;      // the descending run that starts a column
    uint8_t topValue;
    bool waste;
  };
  // A position on the search's stack: its steps in the order they are tried, the next one to
  // try, and the line's length when it was reached, before its safe moves, and after them,
  // when it was expanded; its piles' summaries and the heights of its lower foundations then.
  // The board itself is the search's one board, made and unmade step by step.
  struct Frame {
    Frame() {}  // left unset: Expand fills what is read
    std::array<Step, kMaxSteps> steps;
    std::array<PileSummary, kColumns + 1> piles;
    uint32_t lower;  // a byte a suit
    uint8_t count;
    uint8_t next;
    uint32_t line;
    uint32_t expanded;
  };
  // Pile `pile` (a column, or kFromWaste) of `board`, with `need` the board's NeedsOf.
  static PileSummary Summarize(const Board& board, uint8_t pile, const NeedWeights& need);
  // The summary of a pile of `sum` (not empty) with `card` laid on it.
  static PileSummary LaidOn(const PileSummary& sum, uint8_t card, const NeedWeights& need);
  // Its value with a card of `value` laid on it, and with its top card gone.
  static int ValueWith(const PileSummary& sum, int value);
  static int ValueWithoutTop(const PileSummary& sum);
  // How promising `board` looks: higher is better.
  static int Score(const Board& board);
  // Whether taking the top card of `column` off onto another column lets something happen
  // that could not before: the column empties (with kings only on empty columns, while a
  // king lying on other cards tops the waste or another column), or the card it uncovers
  // could go to its foundation or onto a column, or could take the top card of another pile.
  // A card moved from one card of the next value up onto another leaves the same values on
  // top: then only the uncovered card's own moves count.
  bool Uncovers(const Board& board, uint8_t column) const;
  // The steps of `board`, best first (shuffled a little after the first round), into
  // `frame`'s steps (its count, piles, lower and expanded set too). `parent`, when not null,
  // is the frame of the position line_ went through last before `board`: its summaries of the
  // piles no step since has touched are taken over.
  int Expand(const Board& board, Frame& frame, const Frame* parent);
  // One depth-first search from `board` (read from `start`) within `maxStates` and the memory
  // bound (the table's share of it and the stack's); `round` > 0 shuffles the order,
  // differently in every round. Won answers with the replayed line (Unknown with no bound when
  // the rules refuse it); Lost when it ran out of moves (every line from `board` tried, unless
  // the round was narrowed).
  Result Search(const model::Position& start, const Board& board, const Limits& limits,
                const std::function<Bound()>& stop, uint64_t maxStates, int round);
  static Fingerprint KeyOf(const Board& board);
  // The rules' moves of line_ from `start`, checked; nullopt when one is illegal.
  std::optional<std::vector<model::Move>> Replay(const model::Position& start) const;

  const model::Rules& rules_;
  bool kingsOnly_ = false;  // what an empty column takes: only a king, or any card
  std::array<uint8_t, kCards> stock_{};  // the stock as read, bottom first
  TranspositionTable seen_;
  std::vector<Frame> stack_;
  Board board_{};  // the stack's top position
  std::vector<Step> line_;
  uint64_t shuffle_ = 0;  // 0: best first; else the state of the generator that shuffles
  // Leave out the moves from column to column that Uncovers finds useless (Lost then proves
  // nothing).
  bool narrow_ = false;
  uint64_t jump_ = 1;  // the state of the generator that picks where a narrowed round goes back to
};

}  // namespace solver
