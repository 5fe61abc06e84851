#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// A 128-bit fingerprint of a packed position. Two fingerprints of different positions agree
// with a chance of about 2^-128 per pair: far below anything a search of a few million
// positions could meet. Never all zero (the table's empty mark).
struct Fingerprint {
  uint64_t a = 0;
  uint64_t b = 0;
  bool operator==(const Fingerprint&) const = default;
};

// The set of positions a search has seen, as fingerprints in one open-addressed array that
// grows by doubling and never beyond the byte bound it is given.
class TranspositionTable {
 public:
  enum class Added : uint8_t { New, Present, Full };

  // Empties the table and bounds it to `maxBytes` (at least one small block is always held).
  void Reset(size_t maxBytes);
  // Adds `key`: New when it was not there, Present when it was, Full when the bound leaves no
  // room for it (the table is unchanged).
  Added Add(Fingerprint key);
  // Asks the processor to fetch the slot where a lookup of `key` starts, so that an Add soon
  // after waits less for memory. Changes nothing.
  void Prefetch(const Fingerprint& key) const;
  // Whether `key` was added (and not emptied by Reset since). Changes nothing.
  bool Contains(const Fingerprint& key) const;
  size_t Size() const { return count_; }
  size_t Bytes() const { return slots_.size() * sizeof(Fingerprint); }

 private:
  static constexpr size_t kFirstSlots = size_t(1) << 12;
  // Grow at 3/4 full; with no room to grow, fill up to 9/10.
  static constexpr size_t kGrowNum = 3, kGrowDen = 4;
  static constexpr size_t kFullNum = 9, kFullDen = 10;

  // The slot a key starts from in a table of `slots`: the high half of key.a * slots.
  static size_t SlotOf(const Fingerprint& key, size_t slots);
  static void Insert(std::vector<Fingerprint>& slots, Fingerprint key, bool& present);
  bool Grow();

  std::vector<Fingerprint> slots_;
  size_t count_ = 0;
  size_t maxBytes_ = 0;
};

}  // namespace solver
