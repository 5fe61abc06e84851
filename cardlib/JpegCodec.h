#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Bitmap.h"

// How a JPEG stream is decoded: fast (the library's fast integer DCT, no fancy
// upsampling, no block smoothing) for pictures loaded from files, best (the accurate DCT)
// for deck records.
enum class JpegMode { Fast, Best };

// JPEG through libjpeg-turbo. libjpeg's error handling (longjmp) stays inside these
// functions: they never throw, never abort, and report every failure as false.
class JpegCodec {
 public:
  // Decodes a JPEG stream straight into a 32-bit bitmap (bits 24-31 zero). Grayscale
  // pictures come out grey; CMYK pictures, streams that end early, pictures larger than
  // kMaxPicturePixels and anything the decoder rejects give false and leave `out` as it was.
  static bool Decode(std::span<const uint8_t> data, JpegMode mode, Bitmap& out);
  // Encodes baseline JPEG, accurate DCT, no smoothing, the library's default quality (75).
  // False (and `out` as it was) for an empty bitmap or one the format cannot hold.
  static bool Encode(const Bitmap& image, std::vector<uint8_t>& out);
};
