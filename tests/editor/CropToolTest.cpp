#include <gtest/gtest.h>

#include "Bitmap.h"
#include "CropTool.h"

namespace {

constexpr uint32_t kGround = Rgb(10, 20, 30);

// A tool over a picture of the given size in one flat colour.
struct Fixture {
  explicit Fixture(int width, int height) : picture(width, height, kGround) { tool.SetPreview(&picture); }
  Bitmap picture;
  CropTool tool;
  const Bitmap clean = picture;

  void Drag(int x0, int y0, int x1, int y1) {
    tool.MouseDown(x0, y0);
    tool.MouseMove(x1, y1);
    tool.MouseUp();
  }
};

struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
Box BoxOf(const CropTool& tool) { return {tool.GetLeft(), tool.GetTop(), tool.GetWidth(), tool.GetHeight()}; }
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

}  // namespace

TEST(CropTool, ResizingKeepsTheCardProportions) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    Box expected;
  } cases[] = {
      {"mostly across: width leads", 10, 10, 186, 12, {10, 10, 176, 260}},
      {"mostly down: height leads", 10, 10, 12, 140, {10, 10, 88, 130}},
      {"across, height truncated toward zero", 10, 10, 110, 10, {10, 10, 100, 147}},
      // Up and left from a fresh start: both extents negative, turned positive on release.
      {"up and left", 100, 150, 90, 20, {11, 19, 90, 132}},
  };
  for (const Case& c : cases) {
    Fixture f(200, 300);
    f.Drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(BoxOf(f.tool), c.expected) << c.name;
    EXPECT_TRUE(f.tool.IsShown()) << c.name;
    EXPECT_EQ(f.tool.GetMode(), CropTool::Mode::Idle) << c.name;
  }
}

TEST(CropTool, ResizePastTheRightOrBottomEdgeKeepsTheSize) {
  Fixture f(200, 300);
  f.tool.MouseDown(100, 10);
  f.tool.MouseMove(199, 12);  // 99 across: fits
  EXPECT_EQ(BoxOf(f.tool), (Box{100, 10, 99, 146}));
  f.tool.MouseMove(199, 290);  // 278 down: would end at row 433
  EXPECT_EQ(BoxOf(f.tool), (Box{100, 10, 99, 146}));
  f.tool.MouseMove(199, 280);  // 10 up from the last (clamped) point
  EXPECT_EQ(BoxOf(f.tool), (Box{100, 10, 92, 136}));
}

TEST(CropTool, TopLeftHandleGrowsTowardsUpperLeftAndBottomRightStays) {
  Fixture f(200, 300);
  f.tool.Show(50, 60, 88, 130);
  EXPECT_EQ(f.tool.CornerAt(52, 57), CropTool::Corner::TopLeft);
  f.tool.MouseDown(50, 60);
  EXPECT_EQ(f.tool.GetMode(), CropTool::Mode::Resizing);
  EXPECT_EQ(BoxOf(f.tool), (Box{137, 189, -86, -128}));  // the anchor flipped to bottom-right
  f.tool.MouseMove(40, 45);
  EXPECT_EQ(f.tool.MouseUp(), CropTool::Release::Resized);
  EXPECT_EQ(BoxOf(f.tool), (Box{40, 45, 98, 145}));
  EXPECT_EQ(f.tool.GetLeft() + f.tool.GetWidth() - 1, 137);
  EXPECT_EQ(f.tool.GetTop() + f.tool.GetHeight() - 1, 189);
}

TEST(CropTool, OtherHandlesFlipOneWay) {
  struct Case {
    int x, y;
    Box flipped;
  } cases[] = {
      {137, 60, {50, 189, 88, -128}},   // top-right: flipped vertically
      {50, 189, {137, 60, -86, 130}},   // bottom-left: flipped horizontally
      {137, 189, {50, 60, 88, 130}},    // bottom-right: the anchor stays
  };
  for (const Case& c : cases) {
    Fixture f(200, 300);
    f.tool.Show(50, 60, 88, 130);
    f.tool.MouseDown(c.x, c.y);
    EXPECT_EQ(BoxOf(f.tool), c.flipped);
    f.tool.MouseUp();
    EXPECT_EQ(BoxOf(f.tool), (Box{50, 60, 88, 130}));  // released without a move: as before
  }
}

TEST(CropTool, HandleDragNeverTakesTheRectangleOffThePicture) {
  // The rectangle touches the left edge; dragging its top-left handle one pixel further left
  // would put its left column at -1.
  Fixture f(200, 300);
  f.tool.Show(0, 0, 88, 130);
  f.tool.MouseDown(3, 3);
  f.tool.MouseMove(2, 3);
  f.tool.MouseUp();
  EXPECT_GE(f.tool.GetLeft(), 0);
  EXPECT_GE(f.tool.GetTop(), 0);
  EXPECT_EQ(BoxOf(f.tool), (Box{0, 0, 88, 130}));
}

TEST(CropTool, MovingStopsAtTheEdges) {
  struct Case {
    int x, y;
    Box expected;
  } cases[] = {
      {70, 80, {30, 40, 88, 130}},      // inside the picture
      {500, 600, {112, 170, 88, 130}},  // past the right and bottom edges
      {-500, -600, {0, 0, 88, 130}},    // past the left and top edges
  };
  for (const Case& c : cases) {
    Fixture f(200, 300);
    f.tool.Show(10, 10, 88, 130);
    f.tool.MouseDown(50, 50);
    EXPECT_EQ(f.tool.GetMode(), CropTool::Mode::Moving);
    f.tool.MouseMove(c.x, c.y);
    EXPECT_EQ(f.tool.MouseUp(), CropTool::Release::Moved);
    EXPECT_EQ(BoxOf(f.tool), c.expected);
  }
}

TEST(CropTool, ClickWithoutDragLeavesAnEmptyRectangleThatCannotCrop) {
  Fixture f(200, 300);
  f.tool.Show(10, 10, 88, 130);
  f.Drag(150, 250, 150, 250);
  EXPECT_TRUE(f.tool.IsShown());
  EXPECT_EQ(BoxOf(f.tool), (Box{150, 250, 0, 0}));
  EXPECT_FALSE(f.tool.CanCrop());
  // A tiny drag gives a rectangle one pixel high and no pixel wide: nothing to crop either.
  f.Drag(20, 20, 20, 21);
  EXPECT_EQ(BoxOf(f.tool), (Box{20, 20, 0, 1}));
  EXPECT_FALSE(f.tool.CanCrop());
  f.Drag(20, 20, 60, 21);
  EXPECT_TRUE(f.tool.CanCrop());
}

TEST(CropTool, EscapeRemovesTheRectangleAndItsDrawing) {
  Fixture f(200, 300);
  EXPECT_FALSE(f.tool.Remove());  // nothing shown: nothing changes
  EXPECT_EQ(f.picture, f.clean);
  f.Drag(10, 10, 186, 12);
  EXPECT_FALSE(f.picture == f.clean);
  EXPECT_TRUE(f.tool.Remove());
  EXPECT_FALSE(f.tool.IsShown());
  EXPECT_FALSE(f.tool.CanCrop());
  EXPECT_EQ(f.picture, f.clean);
}

TEST(CropTool, DrawingIsOutlineAndHandlesXoredOnce) {
  Fixture f(200, 300);
  f.tool.Show(50, 60, 88, 130);
  const uint32_t drawn = kGround ^ CropTool::kPen;
  struct Probe {
    int x, y;
    bool drawn;
  } probes[] = {
      {90, 60, true},    // top edge
      {137, 120, true},  // right edge
      {90, 189, true},   // bottom edge
      {50, 120, true},   // left edge
      {46, 56, true},    // top-left handle's first pixel
      {53, 63, true},    // its last pixel, inside the rectangle
      {50, 60, true},    // the corner, where outline and handle meet: XORed once
      {54, 60, true},    // the outline just right of the handle
      {45, 56, false},   // just outside the handle
      {90, 120, false},  // the inside
      {133, 185, true},  // bottom-right handle
      {141, 193, false},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(f.picture.GetPixel(p.x, p.y), p.drawn ? drawn : kGround) << p.x << "," << p.y;
  }
}

TEST(CropTool, EveryChangeErasesTheOldDrawing) {
  // Whatever the tool does, removing the rectangle restores the picture, also where the
  // drawing runs off the picture's edges or the rectangle is tiny.
  Fixture f(120, 180);
  f.Drag(2, 2, 100, 3);
  f.tool.MouseDown(50, 50);
  f.tool.MouseMove(500, 500);
  f.tool.MouseMove(-20, 0);
  f.tool.MouseUp();
  f.tool.MouseDown(f.tool.GetLeft(), f.tool.GetTop());
  f.tool.MouseMove(-3, -3);
  f.tool.MouseMove(30, 40);
  f.tool.MouseUp();
  f.Drag(119, 179, 119, 179);
  f.tool.Remove();
  EXPECT_EQ(f.picture, f.clean);
}

TEST(CropTool, HoverReportsCornersAndInsideOnlyWhileShown) {
  Fixture f(200, 300);
  EXPECT_EQ(f.tool.MouseMove(50, 60), CropTool::Hover::Nothing);  // no rectangle: no corner
  f.tool.Show(50, 60, 88, 130);
  struct Case {
    int x, y;
    CropTool::Hover hover;
  } cases[] = {
      {46, 56, CropTool::Hover::ResizeFalling},   // 4 pixels from top-left both ways
      {141, 193, CropTool::Hover::ResizeFalling}, // bottom-right
      {137, 64, CropTool::Hover::ResizeRising},   // top-right
      {54, 185, CropTool::Hover::ResizeRising},   // bottom-left
      {55, 65, CropTool::Hover::Move},            // 5 pixels in: inside
      {45, 60, CropTool::Hover::Nothing},         // 5 pixels left of the corner
      {10, 10, CropTool::Hover::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(f.tool.MouseMove(c.x, c.y), c.hover) << c.x << "," << c.y;
  EXPECT_EQ(CropTool::HoverHint(CropTool::Hover::ResizeRising), "Click to resize the crop rectangle...");
  EXPECT_EQ(CropTool::HoverHint(CropTool::Hover::Move), "Click to move the crop rectangle...");
  EXPECT_EQ(CropTool::HoverHint(CropTool::Hover::Nothing), "");
}

TEST(CropTool, NoPictureIgnoresTheMouse) {
  CropTool tool;
  tool.MouseDown(5, 5);
  tool.MouseMove(50, 50);
  EXPECT_EQ(tool.MouseUp(), CropTool::Release::Nothing);
  EXPECT_FALSE(tool.IsShown());
  Bitmap empty;
  tool.SetPreview(&empty);
  tool.MouseDown(5, 5);
  EXPECT_FALSE(tool.IsShown());
}
