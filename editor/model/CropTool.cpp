/*
 * Handles the crop rectangle's mouse events and its XOR drawing on the preview. MouseDown uses the
 * hit tests to decide whether a press starts a resize, a move or a new rectangle. MouseMove then
 * changes the rectangle between two Toggle calls, so the old drawing is erased before the state
 * changes and the new one is drawn after. lastX_ and lastY_ hold the previous pointer position,
 * from which Resize and Move take their deltas. A resize always drags the corner opposite the
 * anchor, so a press on another corner first flips the anchor.
 */
#include "CropTool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Canvas.h"

void CropTool::SetPreview(Bitmap* preview) {
  preview_ = preview;
  shown_ = false;
  mode_ = Mode::Idle;
  left_ = top_ = width_ = height_ = 0;
}

bool CropTool::Remove() {
  mode_ = Mode::Idle;
  // Toggle draws nothing once shown_ is false, so the erase must happen before shown_ is cleared.
  if (!shown_) return false;
  Toggle();
  shown_ = false;
  return true;
}

void CropTool::Show(int left, int top, int width, int height) {
  // Erases any earlier rectangle first, so the preview never holds two XOR drawings at once.
  Remove();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  shown_ = true;
  Toggle();
}

CropTool::Corner CropTool::CornerAt(int x, int y) const {
  if (!shown_) return Corner::None;
  const auto near = [x, y](int cx, int cy) {
    return std::abs(x - cx) <= kCornerReach && std::abs(y - cy) <= kCornerReach;
  };
  const int right = left_ + width_ - 1;
  const int bottom = top_ + height_ - 1;
  // When corners lie within 8 pixels of each other, one point can be near several of them. The
  // first test in this order wins, so TopLeft is preferred.
  if (near(left_, top_)) return Corner::TopLeft;
  if (near(right, top_)) return Corner::TopRight;
  if (near(left_, bottom)) return Corner::BottomLeft;
  if (near(right, bottom)) return Corner::BottomRight;
  return Corner::None;
}

bool CropTool::IsInside(int x, int y) const {
  return shown_ && left_ <= x && x <= left_ + width_ - 1 && top_ <= y && y <= top_ + height_ - 1;
}

void CropTool::FlipHorizontally() {
  // Moves the anchor to the far column and turns the extent into 2 - width, so the same columns
  // stay covered. Left 10 and width 5 (columns 10-14) become left 14 and width -3, which spans 14
  // - 3 - 1 = 10 to 14.
  left_ = left_ + width_ - 1;
  width_ = 2 - width_;
}

void CropTool::FlipVertically() {
  top_ = top_ + height_ - 1;
  height_ = 2 - height_;
}

void CropTool::MouseDown(int x, int y) {
  if (!HasPicture()) return;
  lastX_ = x;
  lastY_ = y;
  // Flipping the anchor leaves the drawing as it is: it spans the same pixels.
  switch (CornerAt(x, y)) {
    case Corner::TopLeft:
      mode_ = Mode::Resizing;
      FlipHorizontally();
      FlipVertically();
      return;
    case Corner::TopRight:
      mode_ = Mode::Resizing;
      FlipVertically();
      return;
    case Corner::BottomLeft:
      mode_ = Mode::Resizing;
      FlipHorizontally();
      return;
    case Corner::BottomRight:
      mode_ = Mode::Resizing;
      return;
    case Corner::None:
      break;
  }
  if (IsInside(x, y)) {
    mode_ = Mode::Moving;
    return;
  }
  // A press outside starts a new rectangle of zero extent at the clamped press point, already in
  // Resizing, so the following moves draw it out from there.
  Remove();
  left_ = std::clamp(x, 0, PictureWidth() - 1);
  top_ = std::clamp(y, 0, PictureHeight() - 1);
  width_ = height_ = 0;
  shown_ = true;
  mode_ = Mode::Resizing;
  Toggle();
}

CropTool::Hover CropTool::MouseMove(int x, int y) {
  if (mode_ == Mode::Resizing && HasPicture()) {
    Toggle();
    Resize(x, y);
    Toggle();
    return Hover::Nothing;
  }
  if (mode_ == Mode::Moving && HasPicture()) {
    Toggle();
    Move(x, y);
    Toggle();
    return Hover::Nothing;
  }
  switch (CornerAt(x, y)) {
    case Corner::TopRight:
    case Corner::BottomLeft:
      return Hover::ResizeRising;
    case Corner::TopLeft:
    case Corner::BottomRight:
      return Hover::ResizeFalling;
    case Corner::None:
      break;
  }
  return IsInside(x, y) ? Hover::Move : Hover::Nothing;
}

namespace {

// Whether a rectangle side from `anchor` with `extent` stays on a picture `size` pixels
// across. A negative extent spans anchor + extent - 1 ... anchor, so its far pixel must not
// lie left of (or above) the picture either.
bool FitsOnPicture(int anchor, int extent, int size) {
  const long long end = (long long)anchor + extent;
  // Example on a picture 100 pixels across: anchor 90 with extent 10 ends at 100 and fits. Anchor
  // 5 with extent -5 has its far pixel at 5 - 5 - 1 = -1 and is refused.
  if (extent < 0) return end - 1 >= 0;
  return end >= 0 && end <= size;
}

}  // namespace

void CropTool::Resize(int x, int y) {
  // Clamping the pointer keeps the deltas, and so the rectangle, from running past the picture
  // while the drag goes outside it.
  x = std::clamp(x, 0, PictureWidth() - 1);
  y = std::clamp(y, 0, PictureHeight() - 1);
  const int dx = x - lastX_;
  const int dy = y - lastY_;
  // After one axis is flipped (TopRight or BottomLeft), the extents have opposite signs. The
  // derived side is then negated so it grows away from the anchor like the driving side.
  const bool flipped = (long long)width_ * height_ < 0;
  int newWidth = 0;
  int newHeight = 0;
  // The proportion goes through a 32-bit float, so results match the editor's other builds
  // to the pixel; the product of that float and 260 (or 176) is exact in double.
  if (std::abs(dx) > std::abs(dy)) {
    newWidth = width_ + dx;
    const float q = float(newWidth) / float(kCardWidth);
    newHeight = int(double(q) * kCardHeight);
    if (flipped) newHeight = -newHeight;
  } else {
    newHeight = height_ + dy;
    const float q = float(newHeight) / float(kCardHeight);
    newWidth = int(double(q) * kCardWidth);
    if (flipped) newWidth = -newWidth;
  }
  // A size that would leave the picture is refused as a whole and both extents keep their old
  // values, but the last pointer position still moves on.
  if (FitsOnPicture(left_, newWidth, PictureWidth()) &&
      FitsOnPicture(top_, newHeight, PictureHeight())) {
    width_ = newWidth;
    height_ = newHeight;
  }
  lastX_ = x;
  lastY_ = y;
}

void CropTool::Move(int x, int y) {
  left_ += x - lastX_;
  top_ += y - lastY_;
  lastX_ = x;
  lastY_ = y;
  left_ = std::max(left_, 0);
  top_ = std::max(top_, 0);
  // With a positive extent, this keeps the far edge on the picture after the near edge was lifted
  // to 0.
  if (left_ + width_ > PictureWidth()) left_ = PictureWidth() - width_;
  if (top_ + height_ > PictureHeight()) top_ = PictureHeight() - height_;
}

CropTool::Release CropTool::MouseUp() {
  if (mode_ == Mode::Resizing) {
    mode_ = Mode::Idle;
    shown_ = true;
    // Brings a flipped rectangle back to a top-left anchor with a positive extent over the same
    // pixels, so the getters and CanCrop see the usual form.
    if (width_ < 0) FlipHorizontally();
    if (height_ < 0) FlipVertically();
    return Release::Resized;
  }
  if (mode_ == Mode::Moving) {
    mode_ = Mode::Idle;
    return Release::Moved;
  }
  return Release::Nothing;
}

std::string CropTool::HoverHint(Hover hover) {
  switch (hover) {
    case Hover::ResizeRising:
    case Hover::ResizeFalling:
      return "Click to resize the crop rectangle...";
    case Hover::Move:
      return "Click to move the crop rectangle...";
    case Hover::Nothing:
      break;
  }
  return {};
}

void CropTool::Toggle() {
  if (!shown_ || !HasPicture()) return;
  const int pictureWidth = PictureWidth();
  const int pictureHeight = PictureHeight();
  // Collect every pixel of the drawing once, so that where the outline runs through a handle
  // (or handles overlap on a small rectangle) nothing is XORed twice.
  std::vector<std::pair<int, int>> pixels;  // (y, x)
  const auto add = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight) pixels.emplace_back(y, x);
  };
  // x0..x1 and y0..y1 put the edges in order for either sign of the extent.
  const int right = left_ + width_ - 1;
  const int bottom = top_ + height_ - 1;
  const int x0 = std::min(left_, right), x1 = std::max(left_, right);
  const int y0 = std::min(top_, bottom), y1 = std::max(top_, bottom);
  for (int x = std::max(x0, 0); x <= std::min(x1, pictureWidth - 1); ++x) {
    add(x, y0);
    add(x, y1);
  }
  for (int y = std::max(y0, 0); y <= std::min(y1, pictureHeight - 1); ++y) {
    add(x0, y);
    add(x1, y);
  }
  const int reach = kHandleSize / 2;
  // Each handle is an 8 x 8 square that starts reach = 4 pixels up and left of its corner. A
  // corner at (20, 30) gets columns 16 to 23 and rows 26 to 33.
  const std::pair<int, int> handles[] = {{left_ - reach, top_ - reach},
                                         {left_ + width_ - 1 - reach, top_ - reach},
                                         {left_ + width_ - 1 - reach, top_ + height_ - 1 - reach},
                                         {left_ - reach, top_ + height_ - 1 - reach}};
  for (const auto& [hx, hy] : handles) {
    for (int y = hy; y < hy + kHandleSize; ++y) {
      for (int x = hx; x < hx + kHandleSize; ++x) add(x, y);
    }
  }
  std::sort(pixels.begin(), pixels.end());
  // Sorting by (y, x) puts duplicates side by side so they can be dropped, and orders each row by
  // column for the merge below.
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());

  Canvas canvas(*preview_);
  for (size_t i = 0; i < pixels.size();) {
    size_t j = i + 1;
    // Merges neighbouring columns of one row into a single XorLine. Pixels at row 5, columns 10,
    // 11, 12 and 20 give one line from 10 to 12 and one at 20.
    while (j < pixels.size() && pixels[j].first == pixels[i].first &&
           pixels[j].second == pixels[j - 1].second + 1) {
      ++j;
    }
    canvas.XorLine(pixels[i].second, pixels[i].first, pixels[j - 1].second, pixels[i].first, kPen);
    i = j;
  }
}
