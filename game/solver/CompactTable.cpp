#include "CompactTable.h"

#include <algorithm>
#include <new>

namespace solver {

void CompactTable::Reset(size_t maxBytes) {
  maxBytes_ = maxBytes;
  count_ = 0;
  bits_ = kFirstBits;
  if (slots_.size() != kFirstSlots) {
    std::vector<uint64_t>().swap(slots_);
    slots_.resize(kFirstSlots);
  } else {
    std::fill(slots_.begin(), slots_.end(), 0);
  }
}

uint64_t CompactTable::Kept(const Fingerprint& key) {
  // The 128 bits a then b, from bit kFirstBits on.
  return (key.a << kFirstBits | key.b >> (64 - kFirstBits)) & ~kShiftMask;
}

CompactTable::Placed CompactTable::Place(std::vector<uint64_t>& slots, uint64_t kept, size_t start) {
  // Slots kept in the order of their starts ("Robin Hood"): a fingerprint takes the first slot
  // whose own lies nearer its start, and the ones from there to the next empty slot move on by
  // one. The distances stay short, and a lookup ends where it meets one nearer its start.
  const size_t mask = slots.size() - 1;
  uint64_t tag = 1;  // one more than the distance from the start
  size_t i = start;
  for (;; ++tag, i = (i + 1) & mask) {
    if (tag > kShiftMask) return Placed::TooFar;
    const uint64_t slot = slots[i];
    if (slot == 0) {
      slots[i] = kept | tag;
      return Placed::New;
    }
    if (slot == (kept | tag)) return Placed::Present;
    if ((slot & kShiftMask) < tag) break;
  }
  size_t empty = i;
  for (; slots[empty] != 0; empty = (empty + 1) & mask)
    if ((slots[empty] & kShiftMask) == kShiftMask) return Placed::TooFar;  // it could move no further
  for (size_t j = empty; j != i; j = (j - 1) & mask) slots[j] = slots[(j - 1) & mask] + 1;
  slots[i] = kept | tag;
  return Placed::New;
}

bool CompactTable::Grow() {
  const size_t maxSlots = maxBytes_ / sizeof(uint64_t);
  const size_t wanted = slots_.size() * 2;
  if (wanted > maxSlots || bits_ - kFirstBits >= kKeptBits) return false;
  std::vector<uint64_t> bigger;
  try {
    bigger.resize(wanted);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t mask = slots_.size() - 1;
  // The bit a doubling adds to a start: the first kept one not yet in it.
  const int next = 63 - (bits_ - kFirstBits);
  for (size_t i = 0; i < slots_.size(); ++i) {
    const uint64_t slot = slots_[i];
    if (slot == 0) continue;
    const size_t start = (i - ((slot & kShiftMask) - 1)) & mask;
    if (Place(bigger, slot & ~kShiftMask, start << 1 | size_t(slot >> next & 1)) == Placed::TooFar) return false;
  }
  slots_.swap(bigger);
  ++bits_;
  return true;
}

void CompactTable::Prefetch(const Fingerprint& key) const { __builtin_prefetch(&slots_[StartOf(key)]); }

bool CompactTable::Contains(const Fingerprint& key) const {
  const uint64_t kept = Kept(key);
  const size_t start = StartOf(key), mask = slots_.size() - 1;
  for (uint64_t tag = 1; tag <= kShiftMask; ++tag) {
    const uint64_t slot = slots_[(start + tag - 1) & mask];
    if (slot == 0 || (slot & kShiftMask) < tag) return false;
    if (slot == (kept | tag)) return true;
  }
  return false;  // nothing lies further from its start
}

CompactTable::Added CompactTable::Add(const Fingerprint& key) {
  if ((count_ + 1) * kGrowDen > slots_.size() * kGrowNum && !Grow() &&
      (count_ + 1) * kFullDen > slots_.size() * kFullNum) {
    // Full: only a lookup.
    return Contains(key) ? Added::Present : Added::Full;
  }
  Placed placed = Place(slots_, Kept(key), StartOf(key));
  // Far from a start only where many starts crowd (below 3/4 full, a table of 2^24 slots has
  // none beyond a few dozen): a doubling spreads them.
  while (placed == Placed::TooFar && Grow()) placed = Place(slots_, Kept(key), StartOf(key));
  switch (placed) {
    case Placed::New:
      ++count_;
      return Added::New;
    case Placed::Present:
      return Added::Present;
    case Placed::TooFar:
      break;
  }
  return Added::Full;
}

}  // namespace solver
