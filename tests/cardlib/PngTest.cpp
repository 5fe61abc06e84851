/*
 * Tests PngCodec::Decode on streams made with MakePng. Every colour type and bit depth has to come
 * out as 0xRRGGBB pixels, with partly transparent pixels blended onto white. Interlaced pictures
 * have to come out in plain row order. Broken or oversized streams have to return false and leave
 * the target bitmap exactly as it was. The last test checks that Card::LoadImage uses the PNG
 * decoder for the .png extension in either case, and for no other extension.
 */
#include "PngCodec.h"

#include <gtest/gtest.h>

#include "Card.h"
#include "Fixtures.h"
#include "PngFixture.h"

namespace {

using fixtures::MakePng;
using fixtures::PngPicture;

// A 1 x 1 bitmap filled with 0x42, used as a sentinel: after a refused decode the output must
// still equal it.
const Bitmap kUntouched(1, 1, 0x42);

// A picture with its rows given as bytes.
PngPicture Png(int width, int height, int colorType, int bitDepth, std::vector<std::vector<uint8_t>> rows) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colorType = colorType;
  p.bitDepth = bitDepth;
  p.rows = std::move(rows);
  return p;
}

TEST(Png, EveryColourTypeAndDepthComesOutAsItsColours) {
  // At 2 bits a sample the byte 00 01 10 00 holds the palette indices 0, 1, 2, followed by padding
  // for the fourth slot.
  PngPicture palette = Png(3, 1, 3, 2, {{0b00'01'10'00}});
  palette.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  PngPicture paletteAlpha = Png(3, 1, 3, 8, {{0, 1, 2}});
  paletteAlpha.palette = {0x000000, 0xFF0000, 0x0000FF};
  // Entry 0 has alpha 0 and turns white. Red at alpha 128 over white keeps red at 255 and gives
  // 127 for green and blue, so it becomes 0xFF7F7F.
  paletteAlpha.transparency = {0, 128};  // the third colour stays opaque
  PngPicture grayKey = Png(2, 1, 0, 8, {{10, 20}});
  // The key is grey 20, so the second pixel turns white and the first (10) stays 0x0A0A0A.
  grayKey.transparency = {0, 20};
  PngPicture rgbKey = fixtures::RgbPng(2, 1, {0x102030, 0x405060});
  // The tRNS key for RGB is three 16-bit samples, here 0x0010 0x0020 0x0030, which matches the
  // first pixel.
  rgbKey.transparency = {0, 0x10, 0, 0x20, 0, 0x30};

  // Worked values: 16-bit samples are scaled rather than cut, so 0xFF00 gives 0xFE and 0x007F
  // gives 0. A 4-bit 3 widens to 0x33. Black at alpha 128 over white gives 0x7F in each channel.
  // In the 1-bit row, pixel 9 is the second bit of the second byte.
  const struct {
    const char* name;
    PngPicture picture;
    std::vector<uint32_t> expected;  // row by row
  } cases[] = {
      {"RGB 8", fixtures::RgbPng(2, 2, {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF}),
       {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF}},
      {"RGBA 8 onto white", Png(3, 1, 6, 8, {{200, 100, 50, 255, 200, 100, 50, 0, 0, 0, 0, 128}}),
       {0xC86432, 0xFFFFFF, 0x7F7F7F}},
      {"RGB 16, rounded", Png(2, 1, 2, 16, {{0xFF, 0xFF, 0x80, 0x80, 0x00, 0x7F, 0x12, 0x34, 0x00, 0x00, 0xFF, 0x00}}),
       {0xFF8000, 0x1200FE}},
      {"RGBA 16", Png(1, 1, 6, 16, {{0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}}), {0xFF0000}},
      {"palette 2-bit", palette, {0xFF0000, 0x00FF00, 0x0000FF}},
      {"palette with alpha", paletteAlpha, {0xFFFFFF, 0xFF7F7F, 0x0000FF}},
      {"grey 1-bit", Png(10, 1, 0, 1, {{0b10100000, 0b01000000}}),
       {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF}},
      {"grey 4-bit", Png(2, 1, 0, 4, {{0xF3}}), {0xFFFFFF, 0x333333}},
      {"grey 8", Png(2, 1, 0, 8, {{0, 0x80}}), {0x000000, 0x808080}},
      {"grey 16", Png(1, 1, 0, 16, {{0x40, 0x40}}), {0x404040}},
      {"grey + alpha", Png(2, 1, 4, 8, {{0, 255, 0, 0}}), {0x000000, 0xFFFFFF}},
      {"grey with a key colour", grayKey, {0x0A0A0A, 0xFFFFFF}},
      {"RGB with a key colour", rgbKey, {0xFFFFFF, 0x405060}},
  };
  for (const auto& c : cases) {
    Bitmap out;
    ASSERT_TRUE(PngCodec::Decode(MakePng(c.picture), out)) << c.name;
    ASSERT_EQ(out.GetWidth(), c.picture.width) << c.name;
    ASSERT_EQ(out.GetHeight(), c.picture.height) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // The expected list is flat, row by row, so index i maps to x = i % width and y = i / width.
      const int x = int(i) % out.GetWidth(), y = int(i) / out.GetWidth();
      EXPECT_EQ(out.GetPixel(x, y), c.expected[i]) << c.name << " at " << x << ", " << y;
    }
  }
}

TEST(Png, InterlacedPictureComesOutInRowOrder) {
  // Sizes that leave some of Adam7's seven passes empty, and one that fills them all.
  for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {11, 9}, {17, 13}}) {
    std::vector<uint32_t> colors;
    // The mask keeps each made-up colour within 24 bits.
    for (int i = 0; i < width * height; ++i) colors.push_back(uint32_t(i * 0x030507) & 0xFFFFFF);
    PngPicture picture = fixtures::RgbPng(width, height, colors);
    picture.interlace = true;
    Bitmap out;
    ASSERT_TRUE(PngCodec::Decode(MakePng(picture), out)) << width << "x" << height;
    Bitmap expected(width, height);
    for (int i = 0; i < width * height; ++i) expected.SetPixel(i % width, i / width, colors[size_t(i)]);
    // The whole bitmap is compared at once, so a pixel placed by the wrong pass shows up as a
    // mismatch.
    EXPECT_EQ(out, expected) << width << "x" << height;
  }
}

TEST(Png, BrokenStreamsAreRefusedAndLeaveTheBitmapAlone) {
  std::vector<uint32_t> colors;
  for (int i = 0; i < 40 * 40; ++i) colors.push_back(uint32_t(i * 2654435761u) & 0xFFFFFF);
  const std::vector<uint8_t> good = MakePng(fixtures::RgbPng(40, 40, colors));
  PngPicture interlacedPicture = fixtures::RgbPng(40, 40, colors);
  interlacedPicture.interlace = true;
  const std::vector<uint8_t> interlaced = MakePng(interlacedPicture);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // The cuts fall at nothing, inside the 8-byte signature, right after it, inside IHDR, just past
  // IHDR (which ends at byte 33), halfway, and 16 bytes short of the end (the 12-byte IEND and
  // four bytes before it).
  for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(40), good.size() / 2, good.size() - 16}) {
    cases.push_back({"cut at " + std::to_string(keep), std::vector<uint8_t>(good.begin(), good.begin() + long(keep))});
  }
  cases.push_back({"interlaced, cut in a late pass",
                   std::vector<uint8_t>(interlaced.begin(), interlaced.begin() + long(interlaced.size() * 3 / 4))});
  std::vector<uint8_t> badCrc = good;
  // Byte 29 is the first byte of the IHDR CRC, which starts at 16 + 13.
  badCrc[29] ^= 1;  // IHDR's checksum
  cases.push_back({"IHDR checksum", badCrc});
  std::vector<uint8_t> badSignature = good;
  // Changes the second signature byte, so the stream no longer begins as a PNG.
  badSignature[1] = 'Q';
  cases.push_back({"signature", badSignature});
  std::vector<uint8_t> zeroWidth = good;
  fixtures::SetPngSize(zeroWidth, 0, 40);
  cases.push_back({"zero width", zeroWidth});
  std::vector<uint8_t> moreRows = good;
  // The header now claims 80 rows while the compressed data still holds only the original 40.
  fixtures::SetPngSize(moreRows, 40, 80);  // the image data holds half the rows
  cases.push_back({"rows missing", moreRows});
  // A stream in another format has to be refused on its signature, not decoded.
  cases.push_back({"a JPEG", fixtures::MakeJpeg(fixtures::Picture(4, 4))});

  for (const auto& [name, bytes] : cases) {
    Bitmap out = kUntouched;
    EXPECT_FALSE(PngCodec::Decode(bytes, out)) << name;
    EXPECT_EQ(out, kUntouched) << name;
  }
}

TEST(Png, HugeDimensionsAreRefusedBeforeAllocation) {
  const std::vector<uint8_t> small = MakePng(fixtures::RgbPng(2, 2, {0, 1, 2, 3}));
  const struct {
    uint32_t width, height;
  } cases[] = {
      {8000, 8000},      // 64 million pixels from some 70 bytes
      {9000, 9000},      // above the largest picture at all
      {1u << 21, 1},     // a side above the decoder's bound
      {0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = small;
    // Only the header is changed; the data still describes a 2 x 2 picture, so the size has to be
    // judged before anything is allocated for it.
    fixtures::SetPngSize(bytes, c.width, c.height);
    Bitmap out = kUntouched;
    fixtures::AllocationWatch watch;
    EXPECT_FALSE(PngCodec::Decode(bytes, out)) << c.width << "x" << c.height;
    // Even a refused stream must not have tried a large buffer: the largest allocation has to stay
    // below 1 MiB.
    EXPECT_LT(watch.Largest(), size_t(1) << 20) << c.width << "x" << c.height;
    EXPECT_EQ(out, kUntouched);
  }
  // A large flat picture compresses far, yet stays within what deflate can pack.
  PngPicture flat = Png(2100, 2100, 0, 8, std::vector<std::vector<uint8_t>>(2100, std::vector<uint8_t>(2100, 0x80)));
  Bitmap out;
  ASSERT_TRUE(PngCodec::Decode(MakePng(flat), out));
  EXPECT_EQ(out.GetWidth(), 2100);
  EXPECT_EQ(out.GetPixel(2099, 2099), 0x808080u);
}

TEST(Png, CardLoadsPngFilesByTheirExtension) {
  fixtures::TempDir dir;
  const std::vector<uint8_t> png = MakePng(fixtures::RgbPng(2, 1, {0x112233, 0x445566}));
  fixtures::WriteBytes(dir.File("a.png"), png);
  fixtures::WriteBytes(dir.File("b.PNG"), png);
  // A PNG stored under .gif is handed to another decoder, so it fails and leaves the card's bitmap
  // empty.
  fixtures::WriteBytes(dir.File("png-as.gif"), png);
  for (const char* name : {"a.png", "b.PNG"}) {
    Card card;
    ASSERT_TRUE(card.LoadImage(dir.File(name))) << name;
    EXPECT_EQ(card.GetBitmap().GetPixel(1, 0), 0x445566u) << name;
    // A card that has not been resized returns its own bitmap as the scaled one.
    EXPECT_EQ(card.GetScaledBitmap(), card.GetBitmap()) << name;
  }
  Card card;
  EXPECT_FALSE(card.LoadImage(dir.File("png-as.gif")));
  EXPECT_TRUE(card.GetBitmap().IsEmpty());
}

}  // namespace
