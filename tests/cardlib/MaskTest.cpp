/*
 * Checks the bitmap that Mask::Render draws for a given width and height. The shape's one-pixel
 * outline and the areas cut off by its rounded corners are kWhite, and its inside is kBlack.
 * Before any Render the bitmap is empty. A later Render replaces both the size and the pixels of
 * the earlier one.
 */
#include "Mask.h"

#include <gtest/gtest.h>

namespace {

using ZelSolitaire::Mask;

TEST(Mask, EmptyUntilRendered) { EXPECT_TRUE(Mask().GetBitmap().IsEmpty()); }

TEST(Mask, CardShapeAtTheDefaultSize) {
  Mask mask;
  mask.Render(176, 260);
  const Bitmap& b = mask.GetBitmap();
  ASSERT_EQ(b.GetWidth(), 176);
  ASSERT_EQ(b.GetHeight(), 260);
  struct Probe {
    int x, y;
    uint32_t color;
  } probes[] = {
      {0, 0, kWhite},      {175, 259, kWhite},  {88, 130, kBlack},  // corner, corner, centre
      {88, 0, kWhite},     {88, 1, kBlack},                         // outline, inside
      {0, 130, kWhite},    {1, 130, kBlack},    {175, 130, kWhite}, {174, 130, kBlack},
      {88, 259, kWhite},   {88, 258, kBlack},
      {3, 3, kWhite},      {172, 256, kWhite},  // cut off by the round corners (r = 35)
      {17, 17, kBlack},    {158, 242, kBlack},
  };
  // Each probe that fails prints its coordinates, so a wrong pixel is found without a debugger.
  for (const Probe& p : probes) EXPECT_EQ(b.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(Mask, CornersAreSymmetric) {
  Mask mask;
  mask.Render(88, 130);
  const Bitmap& b = mask.GetBitmap();
  // At 88 x 130 the mirror of column x is 87 - x and of row y is 129 - y, so every corner has to
  // be drawn the same way as the other three.
  for (int y = 0; y < 130; ++y) {
    for (int x = 0; x < 88; ++x) {
      ASSERT_EQ(b.GetPixel(x, y), b.GetPixel(87 - x, y)) << x << "," << y;
      ASSERT_EQ(b.GetPixel(x, y), b.GetPixel(x, 129 - y)) << x << "," << y;
    }
  }
}

TEST(Mask, RenderingAgainReplacesTheShape) {
  Mask mask;
  mask.Render(176, 260);
  // The second size is smaller than the first, so stale pixels from the 176 x 260 shape would show
  // up as a wrong width or a wrong corner.
  mask.Render(88, 130);
  EXPECT_EQ(mask.GetBitmap().GetWidth(), 88);
  EXPECT_EQ(mask.GetBitmap().GetHeight(), 130);
  EXPECT_EQ(mask.GetBitmap().GetPixel(44, 65), kBlack);
  EXPECT_EQ(mask.GetBitmap().GetPixel(0, 0), kWhite);
}

TEST(Mask, NarrowMaskIsAPlainRectangleWithAWhiteOutline) {
  Mask mask;
  mask.Render(4, 6);  // r = 0
  const Bitmap& b = mask.GetBitmap();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Only the border rows and columns count as outline here; with no rounding, the corner
      // pixels are outline just like the edges.
      const bool outline = x == 0 || y == 0 || x == 3 || y == 5;
      EXPECT_EQ(b.GetPixel(x, y), outline ? kWhite : kBlack) << x << "," << y;
    }
  }
}

}  // namespace
