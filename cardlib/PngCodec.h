#pragma once

#include <cstdint>
#include <span>

#include "Bitmap.h"

// PNG through libpng. libpng's error handling (longjmp) stays inside one function: Decode
// never throws, never aborts, and reports every failure as false.
class PngCodec {
 public:
  // Decodes a PNG stream into a 32-bit bitmap (bits 24-31 zero). Every colour type and bit
  // depth is taken: grey comes out grey, palettes and 1-8 bit samples widen to 8 bits, 16-bit
  // samples are rounded to 8 bits, Adam7 interlaced pictures come out in row order. Alpha
  // (an alpha channel or a tRNS chunk) is composed onto white; gamma and colour profiles are
  // ignored. False, with `out` as it was, for streams whose image data ends before the
  // picture is complete, a bad checksum in a critical chunk, pictures larger than
  // kMaxPicturePixels, pictures above 2048 x 2048 with more than 8256 pixels for each byte of
  // the stream (more than deflate can pack), and anything the decoder rejects. The size is
  // checked before anything is allocated for the picture.
  static bool Decode(std::span<const uint8_t> data, Bitmap& out);
};
