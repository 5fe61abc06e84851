#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

Canvas::Canvas(Bitmap& target)
    : target_(target),
      pixels_(target.Data()),
      width_(target.GetWidth()),
      height_(target.GetHeight()) {}

Rect Canvas::Clip(const Rect& r) const {
  Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
         std::min(r.bottom, height_)};
  if (c.IsEmpty()) return Rect{};
  return c;
}

void Canvas::Fill(uint32_t color) { FillSolid(Rect{0, 0, width_, height_}, color); }

void Canvas::FillSolid(const Rect& r, uint32_t brush) {
  const Rect c = Clip(r);
  for (int y = c.top; y < c.bottom; ++y) {
    uint32_t* row = pixels_ + size_t(y) * size_t(width_);
    std::fill(row + c.left, row + c.right, brush);
  }
}

void Canvas::FillRect(const Rect& r, uint32_t brush, uint32_t pen) {
  if (r.IsEmpty()) return;
  FillSolid(r, brush);
  FrameRect(r, pen);
}

void Canvas::FrameRect(const Rect& r, uint32_t color) {
  if (r.IsEmpty()) return;
  FillSolid(Rect{r.left, r.top, r.right, r.top + 1}, color);
  FillSolid(Rect{r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillSolid(Rect{r.left, r.top, r.left + 1, r.bottom}, color);
  FillSolid(Rect{r.right - 1, r.top, r.right, r.bottom}, color);
}

void Canvas::Draw(int x, int y, const Bitmap& source) {
  DrawPart(x, y, source, Rect{0, 0, source.GetWidth(), source.GetHeight()});
}

void Canvas::DrawPart(int x, int y, const Bitmap& source, const Rect& from) {
  // Clip the source rectangle to the source, then the destination to the canvas.
  Rect src{std::max(from.left, 0), std::max(from.top, 0), std::min(from.right, source.GetWidth()),
           std::min(from.bottom, source.GetHeight())};
  if (src.IsEmpty()) return;
  x += src.left - from.left;
  y += src.top - from.top;
  const Rect dst = Clip(Rect{x, y, x + src.Width(), y + src.Height()});
  if (dst.IsEmpty()) return;
  const int sx = src.left + (dst.left - x);
  const int sy = src.top + (dst.top - y);
  const size_t bytes = size_t(dst.Width()) * 4;
  for (int row = 0; row < dst.Height(); ++row) {
    std::memcpy(pixels_ + size_t(dst.top + row) * size_t(width_) + dst.left,
                source.Row(sy + row) + sx, bytes);
  }
}

void Canvas::DrawTransparent(int x, int y, const Bitmap& source, uint32_t transparent) {
  const Rect dst = Clip(Rect{x, y, x + source.GetWidth(), y + source.GetHeight()});
  if (dst.IsEmpty()) return;
  transparent &= 0xFFFFFF;
  for (int row = dst.top; row < dst.bottom; ++row) {
    const uint32_t* s = source.Row(row - y);
    uint32_t* d = pixels_ + size_t(row) * size_t(width_);
    for (int col = dst.left; col < dst.right; ++col) {
      const uint32_t p = s[col - x];
      if ((p & 0xFFFFFF) != transparent) d[col] = p;
    }
  }
}

void Canvas::SetPixel(int x, int y, uint32_t color) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * size_t(width_) + x] = color;
}

void Canvas::XorLine(int x0, int y0, int x1, int y1, uint32_t color) {
  // A line wholly to one side of the bitmap draws nothing; no need to walk it.
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width_ && x1 >= width_) ||
      (y0 >= height_ && y1 >= height_)) {
    return;
  }
  // Bresenham; every pixel of the line is visited exactly once.
  // 64-bit error terms: coordinates far outside the bitmap must not overflow.
  const long long dx = std::llabs((long long)x1 - x0);
  const long long dy = -std::llabs((long long)y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  for (;;) {
    if (x0 >= 0 && y0 >= 0 && x0 < width_ && y0 < height_) {
      pixels_[size_t(y0) * size_t(width_) + x0] ^= color;
    }
    if (x0 == x1 && y0 == y1) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
}

void Canvas::XorRect(const Rect& r, uint32_t color) {
  const Rect c = Clip(r);
  for (int y = c.top; y < c.bottom; ++y) {
    uint32_t* row = pixels_ + size_t(y) * size_t(width_);
    for (int x = c.left; x < c.right; ++x) row[x] ^= color;
  }
}
