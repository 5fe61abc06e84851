#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "TranspositionTable.h"

namespace solver {

// A set of seen positions that two threads' searches add to at once: one open-addressed array
// of its full size from the start (its memory is taken from the system only as slots are
// first written), each slot taken once by an atomic exchange from empty. A slot keeps 62 of a
// fingerprint's 128 bits (two fingerprints count as one with a chance of about 2^-62 per pair),
// which of two threads added it, and whether that thread has closed it since (a search closes
// a position once it has tried every line from it).
class SharedTable {
 public:
  using Added = TranspositionTable::Added;
  // What the table holds of a key.
  struct Entry {
    bool found = false;
    int thread = 0;       // the thread that added it, 0 or 1
    bool closed = false;  // whether that thread has closed it
  };

  // A table of at most `maxBytes` (the largest power of two of slots that fits).
  explicit SharedTable(size_t maxBytes);

  // Adds `key` for `thread` (0 or 1): New when it was not there (`slot` is then where it lies,
  // for Close), Present when it was or another thread added it meanwhile (`entry` then says
  // whose it is), Full when the table is 9/10 full (the table is unchanged).
  Added Add(const Fingerprint& key, int thread, Entry& entry, size_t& slot);
  Added Add(const Fingerprint& key, int thread = 0) {
    Entry entry;
    size_t slot = 0;
    return Add(key, thread, entry, slot);
  }
  // Closes the key that the calling thread added at `slot` (only that thread writes it again).
  void Close(size_t slot);
  Entry Find(const Fingerprint& key) const;
  bool Contains(const Fingerprint& key) const { return Find(key).found; }
  void Prefetch(const Fingerprint& key) const;
  size_t Size() const { return count_.load(std::memory_order_relaxed); }
  size_t Bytes() const { return mask_ == 0 ? 0 : (mask_ + 1) * sizeof(uint64_t); }

 private:
  static constexpr size_t kFullNum = 9, kFullDen = 10;
  static constexpr size_t kHugePage = size_t(2) << 20;
  // A slot's two top bits: the thread that added it, and whether it is closed; the rest keep
  // the fingerprint's bits (never all 0, which marks an empty slot).
  static constexpr uint64_t kThreadBit = uint64_t(1) << 63, kClosedBit = uint64_t(1) << 62;
  static constexpr uint64_t kKeptMask = kClosedBit - 1;
  // The mapping the slots lie in (see the constructor): where it starts, and its length.
  struct Mapping {
    void* start = nullptr;
    size_t bytes = 0;
  };
  struct Unmap {
    void operator()(Mapping* mapping) const;
  };
  static uint64_t Kept(const Fingerprint& key);
  // What a taken slot says of its key.
  static Entry EntryOf(uint64_t slot) { return {true, (slot & kThreadBit) != 0 ? 1 : 0, (slot & kClosedBit) != 0}; }
  size_t StartOf(uint64_t kept) const { return size_t(kept) & mask_; }

  std::unique_ptr<Mapping, Unmap> mapping_;
  std::atomic<uint64_t>* slots_ = nullptr;
  size_t mask_ = 0;
  std::atomic<size_t> count_{0};
};

}  // namespace solver
