#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BoardSearch.h"
#include "CompactTable.h"
#include "Position.h"
#include "Rules.h"
#include "SharedTable.h"
#include "Solver.h"
#include "TranspositionTable.h"

namespace solver {

// Klondike's own complete search, on a small board of its own instead of the model's
// positions: the same rules, many times faster. A node is a position after a move that is
// not a turn of the stock; its moves take a column's top card or face-up run, or any card
// that turns of the stock bring to the waste's top, each as one step (turns and all). A
// column's top card goes to its foundation without branching when no card of the other
// colour can ever need it (see SafeToFound). Positions that differ only in how turns of the
// stock split it with the waste count as one when turns lead from one to the other. A
// position is lost at once when a relaxed game, in which a card leaves as soon as nothing
// lies over it and a place for it is in reach, cannot win it (nor, held back either way a card
// over one of its places and its twin in the stock or waste may leave, or either way two twins
// that both need a place may move first, can win it): asked of
// the searched position, and in the depth-first searches of every position a step reaches.
// Moves that turn up face-down cards go first. A beam search that keeps the positions with
// the fewest face-down cards and the most cards home tries first, then quick depth-first
// rounds, then the complete search: only the last proves a position lost.
//
// Every line it answers is replayed through the rules before it is returned; a line the rules
// refuse (a fault here) makes the answer Unknown. One per search: it holds the search's table.
class KlondikeSearch {
 public:
  explicit KlondikeSearch(const model::Rules& rules) : rules_(rules) {}

  // Searches `start` within `limits`' states, memory and time (the last shared out among
  // its rounds), ending with Unknown once `stop`, polled now and then, names a bound. Unknown
  // with no bound when `start` is not a Klondike position this search can read (a column
  // with a face-down card over a face-up one, a foundation out of order): the caller's own
  // search then answers.
  Result Solve(const model::Position& start, const Limits& limits, const std::function<Bound()>& stop);

  // Whether a card of `value` and `suit` may go to its foundation without losing anything,
  // with `heights` the foundations' highest values by suit: every card of the other colour
  // that it could hold can go to a foundation itself, and so can every card those could hold.
  static bool SafeToFound(int value, int suit, const std::array<int, 4>& heights);

 private:
  friend struct board_search::BoardSearch;

  static constexpr int kColumns = 7;
  static constexpr int kColumnCards = 20;  // a run of thirteen over up to seven face-down cards
  static constexpr int kCycleCards = 24;

  // Cards are numbered suit * 13 + value - 1.
  struct Board {
    std::array<std::array<uint8_t, kColumnCards>, kColumns> column;
    std::array<uint8_t, kColumns> size;
    std::array<uint8_t, kColumns> down;  // face-down cards at the bottom of each column
    // The stock and the waste as one cycle: the waste from its bottom, then the stock from its
    // top. `split` cards of it are on the waste.
    std::array<uint8_t, kCycleCards> cycle;
    uint8_t cycleSize;
    uint8_t split;
    std::array<uint8_t, 4> found;  // the highest value on each suit's foundation
    std::array<uint64_t, kColumns> terms;  // each column's TermsOf, what its ColumnHash mixes
  };

  enum class StepKind : uint8_t { ColumnToFoundation, ColumnToColumn, WasteToFoundation, WasteToColumn };
  struct Step {
    StepKind kind;
    uint8_t from;   // a column, or the waste's size after `turns` turns (its top card moves)
    uint8_t index;  // the first card moved, in its column
    uint8_t to;     // a column (unused for a foundation)
    uint8_t turns;
  };
  // At most: seven columns each giving a card home and their run and top card to two columns
  // or a king to an empty one (42), and 24 cards of the cycle each home or to two columns
  // (72).
  static constexpr int kMaxSteps = 128;
  using Frame = board_search::Frame<Board, Step, kMaxSteps>;

  static std::optional<Board> Read(const model::Position& position);
  // The beams, the quick rounds and the complete search in turn, from `board` (read from
  // `start`) within `limits`; or, `paired` (another thread runs the complete search), wider
  // beams in its place until a bound.
  Result Rounds(const model::Position& start, const Board& board, const Limits& limits,
                const std::function<Bound()>& stop, bool paired);
  static bool Won(const Board& board);
  // Makes every safe move to the foundations, adding each to line_; notes first whether Expand
  // is to ask the relaxed game of `board` (in a depth-first search, after a step).
  void MakeSafeMoves(Board& board);
  // The same, adding each to `line` unless it is null.
  static void MakeSafeMoves(Board& board, std::vector<Step>* line);
  // Whether `board`, made by `step` from a position with no safe move left, may have one.
  static bool MayMakeSafeMoves(const Board& board, const Step& step);
  static void Make(Board& board, const Step& step);
  // The waste's size after one turn of the stock.
  static int Turned(int split, int cycleSize);
  // The steps of `board`, best first (shuffled a little in a quick round), into `steps`;
  // their count. In the depth-first searches (but for the deepest positions), without the
  // steps to positions already in the table.
  int Expand(const Board& board, std::array<Step, kMaxSteps>& steps);
  // One depth-first search from `board` (read from `start`) within `maxStates`, `deadline`
  // and the memory bound. `narrow` leaves out the moves that only rearrange the table (Lost
  // then proves nothing); `round` > 0 shuffles the order, differently in every round.
  Result Search(const model::Position& start, const Board& board, const Limits& limits,
                const std::function<Bound()>& stop, uint64_t maxStates, std::chrono::nanoseconds deadline,
                bool narrow, int round);
  // A beam search from `board` (read from `start`): from every position of one depth it makes
  // every step and keeps only the `width` best new positions (see Promise, with `deep`) that
  // the relaxed game does not prove lost, until one wins,
  // none is left, or `deadline`, `maxStates`, the memory bound or `stop` ends it. It leaves
  // positions out, so it answers only Won (with the replayed line) or Unknown.
  Result Beam(const model::Position& start, const Board& board, const Limits& limits,
              const std::function<Bound()>& stop, size_t width, int deep, uint64_t maxStates,
              std::chrono::nanoseconds deadline);
  // How near `board` looks to a win: higher is nearer. A column of n face-down cards costs
  // `deep` * n * n more than n times one.
  static int Promise(const Board& board, int deep);
  // Whether even a relaxed game (see RelaxedLost's definition) cannot win `board`, or cannot
  // win it either way a card that covers one of its places (in a face-up run, not its base, or
  // face-down) and its twin in the stock or waste may leave, or either way two twins that leave
  // only as a whole may move first (see TwinLost and CrowdedLost; not in the beam, and only
  // while such tries prove enough): then nothing can.
  bool Hopeless(const Board& board);
  // What the relaxed game holds back: `placeGate`'s cards leave for a place (or take their run
  // onto one) only once `placeKey`'s are home; `leaveGate`'s leave or take their run only once
  // `leaveKey`'s have left, taken their run or gone home; `bothGate`'s leave for a place (or take
  // their run onto one) only once `bothKey`'s are home or both their places are ready.
  struct Gate {
    uint64_t placeGate = 0, placeKey = 0, leaveGate = 0, leaveKey = 0, bothGate = 0, bothKey = 0;
  };
  // What the relaxed game starts from, the same for every gate: the cards home, the runs'
  // bases, the stock's and waste's cards, and those of them in reach (see RelaxedGame); and
  // whether the relaxed game with no gate is known to win from it.
  struct RelaxedStart {
    uint64_t founded = 0, runBases = 0, cycle = 0, cycleReach = 0;
    bool ungatedWins = false;
  };
  static RelaxedStart RelaxedStartOf(const Board& board);
  // Whether the relaxed game loses both ways for a card over one of its places and its twin in
  // the stock or waste, or for two twins that both need a place (see their definitions).
  // `start` is RelaxedStartOf(board).
  bool TwinLost(const Board& board, const RelaxedStart& start);
  bool CrowdedLost(const Board& board, const RelaxedStart& start);
  // The stock's and waste's cards as a bit set (bit `card`).
  static uint64_t CycleCards(const Board& board);
  // Whether the relaxed game from `start`, RelaxedStartOf(board), held back by `gate`, cannot
  // win `board`.
  static bool RelaxedLost(const Board& board, const RelaxedStart& start, const Gate& gate);
  // The same, held back by both gates.
  static bool RelaxedLost(const Board& board, const RelaxedStart& start, const Gate& gate, const Gate& also);
  // RelaxedLost, with `kGated` false when no gate holds anything back (the most asked).
  template <bool kGated>
  static bool RelaxedGame(const Board& board, const RelaxedStart& start, const Gate& gate, const Gate& also);
  // A column's cards hashed: each face-up card, and for the face-down ones only their count
  // and the bottom card (a column's face-down cards never change). 0 for an empty column.
  static uint64_t ColumnHash(const Board& board, int column);
  // ColumnHash of a column of `size` cards whose TermsOf is `terms`.
  static uint64_t ColumnHash(uint64_t terms, int size);
  // The sum ColumnHash mixes: a term for the face-down count and the bottom card, and one for
  // each face-up card above the bottom at its place.
  static uint64_t TermsOf(const Board& board, int column);
  // TermsOf column `c` once its cards from `index` up have left it (its top card turned up).
  static uint64_t TermsTaking(const Board& board, int c, int index);
  // TermsOf column `t` once `count` cards from `cards` have been put on it.
  static uint64_t TermsPutting(const Board& board, int t, const uint8_t* cards, int count);
  static Fingerprint Key(const Board& board);
  // What a key holds besides the columns: the foundations and what turns cannot change of the
  // split.
  static uint64_t Rest(const std::array<uint8_t, 4>& found, int cycleSize, int split);
  // Key of a board whose column hashes sum to `x` (and their other map to `y`, see Key), with
  // Rest `rest` and `mixedRest` its Finish.
  static Fingerprint Key(uint64_t x, uint64_t y, uint64_t rest, uint64_t mixedRest);
  // What ChildKey needs of the board it makes children of: its column hashes, their sums (see
  // Key), its Rest and the Rest's Finish, its columns' top cards and the cards that go home next
  // (bit sets, bit `card`).
  struct Parent {
    std::array<uint64_t, kColumns> hashes;
    uint64_t x, y, rest, mixedRest, tops, next;
  };
  // The cards that go home next, with `found` on the foundations, as a bit set.
  static uint64_t NextHome(const std::array<uint8_t, 4>& found);
  static Parent ParentOf(const Board& board);
  // Key of the child `step` makes of `board` (which has no safe move left, and `parent` is
  // ParentOf), without making it, into `key`; false when the child has a safe move, for which
  // it has to be made.
  static bool ChildKey(const Board& board, const Parent& parent, const Step& step, Fingerprint& key);
  // Key(board), where board is the position just entered: in the depth-first searches, the
  // key Expand noted of it as its parent's child.
  Fingerprint KeyOf(const Board& board);
  // The rules' moves of line_ from `start`, checked; nullopt when one is illegal.
  std::optional<std::vector<model::Move>> Replay(const model::Position& start) const;
  // The depth-first search has left its top frame's position (see Seen).
  void Left() { seen_.Leave(); }

  // The positions a search has seen: a table of its own, or the one that two threads' complete
  // searches share while Share names it. Sharing, a search leaves out the positions it entered
  // itself and those the other closed (tried every line from), and enters, once, those the other
  // entered but has not closed yet: it then takes the lines from them that the other has not
  // come to, and the other leaves those out in turn.
  class Seen {
   public:
    // From now on `shared`, as thread `thread` (0 or 1), with at most `helpBytes` for the other's
    // positions it entered (none: the own table again).
    void Share(SharedTable* shared, int thread = 0, size_t helpBytes = 0);
    void Reset(size_t maxBytes) {
      if (shared_ == nullptr) own_.Reset(maxBytes);
    }
    CompactTable::Added Add(const Fingerprint& key);
    // Whether the position entered last is the other's (which then was not lost in the
    // relaxed game when the other entered it, as far as the other asked).
    bool EnteredTheOthers() const { return shared_ != nullptr && entered_.back() == kTheOthers; }
    // The search has left the position it entered last (of those still entered).
    void Leave() {
      if (shared_ == nullptr) return;
      if (const size_t slot = entered_.back(); slot != kTheOthers) shared_->Close(slot);
      entered_.pop_back();
    }
    void Prefetch(const Fingerprint& key) const {
      if (shared_ != nullptr) shared_->Prefetch(key); else own_.Prefetch(key);
    }
    // Whether the search leaves `key` out.
    bool Contains(const Fingerprint& key) const;
    size_t Size() const { return shared_ != nullptr ? shared_->Size() : own_.Size(); }
    size_t Bytes() const { return shared_ != nullptr ? shared_->Bytes() + own_.Bytes() : own_.Bytes(); }

   private:
    static constexpr size_t kTheOthers = ~size_t(0);
    // The search's own seen positions; sharing, the other's that it entered.
    CompactTable own_;
    SharedTable* shared_ = nullptr;
    int thread_ = 0;
    // Sharing, the shared table's slot of each position the search has entered and not left,
    // kTheOthers for the other's.
    std::vector<size_t> entered_;
  };

  const model::Rules& rules_;
  Seen seen_;
  std::vector<Frame> stack_;
  std::vector<Step> line_;
  bool narrow_ = false;
  bool prefetch_ = true;  // Expand looks its children up in the table (not in the beam)
  // The keys of each frame's children (after their safe moves), by depth, and the one KeyOf
  // is to answer next when it is one of them.
  std::vector<std::array<Fingerprint, kMaxSteps>> childKeys_;
  const Fingerprint* knownKey_ = nullptr;
  bool relaxed_ = false;      // the depth-first searches: Expand asks the relaxed game ...
  bool relaxedNext_ = false;  // ... of the position it expands next, lost when hopeless
  uint64_t relaxedAsked_ = 0;     // how often the search asked it ...
  uint64_t relaxedHopeless_ = 0;  // ... and how often the answer was "lost"
  uint64_t twinTried_ = 0;  // the relaxed game's tries of a run's card and its twin ...
  uint64_t twinLost_ = 0;   // ... and how many proved the position lost, since the last count
  uint64_t twinPause_ = 0;  // positions to ask without such tries
  bool twinAsked_ = false;  // whether any position was played both ways
  uint8_t twinLastLost_ = 0xFF;  // the card whose tries last proved a position lost
  // CrowdedLost's tries of each pair of twins (by its club or diamond; the second half for the
  // tries only its places' pair makes worth it) since the last count, how many proved the
  // position lost, and until which of its questions the pair is left out.
  struct Crowd {
    uint64_t tried = 0, lost = 0, pausedUntil = 0;
    uint64_t xWins = 0, yWins = 0;  // how often the relaxed game won with X (the club or diamond) or Y first
    int idle = 0;                   // how many counts in a row proved too few: each doubles the pause
    uint64_t sample = 0;            // its tries with its places' pair (see CrowdedLost)
    uint64_t alone = 0, together = 0;  // its recent losses: proved alone, or only with its places' pair
  };
  std::array<Crowd, 2 * model::kSuits * model::kRanks> crowds_{};
  uint64_t crowdAsked_ = 0;  // how often CrowdedLost was asked
  int crowdLastLost_ = -1;   // the pair (by its club or diamond) that last proved a position lost
  uint64_t halvesTried_ = 0;  // CrowdedLost's second ways played where the first won ...
  uint64_t halvesLost_ = 0;   // ... and the losses ways that pairs must go proved, since the last count
  uint64_t halvesPause_ = 0;  // CrowdedLost's questions to ask without such second ways
  int halvesIdle_ = 0;        // how many counts in a row proved too few: each doubles the pause
  uint64_t shuffle_ = 0;  // 0: best first; else the state of the generator that shuffles
};

}  // namespace solver
