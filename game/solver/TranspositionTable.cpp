#include "TranspositionTable.h"

#include <algorithm>
#include <new>

namespace solver {

namespace {

bool IsEmpty(const Fingerprint& f) { return f.a == 0 && f.b == 0; }

__extension__ typedef unsigned __int128 Wide;

}  // namespace

void TranspositionTable::Reset(size_t maxBytes) {
  maxBytes_ = maxBytes;
  count_ = 0;
  if (slots_.size() != kFirstSlots) {
    std::vector<Fingerprint>().swap(slots_);
    slots_.resize(kFirstSlots);
  } else {
    std::fill(slots_.begin(), slots_.end(), Fingerprint{});
  }
}

size_t TranspositionTable::SlotOf(const Fingerprint& key, size_t slots) {
  return size_t((Wide(key.a) * slots) >> 64);
}

void TranspositionTable::Insert(std::vector<Fingerprint>& slots, Fingerprint key, bool& present) {
  const size_t n = slots.size();
  size_t i = SlotOf(key, n);
  for (;;) {
    Fingerprint& slot = slots[i];
    if (IsEmpty(slot)) {
      slot = key;
      present = false;
      return;
    }
    if (slot == key) {
      present = true;
      return;
    }
    if (++i == n) i = 0;
  }
}

bool TranspositionTable::Grow() {
  const size_t maxSlots = maxBytes_ / sizeof(Fingerprint);
  const size_t wanted = std::min(slots_.size() * 2, maxSlots);
  if (wanted <= slots_.size()) return false;
  std::vector<Fingerprint> bigger;
  try {
    bigger.resize(wanted);
  } catch (const std::bad_alloc&) {
    return false;
  }
  bool present = false;
  for (const Fingerprint& f : slots_)
    if (!IsEmpty(f)) Insert(bigger, f, present);
  slots_.swap(bigger);
  return true;
}

void TranspositionTable::Prefetch(const Fingerprint& key) const {
  __builtin_prefetch(&slots_[SlotOf(key, slots_.size())]);
}

bool TranspositionTable::Contains(const Fingerprint& key) const {
  // The table always keeps empty slots: the probe ends.
  const size_t n = slots_.size();
  for (size_t i = SlotOf(key, n);; i = (i + 1 == n ? 0 : i + 1)) {
    if (IsEmpty(slots_[i])) return false;
    if (slots_[i] == key) return true;
  }
}

TranspositionTable::Added TranspositionTable::Add(Fingerprint key) {
  if ((count_ + 1) * kGrowDen > slots_.size() * kGrowNum && !Grow() &&
      (count_ + 1) * kFullDen > slots_.size() * kFullNum) {
    // Full: only a lookup.
    return Contains(key) ? Added::Present : Added::Full;
  }
  bool present = false;
  Insert(slots_, key, present);
  if (present) return Added::Present;
  ++count_;
  return Added::New;
}

}  // namespace solver
