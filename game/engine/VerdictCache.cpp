/*
 * Records what the solver learned per position, keyed by Pack(playCounters_), so a lookup and a
 * store of the same position meet at one entry. Every store goes through Slot, so any store can
 * empty the cache.
 */
#include "VerdictCache.h"

VerdictCache::VerdictCache(const model::Rules& rules)
    : rules_(rules), playCounters_(rules.PlayCounters()) {}

const VerdictCache::Entry* VerdictCache::Find(const model::Position& position) const {
  const auto it = entries_.find(position.Pack(playCounters_));
  return it == entries_.end() ? nullptr : &it->second;
}

VerdictCache::Known VerdictCache::VerdictOf(const model::Position& position) const {
  const Entry* entry = Find(position);
  return entry ? entry->verdict : Known::Unknown;
}

VerdictCache::Entry& VerdictCache::Slot(const model::Position& position) {
  // Once the map holds 200,000 entries, the next Slot call empties it first, even for a position
  // already stored, so entries from earlier won lines are lost.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  return entries_[position.Pack(playCounters_)];
}

void VerdictCache::AddWon(const model::Position& start, std::span<const model::Move> line) {
  model::Position position = start;
  for (const model::Move& move : line) {
    // Check runs before Slot, so the position where a move is refused keeps whatever entry it had.
    if (!rules_.Check(position, move)) return;
    Entry& entry = Slot(position);
    entry.verdict = Known::Won;
    entry.next = move;
    rules_.Apply(position, move);
  }
  if (rules_.IsWon(position)) Slot(position) = Entry{Known::Won, std::nullopt};
}

void VerdictCache::AddLost(const model::Position& position) {
  Entry& entry = Slot(position);
  if (entry.verdict == Known::Won) return;
  entry.verdict = Known::Lost;
}

void VerdictCache::AddHint(const model::Position& position, const model::Move& move) {
  Entry& entry = Slot(position);
  if (entry.verdict != Known::Won) entry.next = move;
}
