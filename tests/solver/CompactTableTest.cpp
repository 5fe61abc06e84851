#include <gtest/gtest.h>

#include "CompactTable.h"
#include "SeenTableChecks.h"

namespace {

using solver::CompactTable;
using solver::Fingerprint;
using Added = CompactTable::Added;
using solver_test::Key;

TEST(CompactTable, AddsOnceAndGrowsWithinItsBound) {
  CompactTable table;
  const size_t bound = size_t(1) << 20;  // 131,072 slots
  table.Reset(bound);
  const uint64_t held = solver_test::ExpectFillsWithinItsBound(table, bound);
  for (uint64_t k = 1; k <= held; ++k) ASSERT_EQ(table.Add(Key(k)), Added::Present) << k;
  table.Reset(bound);
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_FALSE(table.Contains(Key(1)));
  EXPECT_EQ(table.Add(Key(1)), Added::New);
}

// A slot keeps only some of a fingerprint's bits, the rest lie in where it is: fingerprints that
// differ in one bit anywhere among their first 68 are told apart, before and after the table
// grows (each doubling moves one kept bit into the slot's place), also where a lookup of one
// passes the other's slot.
TEST(CompactTable, TellsApartFingerprintsThatDifferInOneOfTheirFirstBits) {
  // In the smallest table, the filler takes the slot just before the one base's lookup starts
  // from, where the lookup of base with its twelfth bit flipped starts.
  const Fingerprint base{0x0134567890ABCDEFull, 0xFEDCBA9876543210ull};
  const Fingerprint filler{0x0120000000000001ull, 1};
  struct Case {
    const char* name;
    Fingerprint other;
  };
  const Case cases[] = {
      {"the first bit (where the smallest table looks)", {base.a ^ uint64_t(1) << 63, base.b}},
      {"the twelfth, the last the smallest table's place holds", {base.a ^ uint64_t(1) << 52, base.b}},
      {"the thirteenth, the first a doubling moves into the place", {base.a ^ uint64_t(1) << 51, base.b}},
      {"the last of the first half", {base.a ^ 1u, base.b}},
      {"the 68th", {base.a, base.b ^ uint64_t(1) << 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompactTable table;
    table.Reset(size_t(1) << 24);
    ASSERT_EQ(table.Add(filler), Added::New);
    ASSERT_EQ(table.Add(base), Added::New);
    EXPECT_FALSE(table.Contains(c.other));
    // Enough others to double the table several times.
    for (uint64_t i = 1; i <= 100'000; ++i) ASSERT_NE(table.Add(Key(i)), Added::Full);
    EXPECT_TRUE(table.Contains(base));
    EXPECT_FALSE(table.Contains(c.other));
    EXPECT_EQ(table.Add(c.other), Added::New);
    EXPECT_EQ(table.Add(base), Added::Present);
  }
}

// Fingerprints whose lookups all start at one slot of the smallest table (they differ in the
// bits right after): as many as a slot's distance from it can tell find a slot there, one more
// is refused where the bound leaves no room to grow, and else spread by doubling the table.
TEST(CompactTable, PlacesACrowdAtOneSlot) {
  auto crowd = [](uint64_t i) { return Fingerprint{0xABC0000000000000ull | i << 43, i}; };
  constexpr uint64_t kReach = 255;  // the slot itself and the next 254
  constexpr uint64_t kCrowd = 400;
  CompactTable table;
  table.Reset(4096 * sizeof(uint64_t));
  for (uint64_t i = 0; i < kReach; ++i) ASSERT_EQ(table.Add(crowd(i)), Added::New) << i;
  EXPECT_EQ(table.Add(crowd(kReach)), Added::Full);
  EXPECT_FALSE(table.Contains(crowd(kReach)));
  EXPECT_EQ(table.Add(crowd(kReach - 1)), Added::Present);

  table.Reset(size_t(1) << 24);
  for (uint64_t i = 0; i < kCrowd; ++i) ASSERT_EQ(table.Add(crowd(i)), Added::New) << i;
  EXPECT_GT(table.Bytes(), 4096 * sizeof(uint64_t));
  for (uint64_t i = 1; i <= 100'000; ++i) ASSERT_EQ(table.Add(Key(i)), Added::New) << i;
  for (uint64_t i = 0; i < kCrowd; ++i) ASSERT_TRUE(table.Contains(crowd(i))) << i;
  EXPECT_EQ(table.Size(), kCrowd + 100'000);
}

}  // namespace
