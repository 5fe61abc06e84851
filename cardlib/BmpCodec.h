#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Bitmap.h"

// Windows bitmaps: read through stb_image, written as plain 24-bit files.
class BmpCodec {
 public:
  // Decodes a Windows bitmap ("BM" file) into a 32-bit bitmap (bits 24-31 zero; an alpha
  // channel is dropped). False (and `out` as it was) for data that is not a bitmap, whose
  // pixel array does not fit in the data, that is larger than kMaxPicturePixels or needs
  // more than kMaxDecodeBytes while it is decoded (8 bytes a pixel: about 6480 x 6480), or
  // that stb_image cannot read (RLE compression among others).
  static bool Decode(std::span<const uint8_t> data, Bitmap& out);
  // Encodes `image` as an uncompressed 24-bit bottom-up bitmap with a 40-byte info header.
  // An empty image gives an empty vector.
  static std::vector<uint8_t> Encode(const Bitmap& image);
};
