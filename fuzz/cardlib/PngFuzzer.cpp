// The PNG decoder from arbitrary bytes.

#include <cstdint>
#include <cstdlib>

#include "PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bitmap picture(1, 1, 0x42);
  if (PngCodec::Decode(std::span(data, size), picture)) {
    if (picture.IsEmpty()) std::abort();
    for (int y = 0; y < picture.GetHeight(); ++y) {
      for (int x = 0; x < picture.GetWidth(); ++x) {
        if (picture.GetPixel(x, y) >> 24) std::abort();  // the top byte is always cleared
      }
    }
  } else if (!(picture == Bitmap(1, 1, 0x42))) {
    std::abort();
  }
  return 0;
}
