#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TranspositionTable.h"

namespace solver {

// The set of positions a search has seen, as TranspositionTable keeps it, in half the bytes: 8
// instead of 16 a fingerprint, so that a search's lookups miss the processor's caches less and
// its growing copies half as much. A slot keeps 56 of a fingerprint's 128 bits and how far it
// lies from the slot a lookup of it starts from; that start names the fingerprint's first bits.
// Two fingerprints count as one only when their first 68 bits agree (a chance of about 2^-68
// per pair, and only for fingerprints that a lookup meets, a few slots round the same start),
// whatever the table's size. Grows by doubling, never beyond the byte bound it is given.
class CompactTable {
 public:
  using Added = TranspositionTable::Added;

  // Empties the table and bounds it to `maxBytes` (at least one small block is always held).
  void Reset(size_t maxBytes);
  // Adds `key`: New when it was not there, Present when it was, Full when the bound leaves no
  // room for it (the table is unchanged): near the bound, also when every slot within reach of
  // where its lookup starts is taken.
  Added Add(const Fingerprint& key);
  // Asks the processor to fetch the slot where a lookup of `key` starts. Changes nothing.
  void Prefetch(const Fingerprint& key) const;
  // Whether `key` was added (and not emptied by Reset since). Changes nothing.
  bool Contains(const Fingerprint& key) const;
  size_t Size() const { return count_; }
  size_t Bytes() const { return slots_.size() * sizeof(uint64_t); }

 private:
  // The fingerprint's first kFirstBits bits name the slot a lookup starts from in the smallest
  // table; the slot keeps the next kKeptBits (each doubling takes one more of them for the
  // start) above kShiftBits bits of one more than the slot's distance from that start (0 marks
  // an empty slot).
  static constexpr int kFirstBits = 12;
  static constexpr int kShiftBits = 8;
  static constexpr int kKeptBits = 64 - kShiftBits;
  static constexpr uint64_t kShiftMask = (uint64_t(1) << kShiftBits) - 1;
  static constexpr size_t kFirstSlots = size_t(1) << kFirstBits;
  // Grow at 3/4 full; with no room to grow, fill up to 9/10.
  static constexpr size_t kGrowNum = 3, kGrowDen = 4;
  static constexpr size_t kFullNum = 9, kFullDen = 10;

  enum class Placed : uint8_t { New, Present, TooFar };
  // The kept bits of `key`, in a slot's place for them.
  static uint64_t Kept(const Fingerprint& key);
  size_t StartOf(const Fingerprint& key) const { return size_t(key.a >> (64 - bits_)); }
  // Places `kept`, whose lookup starts at `start`, in `slots`: TooFar (nothing placed) when
  // every slot within reach of the start is taken by others.
  static Placed Place(std::vector<uint64_t>& slots, uint64_t kept, size_t start);
  bool Grow();

  std::vector<uint64_t> slots_;
  int bits_ = kFirstBits;  // slots_.size() is 2^bits_
  size_t count_ = 0;
  size_t maxBytes_ = 0;
};

}  // namespace solver
