#pragma once

#include <cstdint>
#include <span>

#include "Bitmap.h"

// GIF through giflib: the first frame, composed on the picture's logical screen.
class GifCodec {
 public:
  // Decodes the first frame of a GIF stream into a 32-bit bitmap of the logical screen's
  // size (of the frame's extent when the screen says 0). The frame's own colour map is used,
  // else the global one; transparent pixels and the screen around the frame take the
  // background colour of the global map, or white when there is none. Interlaced frames are
  // put in row order. False (and `out` as it was) for a stream that giflib rejects, that ends
  // before the first frame is complete, has no colour map, or a screen or frame larger than
  // kMaxPicturePixels, or above 2048 x 2048 with more than 4096 pixels for each byte of the
  // stream (more than LZW can pack). giflib's errors never leave this function.
  static bool Decode(std::span<const uint8_t> data, Bitmap& out);
};
