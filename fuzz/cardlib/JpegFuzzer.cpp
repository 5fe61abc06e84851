// The JPEG decoder from arbitrary bytes, in both of its modes.

#include <cstdint>
#include <cstdlib>

#include "JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (JpegMode mode : {JpegMode::Fast, JpegMode::Best}) {
    Bitmap picture(1, 1, 0x42);
    if (JpegCodec::Decode(std::span(data, size), mode, picture)) {
      if (picture.IsEmpty()) std::abort();
      // The header read alone says the size that a deck weighs before decoding.
      int width = 0, height = 0;
      if (!JpegCodec::ReadSize(std::span(data, size), width, height)) std::abort();
      if (width != picture.GetWidth() || height != picture.GetHeight()) std::abort();
      // Bits 24-31 are always 0 in a decoded picture.
      if ((picture.GetPixel(picture.GetWidth() - 1, picture.GetHeight() - 1) >> 24) != 0) std::abort();
    } else if (!(picture == Bitmap(1, 1, 0x42))) {
      std::abort();  // a failed decode leaves the output alone
    }
  }
  return 0;
}
