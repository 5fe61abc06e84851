// Deck files (and, through the same entry, REKO cardsets) from arbitrary bytes: a load either
// succeeds with 57 sound cards or fails leaving the deck as it was.

#include <cstdint>
#include <cstdlib>

#include "Deck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Deck deck;
  const Bitmap marker(3, 2, 0x123456);
  deck.GetBack().SetImage(marker);
  if (!deck.LoadFromBytes(std::span(data, size))) {
    // All or nothing: a failed load leaves the deck as it was.
    if (!(deck.GetBack().GetBitmap() == marker) || deck.GetWidth() != Deck::kDefaultWidth) std::abort();
    return 0;
  }
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    const Card* face = deck.GetCard(i);
    if (face->GetValue() < 1 || face->GetValue() > 13 || face->GetSuit() > Spades) std::abort();
  }
  // The rescaling that follows every load in the game (small, to keep the runs quick).
  deck.Resize(17, 25);
  return 0;
}
