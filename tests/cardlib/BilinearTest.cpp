#include "Bilinear.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The filter written out step by step, as plainly as it is defined, to check the fast one.
Bitmap ReferenceFilter(const Bitmap& src, int w, int h) {
  Bitmap dst(w, h);
  const int ws = src.GetWidth(), hs = src.GetHeight();
  const float xs = float(ws) / float(w);
  const float ys = float(hs) / float(h);
  for (int y = 0; y < h; ++y) {
    const float fy = float(y) * ys;
    const int iy = int(fy);
    for (int x = 0; x < w; ++x) {
      const float fx = float(x) * xs;
      const int ix = int(fx);
      if ((fx == float(ix) && fy == float(iy)) || ix == ws - 1 || iy == hs - 1) {
        dst.SetPixel(x, y, src.GetPixel(ix, iy));
        continue;
      }
      const float dx = fx - float(ix), dy = fy - float(iy);
      uint32_t out = 0;
      for (int shift = 16; shift >= 0; shift -= 8) {
        volatile float tl = float((src.GetPixel(ix, iy) >> shift) & 0xFF);
        volatile float tr = float((src.GetPixel(ix + 1, iy) >> shift) & 0xFF);
        volatile float bl = float((src.GetPixel(ix, iy + 1) >> shift) & 0xFF);
        volatile float br = float((src.GetPixel(ix + 1, iy + 1) >> shift) & 0xFF);
        // volatile stores round every step to a 32-bit float whatever the compiler does.
        volatile float a = (bl - tl) * dy;
        volatile float left = tl + a;
        volatile float b = (br - tr) * dy;
        volatile float right = tr + b;
        volatile float c = (right - left) * dx;
        volatile float value = left + c;
        out |= uint32_t(int(value)) << shift;
      }
      dst.SetPixel(x, y, out);
    }
  }
  return dst;
}

Bitmap Noise(int w, int h, uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, random() & 0x00FFFFFF);
  return b;
}

TEST(BilinearFilter, EmptySourceLeavesDestinationAlone) {
  Bitmap dest(3, 2, 0x123456);
  const Bitmap before = dest;
  BilinearFilter(Bitmap(), dest, 10, 10);
  EXPECT_EQ(dest, before);
  EXPECT_EQ(dest.GetWidth(), 3);
}

TEST(BilinearFilter, TwoByTwoToFourByFour) {
  Bitmap src(2, 2);
  src.SetPixel(0, 0, 0);
  src.SetPixel(1, 0, 200);
  src.SetPixel(0, 1, 0);
  src.SetPixel(1, 1, 200);
  Bitmap dest;
  BilinearFilter(src, dest, 4, 4);
  ASSERT_EQ(dest.GetWidth(), 4);
  ASSERT_EQ(dest.GetHeight(), 4);
  const uint32_t row0[] = {0, 100, 200, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.GetPixel(x, 0), row0[x]) << x;
  // Row 2 falls on the last source row: copied, not interpolated.
  const uint32_t row2[] = {0, 0, 200, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.GetPixel(x, 2), row2[x]) << x;
}

TEST(BilinearFilter, SameSizeCopiesEveryBitIncludingTheTopByte) {
  Bitmap src = Noise(7, 5, 1);
  src.SetPixel(3, 2, 0xAB123456);
  Bitmap dest;
  BilinearFilter(src, dest, 7, 5);
  EXPECT_EQ(dest, src);
}

TEST(BilinearFilter, SingleRowOrColumnIsSampledNeverBlended) {
  const Bitmap row = Noise(5, 1, 2);
  Bitmap dest;
  BilinearFilter(row, dest, 9, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(dest.GetPixel(x, y), row.GetPixel(x * 5 / 9, 0));
  const Bitmap column = Noise(1, 4, 3);
  BilinearFilter(column, dest, 2, 7);
  for (int y = 0; y < 7; ++y) EXPECT_EQ(dest.GetPixel(1, y), column.GetPixel(0, y * 4 / 7));
}

TEST(BilinearFilter, TruncatesTowardZero) {
  // 99 + (100 - 99) * 0.9 is 99.9, which is stored as 99.
  Bitmap src(2, 2);
  src.SetPixel(0, 0, 99);
  src.SetPixel(1, 0, 100);
  src.SetPixel(0, 1, 99);
  src.SetPixel(1, 1, 100);
  Bitmap dest;
  BilinearFilter(src, dest, 20, 2);
  // Column 18 samples source x 1.8 -> last column copy; column 9 samples 0.9.
  EXPECT_EQ(dest.GetPixel(9, 0), 99u);
}

TEST(BilinearFilter, MatchesTheStepByStepDefinitionBitForBit) {
  struct Case {
    int ws, hs, w, h;
  } cases[] = {{176, 260, 88, 130},  {176, 260, 154, 228}, {176, 260, 68, 100}, {176, 260, 141, 208},
               {13, 23, 26, 46},     {176, 260, 352, 520}, {71, 96, 176, 260},  {3, 3, 100, 1},
               {300, 400, 17, 1000}, {2, 2, 3, 3},
               // Source widths of one vector plus a remainder, and of less than a vector.
               {5, 7, 3, 4},         {6, 9, 11, 17},      {3, 5, 7, 9},        {9, 40, 9, 41},
               // One-pixel sources and destinations, widths with a remainder of 1 to 3.
               {1, 9, 4, 13},        {9, 1, 13, 4},       {176, 260, 1, 1},    {176, 260, 3, 130},
               {177, 261, 89, 131},  {35, 50, 150, 7}};
  for (const Case& c : cases) {
    const Bitmap src = Noise(c.ws, c.hs, uint32_t(c.ws * 131 + c.w));
    Bitmap dest;
    BilinearFilter(src, dest, c.w, c.h);
    const Bitmap expected = ReferenceFilter(src, c.w, c.h);
    EXPECT_TRUE(dest == expected) << c.ws << "x" << c.hs << " -> " << c.w << "x" << c.h;
  }
}

TEST(BilinearFilter, SameBitmapAsSourceAndDestination) {
  Bitmap b = Noise(10, 10, 4);
  const Bitmap expected = ReferenceFilter(b, 5, 7);
  BilinearFilter(b, b, 5, 7);
  EXPECT_EQ(b, expected);
}

}  // namespace
