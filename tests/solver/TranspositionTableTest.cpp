#include <gtest/gtest.h>

#include "TranspositionTable.h"

namespace {

using solver::Fingerprint;
using solver::TranspositionTable;

Fingerprint Key(uint64_t i) { return {i * 0x9E3779B97F4A7C15ull + 1, i}; }

TEST(TranspositionTable, AddsOnceAndGrowsWithinItsBound) {
  TranspositionTable table;
  const size_t bound = size_t(1) << 20;  // 65,536 fingerprints
  table.Reset(bound);
  EXPECT_EQ(table.Add(Key(1)), TranspositionTable::Added::New);
  EXPECT_EQ(table.Add(Key(1)), TranspositionTable::Added::Present);
  EXPECT_TRUE(table.Contains(Key(1)));
  EXPECT_FALSE(table.Contains(Key(2)));
  uint64_t i = 2;
  while (table.Add(Key(i)) == TranspositionTable::Added::New) ++i;
  EXPECT_GT(table.Size(), 50'000u);  // filled to 9/10 before refusing
  EXPECT_LE(table.Bytes(), bound);
  // Full: what is there is still found, what is not is refused.
  EXPECT_EQ(table.Add(Key(7)), TranspositionTable::Added::Present);
  EXPECT_EQ(table.Add(Key(i + 1)), TranspositionTable::Added::Full);
  for (uint64_t k = 1; k < i; ++k) ASSERT_EQ(table.Add(Key(k)), TranspositionTable::Added::Present) << k;
  EXPECT_TRUE(table.Contains(Key(i - 1)));
  EXPECT_FALSE(table.Contains(Key(i + 1)));  // the probe ends in a full table too
  table.Reset(bound);
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_FALSE(table.Contains(Key(1)));
  EXPECT_EQ(table.Add(Key(1)), TranspositionTable::Added::New);
}

}  // namespace
