#pragma once

#include <cstdint>

// A rectangle of table pixels whose right and bottom edges are inclusive: a card of width w
// at left x spans x .. x + w - 1. The overlap tests of the drop work on these rectangles.
struct InclusiveRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const InclusiveRect&) const = default;
};
