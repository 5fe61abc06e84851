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

// A key tells which thread added it and whether that thread has closed it; Add from the other
// thread only finds it, and Close changes nothing else (other keys, the count, lookups).
TEST(SharedTable, TellsWhoseAKeyIsAndWhetherItIsClosed) {
  SharedTable table(size_t(1) << 16);
  SharedTable::Entry entry;
  size_t slotOf[2] = {0, 0};
  ASSERT_EQ(table.Add(Key(1), 0, entry, slotOf[0]), Added::New);
  ASSERT_EQ(table.Add(Key(2), 1, entry, slotOf[1]), Added::New);
  for (int thread = 0; thread < 2; ++thread) {
    size_t slot = 99;
    ASSERT_EQ(table.Add(Key(1), thread, entry, slot), Added::Present);
    EXPECT_TRUE(entry.found);
    EXPECT_EQ(entry.thread, 0);
    EXPECT_FALSE(entry.closed);
    EXPECT_EQ(slot, 99u);  // only a new key's slot is told
  }
  table.Close(slotOf[1]);
  const SharedTable::Entry first = table.Find(Key(1)), second = table.Find(Key(2));
  EXPECT_TRUE(first.found && !first.closed && first.thread == 0);
  EXPECT_TRUE(second.found && second.closed && second.thread == 1);
  ASSERT_EQ(table.Add(Key(2), 0, entry, slotOf[0]), Added::Present);
  EXPECT_TRUE(entry.closed);
  EXPECT_EQ(entry.thread, 1);
  EXPECT_FALSE(table.Find(Key(3)).found);
  EXPECT_EQ(table.Size(), 2u);
}

}  // namespace
