#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "Move.h"
#include "Position.h"
#include "Rules.h"

// What the solver has found out about the positions of one game, keyed by the packed form of
// each position (the counters that take no part in play left out, so a position reached again
// by another way, or by undo and redo, finds its entry).
//
// A won line proves every position along it winnable: AddWon walks the line with the rules and
// keeps, for each position on it, the move that goes on along the line. So two hints in the
// same position give the same move, and a hint followed by its move keeps following the line.
// The cache holds at most kMaxEntries positions; past that it starts again empty.
class VerdictCache {
 public:
  enum class Known : uint8_t { Unknown, Won, Lost };
  struct Entry {
    Known verdict = Known::Unknown;
    // Won: the next move of the winning line. Otherwise a heuristic move kept for the hint,
    // when one was asked for.
    std::optional<model::Move> next;
  };

  static constexpr size_t kMaxEntries = 200'000;

  // The rules must outlive the cache.
  explicit VerdictCache(const model::Rules& rules);

  const model::Rules& GetRules() const { return rules_; }
  // The entry of `position`, or nullptr when nothing is known of it.
  const Entry* Find(const model::Position& position) const;
  Known VerdictOf(const model::Position& position) const;
  // `line` wins from `start`: every move legal where it is made (Rules::Apply makes the automatic
  // moves in between). Each position along it becomes Won with its next move. A move that the
  // rules refuse ends the walk there (nothing after it is trusted).
  void AddWon(const model::Position& start, std::span<const model::Move> line);
  // No line wins from `position`. A position already proved winnable stays so.
  void AddLost(const model::Position& position);
  // Keeps `move` as the hint of a position that is not proved winnable.
  void AddHint(const model::Position& position, const model::Move& move);
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }

 private:
  Entry& Slot(const model::Position& position);

  const model::Rules& rules_;
  uint32_t playCounters_;
  std::unordered_map<model::PackedPosition, Entry> entries_;
};
