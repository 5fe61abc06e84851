#pragma once

#include "Bitmap.h"

namespace ZelSolitaire {

// The card shape at a given size: a rounded rectangle whose corner ellipse is 20 % of the
// width across (both ways). Black (0x000000) pixels lie inside the shape, white (0xFFFFFF)
// pixels outside it and on its one-pixel outline. Empty until the first Render.
class Mask {
 public:
  Mask() = default;

  // Redraws the whole mask at width x height.
  void Render(int width, int height);
  // The mask, owned by the mask; valid until the next Render.
  const Bitmap& GetBitmap() const { return bitmap_; }

 private:
  Bitmap bitmap_;
};

}  // namespace ZelSolitaire
