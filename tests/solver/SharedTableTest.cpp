#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SharedTable.h"

namespace {

using solver::Fingerprint;
using solver::SharedTable;
using Added = SharedTable::Added;

Fingerprint Key(uint64_t i) { return {i * 0x9E3779B97F4A7C15ull + 1, i * 0xC2B2AE3D27D4EB4Full}; }

TEST(SharedTable, AddsOnceWithinItsBound) {
  const size_t bound = size_t(1) << 20;  // 131,072 slots
  SharedTable table(bound);
  EXPECT_EQ(table.Add(Key(1)), Added::New);
  EXPECT_EQ(table.Add(Key(1)), Added::Present);
  EXPECT_TRUE(table.Contains(Key(1)));
  EXPECT_FALSE(table.Contains(Key(2)));
  uint64_t i = 2;
  while (table.Add(Key(i)) == Added::New) ++i;
  EXPECT_GT(table.Size(), 110'000u);  // filled to 9/10 before refusing
  EXPECT_LE(table.Bytes(), bound);
  EXPECT_EQ(table.Add(Key(7)), Added::Present);
  EXPECT_EQ(table.Add(Key(i + 1)), Added::Full);
  EXPECT_FALSE(table.Contains(Key(i + 1)));
}

// Two threads adding the same keys, in opposite orders: each key is new to exactly one of them,
// and every one is found afterwards.
TEST(SharedTable, TwoThreadsAddEachKeyOnce) {
  constexpr uint64_t kKeys = 200'000;
  SharedTable table(size_t(1) << 22);
  std::vector<uint8_t> newTo(kKeys + 1, 0);
  std::atomic<uint64_t> added[2] = {0, 0};
  auto add = [&](int who) {
    for (uint64_t n = 1; n <= kKeys; ++n) {
      const uint64_t k = who == 0 ? n : kKeys + 1 - n;
      const Added a = table.Add(Key(k));
      ASSERT_NE(a, Added::Full);
      if (a == Added::New) {
        newTo[k] = uint8_t(who + 1);  // each key written by the one thread it is new to
        ++added[who];
      }
    }
  };
  std::thread other(add, 1);
  add(0);
  other.join();
  EXPECT_EQ(added[0] + added[1], kKeys);
  EXPECT_EQ(table.Size(), kKeys);
  for (uint64_t k = 1; k <= kKeys; ++k) {
    ASSERT_NE(newTo[k], 0) << k;
    ASSERT_TRUE(table.Contains(Key(k))) << k;
  }
}

}  // namespace
