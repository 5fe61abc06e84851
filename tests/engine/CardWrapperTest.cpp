#include "CardWrapper.h"

#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Canvas.h"
#include "Card.h"
#include "TestSupport.h"

namespace {

TEST(CardWrapper, NewWrapperIsFaceDownStillInNoCellAtCardSize) {
  CardWrapper w;
  EXPECT_FALSE(w.GetFrontUp());
  EXPECT_FALSE(w.IsMoving());
  EXPECT_EQ(w.GetFlags(), 0u);
  EXPECT_EQ(w.GetCell(), nullptr);
  EXPECT_EQ(w.GetCard(), nullptr);
  EXPECT_EQ(w.GetWidth(), 176);
  EXPECT_EQ(w.GetHeight(), 260);
  EXPECT_FALSE(w.IsShown());
}

TEST(CardWrapper, FlagOperations) {
  struct Case {
    const char* name;
    uint32_t start;
    void (*apply)(CardWrapper&);
    uint32_t expected;
  };
  const Case cases[] = {
      {"front up then moving", 0, [](CardWrapper& w) { w.SetFrontUp(true); w.SetMoving(true); }, 3},
      {"moving off keeps front up", 3, [](CardWrapper& w) { w.SetMoving(false); }, 2},
      {"front down keeps the rest", 15, [](CardWrapper& w) { w.SetFrontUp(false); }, 13},
      {"clear moving of 7", 7, [](CardWrapper& w) { w.ClearFlags(wfMoving); }, 6},
      {"add selected and hidden", 2, [](CardWrapper& w) { w.AddFlags(wfSelected | wfHidden); }, 14},
      {"set replaces", 15, [](CardWrapper& w) { w.SetFlags(wfSelected); }, 4},
  };
  for (const Case& c : cases) {
    CardWrapper w;
    w.SetFlags(c.start);
    c.apply(w);
    EXPECT_EQ(w.GetFlags(), c.expected) << c.name;
  }
  CardWrapper w;
  w.SetFlags(wfSelected);
  EXPECT_TRUE(w.HasFlags(wfMoving | wfSelected)) << "any bit of the mask";
  EXPECT_FALSE(w.HasFlags(wfMoving | wfFrontUp));
}

class WrapperPaint : public ::testing::Test {
 protected:
  static constexpr uint32_t kGround = 0x123456;
  void SetUp() override {
    face.SetImage(Bitmap(68, 100, testkit::FaceColor(3)));
    back.SetImage(Bitmap(68, 100, testkit::kBackColor));
    w.SetCard(&face);
    w.SetBack(&back);
    w.SetSize(68, 100);
  }
  Card face;
  Card back;
  CardWrapper w;
  Bitmap bitmap{200, 200, kGround};
  Canvas canvas{bitmap};
};

TEST_F(WrapperPaint, DrawsFaceOrBack) {
  w.PaintTo(canvas, 10, 20);
  EXPECT_EQ(bitmap.GetPixel(10, 20), testkit::kBackColor);
  EXPECT_EQ(bitmap.GetPixel(77, 119), testkit::kBackColor);
  EXPECT_EQ(bitmap.GetPixel(78, 20), kGround);
  w.SetFrontUp(true);
  w.PaintTo(canvas, 10, 20);
  EXPECT_EQ(bitmap.GetPixel(10, 20), testkit::FaceColor(3));
}

TEST_F(WrapperPaint, SelectedFaceDownCardGetsRedFrameInsideItsRectangle) {
  w.AddFlags(wfSelected);
  w.PaintTo(canvas, 10, 20);
  // The frame runs along the inside of (10, 20) .. (77, 119).
  for (auto [x, y] : {std::pair{10, 20}, {77, 20}, {10, 119}, {77, 119}, {40, 20}, {10, 70}, {77, 70}, {40, 119}})
    EXPECT_EQ(bitmap.GetPixel(x, y), kRed) << x << "," << y;
  EXPECT_EQ(bitmap.GetPixel(11, 21), testkit::kBackColor);
  EXPECT_EQ(bitmap.GetPixel(76, 118), testkit::kBackColor);
  EXPECT_EQ(bitmap.GetPixel(78, 20), kGround);
  EXPECT_EQ(bitmap.GetPixel(10, 120), kGround);
}

TEST_F(WrapperPaint, PartlyOutsideTheCanvasIsClipped) {
  w.AddFlags(wfSelected);
  w.PaintTo(canvas, 170, -30);
  EXPECT_EQ(bitmap.GetPixel(170, 0), kRed) << "left edge of the frame";
  EXPECT_EQ(bitmap.GetPixel(171, 0), testkit::kBackColor) << "top edge lies outside";
  EXPECT_EQ(bitmap.GetPixel(171, 69), kRed) << "bottom edge";
  EXPECT_EQ(bitmap.GetPixel(199, 69), kRed);
  EXPECT_EQ(bitmap.GetPixel(169, 0), kGround);
}

}  // namespace
