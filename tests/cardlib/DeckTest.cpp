#include "Deck.h"

#include <gtest/gtest.h>

#include "ByteReader.h"

namespace {

Bitmap Gradient(int w, int h, uint32_t tint) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Rgb(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(tint)));
  return b;
}

TEST(Deck, SaveAndLoadRoundTrip) {
  Deck deck;
  deck.GetBack().SetImage(Gradient(176, 260, 7));
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    deck.GetCard(i)->SetValue(uint8_t(1 + i % 13), CardSuit(i / 13));
    deck.GetCard(i)->SetImage(Gradient(176, 260, uint8_t(i)));
  }
  const std::vector<uint8_t> bytes = deck.SaveToBytes();
  ASSERT_FALSE(bytes.empty());
  Deck loaded;
  ASSERT_TRUE(loaded.LoadFromBytes(bytes));
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    EXPECT_EQ(loaded.GetCard(i)->GetValue(), 1 + i % 13);
    EXPECT_EQ(loaded.GetCard(i)->GetSuit(), CardSuit(i / 13));
    EXPECT_EQ(loaded.GetCard(i)->GetScaledBitmap().GetWidth(), 176);
  }
}

}  // namespace
