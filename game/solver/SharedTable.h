#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "TranspositionTable.h"

namespace solver {

// A set of seen positions that two threads' searches add to at once: one open-addressed array
// of its full size from the start (its memory is taken from the system only as slots are
// first written), each slot written once by an atomic exchange from empty. A slot keeps 64 of a
// fingerprint's 128 bits (two fingerprints count as one with a chance of about 2^-64 per pair).
class SharedTable {
 public:
  using Added = TranspositionTable::Added;

  // A table of at most `maxBytes` (the largest power of two of slots that fits).
  explicit SharedTable(size_t maxBytes);

  // Adds `key`: New when it was not there, Present when it was (or another thread added it
  // meanwhile), Full when the table is 9/10 full (the table is unchanged).
  Added Add(const Fingerprint& key);
  void Prefetch(const Fingerprint& key) const;
  bool Contains(const Fingerprint& key) const;
  size_t Size() const { return count_.load(std::memory_order_relaxed); }
  size_t Bytes() const { return mask_ == 0 ? 0 : (mask_ + 1) * sizeof(uint64_t); }

 private:
  static constexpr size_t kFullNum = 9, kFullDen = 10;
  struct Free {
    void operator()(std::atomic<uint64_t>* slots) const;
  };
  static uint64_t Kept(const Fingerprint& key);
  size_t StartOf(uint64_t kept) const { return size_t(kept) & mask_; }

  std::unique_ptr<std::atomic<uint64_t>[], Free> slots_;
  size_t mask_ = 0;
  std::atomic<size_t> count_{0};
};

}  // namespace solver
