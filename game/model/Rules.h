#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Layout.h"
#include "Move.h"
#include "Position.h"

namespace model {

// What a pile is for; with its number it names the pile to a player and in a solution
// ("col3", "found1").
enum class PileRole : uint8_t { Column, FreeCell, Foundation, Stock, Waste, Discard, Grid, Pyramid };

struct PileInfo {
  PileRole role;
  int number;  // 1-based within its role
  PileLayout layout;
};

// A named counter of a game's position. `play` counters change what may happen next and take
// part in the packed form; the others (counts shown to the player, the level of a deal that
// is already dealt) can be derived or do not change play.
struct CounterInfo {
  const char* name;
  bool play = false;
};

// The answer to "may this move be made?": legal, or refused with the text that the game shows
// for it (often none).
struct Verdict {
  bool legal = false;
  std::string message;
  explicit operator bool() const { return legal; }
};

// The rules of one game: its piles, its deal, its legal moves and what a move does. Pure: no
// member changes after construction, every call is const and free of side effects, so one
// object serves any number of threads.
class Rules {
 public:
  virtual ~Rules() = default;

  virtual std::string_view Name() const = 0;
  // The piles, in index order: the same indices the table's cells have.
  virtual std::span<const PileInfo> Piles() const = 0;
  virtual std::span<const CounterInfo> Counters() const = 0;
  virtual TableSize Size() const = 0;

  // The deal for `seed` at `level` (ignored by games without levels), with every automatic
  // move the game makes at the start already made.
  virtual Position Deal(uint32_t seed, int level = 0) const = 0;

  // Every legal move, appended to `out` (cleared first).
  virtual void LegalMoves(const Position& position, std::vector<Move>& out) const = 0;
  // Whether `move` is legal here, with the game's text for a refusal.
  virtual Verdict Check(const Position& position, const Move& move) const = 0;
  // Makes a legal move and every automatic move that follows it (cards turned up, cards sent to
  // the foundations, finished runs removed, counters updated). An illegal move gives an
  // undefined (but memory-safe) position: check first.
  virtual void Apply(Position& position, const Move& move) const = 0;

  // Whether the cards from `index` to the top of `pile` may be picked up together: the first
  // step of a drag, and of a move chosen from the keyboard.
  virtual bool CanLift(const Position& position, int pile, int index) const = 0;

  virtual bool IsWon(const Position& position) const = 0;
  // A position from which no move can ever win, where the game defines it (none does yet).
  virtual bool IsLost(const Position& position) const { return false; }

  // The status text the game shows in this position ("Cards to move: 40"); empty for none.
  virtual std::string StatusText(const Position& position) const { return {}; }

  // The bit mask of counters with `play` set, for Position::Pack.
  uint32_t PlayCounters() const;
  // Index of the counter named `name`, or -1.
  int CounterIndex(std::string_view name) const;
  // "col3", "cell1", "found2", "stock", "waste", "discard", "grid7", "pyr12".
  std::string PileName(int pile) const;
  // A position with this game's piles and counters, all empty and 0.
  Position EmptyPosition() const;
  // Whether `position` holds exactly this game's piles and counters.
  bool Fits(const Position& position) const;
};

}  // namespace model
