#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "TranspositionTable.h"

namespace solver_test {

// The i-th of a run of well-spread fingerprints (never all zero).
inline solver::Fingerprint Key(uint64_t i) {
  return {i * 0x9E3779B97F4A7C15ull + 1, i * 0xC2B2AE3D27D4EB4Full};
}

// Adds Key(1), Key(2), ... to `table` (empty, bounded to `bound` bytes of 8-byte slots) until
// it refuses one: each is new once and present after; the table takes 9/10 of its slots within
// its bound before it refuses; full, it still finds what it holds and refuses what it does not.
// Returns how many it took.
template <class Table>
uint64_t ExpectFillsWithinItsBound(Table& table, size_t bound) {
  using Added = solver::TranspositionTable::Added;
  EXPECT_EQ(table.Add(Key(1)), Added::New);
  EXPECT_EQ(table.Add(Key(1)), Added::Present);
  EXPECT_TRUE(table.Contains(Key(1)));
  EXPECT_FALSE(table.Contains(Key(2)));
  uint64_t i = 2;
  while (table.Add(Key(i)) == Added::New) ++i;
  EXPECT_GT(table.Size(), bound / 8 * 9 / 10 - 1);
  EXPECT_LE(table.Bytes(), bound);
  EXPECT_EQ(table.Add(Key(7)), Added::Present);
  EXPECT_EQ(table.Add(Key(i + 1)), Added::Full);
  for (uint64_t k = 1; k < i; ++k) EXPECT_TRUE(table.Contains(Key(k))) << k;
  EXPECT_FALSE(table.Contains(Key(i + 1)));
  return i - 1;
}

}  // namespace solver_test
