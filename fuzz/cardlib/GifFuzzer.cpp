// The GIF decoder (first frame on the logical screen) from arbitrary bytes.

#include <cstdint>
#include <cstdlib>

#include "GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bitmap picture(1, 1, 0x42);
  if (GifCodec::Decode(std::span(data, size), picture)) {
    if (picture.IsEmpty()) std::abort();
  } else if (!(picture == Bitmap(1, 1, 0x42))) {
    std::abort();
  }
  return 0;
}
