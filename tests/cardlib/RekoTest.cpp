/*
 * Tests Deck loading of cardsets built by MakeReko, at several colour depths. Image 0 is the back,
 * image 1 + i is face i, and the four images after the faces are the placeholders; the faces are
 * ordered by rank, with the suits cycling within each rank. Each colour word holds three 5-bit
 * channels that widen to 8 bits. A cut, misnamed or oversized cardset must be refused with the
 * deck left as it was, and its size is weighed before any image memory is allocated.
 */
#include "Deck.h"

#include <gtest/gtest.h>

#include "ByteReader.h"
#include "Fixtures.h"

namespace {

using fixtures::MakeReko;
using fixtures::RekoLayout;
using fixtures::RekoWord;

// What a colour word becomes: each 5-bit channel widened by repeating its top bits.
uint32_t Expected(uint16_t word) {
  // Repeating the top bits maps 0 to 0 and 31 to 255: 31 << 3 is 248, and 31 >> 2 is 7, giving
  // 255.
  auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
  return Rgb(uint8_t(widen((word >> 10) & 31)), uint8_t(widen((word >> 5) & 31)), uint8_t(widen(word & 31)));
}

TEST(Reko, FacesInRankOrderWithPlaceholders) {
  // Both depths must give the same pixels, so the tests check colours through Expected and never
  // through the depth.
  for (int depth : {16, 8}) {
    Deck deck;
    ASSERT_TRUE(deck.LoadFromBytes(MakeReko({.width = 3, .height = 2, .depth = depth}))) << depth;
    EXPECT_EQ(deck.GetWidth(), 3);
    EXPECT_EQ(deck.GetHeight(), 2);
    const struct {
      int index, value;
      CardSuit suit;
    } faces[] = {{0, 1, Clubs}, {1, 1, Diamonds}, {3, 1, Spades}, {4, 2, Clubs}, {50, 13, Hearts}, {51, 13, Spades}};
    for (const auto& f : faces) {
      EXPECT_EQ(deck.GetCard(f.index)->GetValue(), f.value) << f.index;
      EXPECT_EQ(deck.GetCard(f.index)->GetSuit(), f.suit) << f.index;
      EXPECT_EQ(deck.GetCard(f.index)->GetBitmap().GetPixel(2, 1), Expected(RekoWord(1 + f.index))) << f.index;
    }
    EXPECT_EQ(deck.GetBack().GetBitmap().GetPixel(0, 0), Expected(RekoWord(0)));
    EXPECT_EQ(deck.GetPlaceholder(0)->GetBitmap().GetPixel(0, 0), Expected(RekoWord(53)));
    EXPECT_EQ(deck.GetPlaceholder(3)->GetBitmap().GetPixel(0, 0), Expected(RekoWord(56)));
    // No Resize has happened yet, so the scaled bitmap is the loaded one.
    EXPECT_EQ(deck.GetCard(7)->GetScaledBitmap(), deck.GetCard(7)->GetBitmap());
  }
}

TEST(Reko, ColourWords) {
  const struct {
    uint16_t word;
    uint32_t pixel;
  } cases[] = {
      {0x7C00, 0xFF0000},  // bits 10-14: pure red
      {0x03E0, 0x00FF00},  // bits 5-9: pure green
      {0x001F, 0x0000FF},  // bits 0-4: pure blue
      {0xFC00, 0xFF0000},  // bit 15 is ignored
      {0x4210, Rgb(132, 132, 132)},  // 16 of 31 in each channel: 10000 -> 10000100
      {0x0000, 0x000000},
  };
  for (int depth : {16, 4}) {
    for (const auto& c : cases) {
      Deck deck;
      // Image 9 is card 8, since face i is image 1 + i.
      ASSERT_TRUE(deck.LoadFromBytes(MakeReko({.depth = depth, .extraImage = 9, .extra = c.word})));
      EXPECT_EQ(deck.GetCard(8)->GetBitmap().GetPixel(1, 0), c.pixel) << std::hex << c.word << " depth " << depth;
    }
  }
}

TEST(Reko, CountOf52KeepsThePlaceholders) {
  Deck deck;
  const Bitmap marker(4, 4, 0x00ABCD);
  // The markers are set before loading; a cardset of 52 faces carries no placeholder images, so
  // loading must leave them in place.
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) deck.GetPlaceholder(i)->SetImage(marker);
  ASSERT_TRUE(deck.LoadFromBytes(MakeReko({.depth = 8, .count = 52})));
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) EXPECT_EQ(deck.GetPlaceholder(i)->GetBitmap(), marker);
  // With only 52 images the last face is still read as a King.
  EXPECT_EQ(deck.GetCard(51)->GetValue(), 13);
}

TEST(Reko, ResizeRescalesFromTheCardsetsSize) {
  Deck deck;
  ASSERT_TRUE(deck.LoadFromBytes(MakeReko({.width = 71, .height = 96})));
  deck.Resize(71, 96);  // its own size: nothing changes
  // Resizing to the cardset's own size keeps the same pixel storage instead of making a copy.
  EXPECT_TRUE(deck.GetCard(0)->GetScaledBitmap().SharesPixelsWith(deck.GetCard(0)->GetBitmap()));
  deck.Resize(88, 130);
  // Resize applies to the placeholders and the back as well as the faces.
  EXPECT_EQ(deck.GetPlaceholder(2)->GetScaledBitmap().GetWidth(), 88);
  EXPECT_EQ(deck.GetBack().GetScaledBitmap().GetHeight(), 130);
}

TEST(Reko, LoadsFromAFile) {
  fixtures::TempDir dir;
  fixtures::WriteBytes(dir.File("set.RKP"), MakeReko({}));
  Deck deck;
  EXPECT_TRUE(deck.Load(dir.File("set.RKP")));
  EXPECT_EQ(deck.GetWidth(), 3);
}

TEST(Reko, DamagedCardsetsChangeNothing) {
  Deck deck;
  // The deck starts filled and resized to 4 x 4; every refused load is compared against this
  // state.
  fixtures::FillDeck(deck, 5, 7);
  deck.Resize(4, 4);
  const Bitmap back = deck.GetBack().GetBitmap();
  const Bitmap scaledFace = deck.GetCard(20)->GetScaledBitmap();

  auto expectRefused = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
    EXPECT_FALSE(deck.LoadFromBytes(bytes)) << what;
    EXPECT_EQ(deck.GetBack().GetBitmap(), back) << what;
    EXPECT_EQ(deck.GetCard(20)->GetScaledBitmap(), scaledFace) << what;
    // Card 20's value and the deck's 4-pixel width have to stay the ones FillDeck and Resize gave,
    // not values from the cardset.
    EXPECT_EQ(deck.GetCard(20)->GetValue(), 8) << what;
    EXPECT_EQ(deck.GetWidth(), 4) << what;
  };
  for (int depth : {16, 8}) {
    for (int count : {52, 57}) {
      const std::vector<uint8_t> whole = MakeReko({.depth = depth, .count = count});
      // Every cut in the first 40 bytes (the header) is tried, and after that one cut every 13
      // bytes to keep the test fast.
      for (size_t cut = 0; cut < whole.size(); cut += (cut < 40 ? 1 : 13)) {
        expectRefused(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)),
                      "cut at " + std::to_string(cut) + " depth " + std::to_string(depth));
      }
      expectRefused(std::vector<uint8_t>(whole.begin(), whole.end() - 1), "last byte missing");
    }
  }
  expectRefused(MakeReko({.width = 0}), "width 0");
  expectRefused(MakeReko({.height = 0, .depth = 8}), "height 0");
  std::vector<uint8_t> other = MakeReko({});
  // Byte 5 is the last letter of the signature, so the cardset reads "PCREKX".
  other[5] = 'X';
  expectRefused(other, "PCREKX");
  other = MakeReko({});
  // The signature is compared with its case, so a lower-case first letter is refused.
  other[0] = 'p';
  expectRefused(other, "pcREKO");

  // A size that the file cannot hold is refused before anything is allocated for it.
  std::vector<uint8_t> huge = MakeReko({.width = 3, .height = 2});
  // Width and height are 16-bit little-endian at bytes 16 and 18: FF FF is 65535 and FF 7F is
  // 32767.
  huge[16] = huge[17] = 0xFF;  // width 65535
  huge[18] = 0xFF;
  huge[19] = 0x7F;  // height 32767
  {
    fixtures::AllocationWatch watch;
    expectRefused(huge, "65535 x 32767");
    // A refused size must not cost an allocation of 64 KiB or more.
    EXPECT_LT(watch.Largest(), size_t(1) << 16);
  }
  huge[16] = 0xFF;
  huge[17] = 0x7F;  // 32767 x 32767
  {
    fixtures::AllocationWatch watch;
    expectRefused(huge, "32767 x 32767");
    EXPECT_LT(watch.Largest(), size_t(1) << 16);
  }
}

// A cardset's images may take no more than a deck file's pictures, weighed before any is read:
// 57 images of 704 x 520 are the limit, 53 (no placeholders) may each be a little larger.
TEST(Reko, ImagesAreWeighedBeforeAnyIsRead) {
  // 704 x 520 is 366,080 pixels an image. One more row (366,784) is over the budget at a count of
  // 57, but fits once only 52 faces are stored.
  const struct {
    int width, height, count;
    bool loads;
  } cases[] = {
      {704, 520, 57, true},
      {704, 521, 57, false},
      {704, 521, 52, true},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = MakeReko({.width = c.width, .height = c.height, .depth = 8, .count = c.count});
    Deck deck;
    fixtures::AllocationWatch watch;
    EXPECT_EQ(deck.LoadFromBytes(bytes), c.loads) << c.width << "x" << c.height << " count " << c.count;
    if (!c.loads) {
      // A refused cardset must never have allocated even a single image of its claimed size.
      EXPECT_LT(watch.Largest(), size_t(c.width) * size_t(c.height)) << c.width << "x" << c.height;
    }
  }
}

TEST(Reko, ExtraBytesAfterTheLastImageAreIgnored) {
  std::vector<uint8_t> bytes = MakeReko({.count = 52});
  // The file is padded with 100 bytes of 0x11 after everything the cardset declares.
  bytes.resize(bytes.size() + 100, 0x11);
  Deck deck;
  EXPECT_TRUE(deck.LoadFromBytes(bytes));
}

}  // namespace
