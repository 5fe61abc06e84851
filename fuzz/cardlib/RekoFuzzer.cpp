// REKO cardsets from arbitrary bytes behind the magic: a load either succeeds with the
// cardset's size or fails leaving the deck as it was, and never reads or allocates past
// what the input holds.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Deck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(6 + size);
  std::memcpy(bytes.data(), "PCREKO", 6);
  if (size) std::memcpy(bytes.data() + 6, data, size);

  Deck deck;
  const Bitmap marker(3, 2, 0x123456);
  deck.GetPlaceholder(0)->SetImage(marker);
  if (!deck.LoadFromBytes(bytes)) {
    if (!(deck.GetPlaceholder(0)->GetBitmap() == marker) || deck.GetWidth() != Deck::kDefaultWidth) std::abort();
    return 0;
  }
  const int w = deck.GetWidth(), h = deck.GetHeight();
  if (deck.GetBack().GetBitmap().GetWidth() != w || deck.GetCard(51)->GetBitmap().GetHeight() != h) std::abort();
  if (deck.GetCard(51)->GetValue() != 13 || deck.GetCard(51)->GetSuit() != Spades) std::abort();
  deck.Resize(17, 25);
  return 0;
}
