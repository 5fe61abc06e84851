#include "Mask.h"

#include <vector>

namespace ZelSolitaire {

namespace {

// Percent of the card width that the corner ellipse measures across.
constexpr int kCornerPercent = 20;

// Whether the centre of pixel (x, y) lies inside the rounded rectangle that fills a
// width x height area with corner ellipses `corner` pixels across.
bool InsideShape(int x, int y, int width, int height, int corner) {
  if (corner <= 0) return true;
  const double radius = corner / 2.0;
  const double px = x + 0.5;
  const double py = y + 0.5;
  // Distance into the nearest corner square, measured from the ellipse's centre.
  double dx = 0;
  double dy = 0;
  if (px < radius) dx = radius - px;
  else if (px > width - radius) dx = px - (width - radius);
  if (py < radius) dy = radius - py;
  else if (py > height - radius) dy = py - (height - radius);
  return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void Mask::Render(int width, int height) {
  bitmap_.Resize(width, height, kWhite);
  if (bitmap_.IsEmpty()) return;
  const int w = bitmap_.GetWidth();
  const int h = bitmap_.GetHeight();
  const int corner = (w * kCornerPercent) / 100;

  std::vector<uint8_t> inside(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) inside[size_t(y) * w + x] = InsideShape(x, y, w, h, corner);
  }
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && inside[size_t(y) * w + x];
  };
  // The shape less its one-pixel outline is black; the outline and the outside stay white.
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bitmap_.Row(y);
    for (int x = 0; x < w; ++x) {
      const bool interior = in(x, y) && in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1);
      if (interior) row[x] = kBlack;
    }
  }
}

}  // namespace ZelSolitaire
