#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SeenTableChecks.h"
#include "SharedTable.h"

namespace {

using solver::SharedTable;
using Added = SharedTable::Added;
using solver_test::Key;

TEST(SharedTable, AddsOnceWithinItsBound) {
  const size_t bound = size_t(1) << 20;  // 131,072 slots
  SharedTable table(bound);
  solver_test::ExpectFillsWithinItsBound(table, bound);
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
