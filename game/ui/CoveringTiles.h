#pragma once

#include <QRegion>

#include <vector>

// The tiles of `size` x `size` pixels (on a grid through (0, 0)) that the non-empty `rect`
// touches, as one rectangle.
inline QRect CoveringTileRect(const QRect& rect, int size) {
  const auto down = [size](int v) { return (v >= 0 ? v : v - size + 1) / size * size; };
  return QRect(QPoint(down(rect.left()), down(rect.top())),
               QPoint(down(rect.right()) + size - 1, down(rect.bottom()) + size - 1));
}

// The tiles of `size` x `size` pixels (on a grid through (0, 0)) that `region` touches, as one
// region. An area that grows only by whole tiles stays a few rectangles, so adding to it and
// taking from it stays cheap however long a drag goes on.
inline QRegion CoveringTiles(const QRegion& region, int size) {
  std::vector<QRect> tiles;
  tiles.reserve(size_t(region.rectCount()));
  for (const QRect& r : region) tiles.push_back(CoveringTileRect(r, size));
  QRegion covered;
  for (const QRect& tile : tiles) covered += tile;
  return covered;
}
