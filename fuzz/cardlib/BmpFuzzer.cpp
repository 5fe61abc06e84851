// The Windows bitmap decoder from arbitrary bytes, and the writer's output read back.

#include <cstdint>
#include <cstdlib>

#include "BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bitmap picture(1, 1, 0x42);
  if (!BmpCodec::Decode(std::span(data, size), picture)) {
    if (!(picture == Bitmap(1, 1, 0x42))) std::abort();
    return 0;
  }
  if (picture.IsEmpty()) std::abort();
  // What we write must read back exactly.
  Bitmap again;
  if (!BmpCodec::Decode(BmpCodec::Encode(picture), again) || !(again == picture)) std::abort();
  return 0;
}
