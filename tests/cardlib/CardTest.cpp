#include "Card.h"

#include <gtest/gtest.h>

#include "BmpCodec.h"
#include "ByteReader.h"
#include "Canvas.h"
#include "Fixtures.h"
#include "GifCodec.h"
#include "JpegCodec.h"

namespace {

using fixtures::GifFrame;
using fixtures::Picture;
using fixtures::TempDir;
using fixtures::WriteBytes;

// Channels of a decoded JPEG differ from the original by a few steps at most.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return (a >> 24) == 0;
}

// A card whose images are a 5 x 4 picture, for checking that a failure leaves it alone.
Card MarkedCard() {
  Card card;
  card.SetImage(Bitmap(5, 4, 0x123456));
  card.SetValue(7, Hearts);
  return card;
}

void ExpectMarked(Card& card) {
  EXPECT_EQ(card.GetScaledBitmap(), Bitmap(5, 4, 0x123456));
  EXPECT_EQ(card.GetBitmap(), Bitmap(5, 4, 0x123456));
  EXPECT_EQ(card.GetValue(), 7);
  EXPECT_EQ(card.GetSuit(), Hearts);
}

TEST(Card, NewCardIsEmptyAndUnused) {
  Card card;
  EXPECT_TRUE(card.GetBitmap().IsEmpty());
  EXPECT_TRUE(card.GetScaledBitmap().IsEmpty());
  EXPECT_FALSE(card.HasBeenUsed());
}

TEST(Card, ColourCodeBySuit) {
  const struct {
    CardSuit suit;
    uint8_t color;
  } cases[] = {{Clubs, 0}, {Diamonds, 1}, {Hearts, 1}, {Spades, 0}};
  for (const auto& c : cases) {
    Card card;
    card.SetValue(12, c.suit);
    EXPECT_EQ(card.GetColor(), c.color) << int(c.suit);
    EXPECT_EQ(card.GetValue(), 12);
  }
}

TEST(Card, LoadImageChoosesTheDecoderByExtension) {
  TempDir dir;
  const Bitmap picture = Picture(30, 20, 50);
  GifFrame gif;
  gif.width = 3;
  gif.height = 2;
  gif.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  gif.indices = {0, 1, 2, 3, 2, 1};
  WriteBytes(dir.File("a.jpg"), fixtures::MakeJpeg(picture));
  WriteBytes(dir.File("b.JPEG"), fixtures::MakeJpeg(picture));
  WriteBytes(dir.File("c.bmp"), BmpCodec::Encode(picture));
  WriteBytes(dir.File("d.gif"), fixtures::MakeGif(gif));
  for (const char* name : {"e.ico", "f.emf", "g.WMF"}) WriteBytes(dir.File(name), {1, 2, 3});

  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"a.jpg", 30, 20}, {"b.JPEG", 30, 20}, {"c.bmp", 30, 20}, {"d.gif", 3, 2},
               {"e.ico", 0, 0},   {"f.emf", 0, 0},    {"g.WMF", 0, 0}};
  for (const auto& c : cases) {
    Card card = MarkedCard();
    ASSERT_TRUE(card.LoadImage(dir.File(c.name))) << c.name;
    EXPECT_EQ(card.GetBitmap().GetWidth(), c.width) << c.name;
    EXPECT_EQ(card.GetBitmap().GetHeight(), c.height) << c.name;
    EXPECT_EQ(card.GetScaledBitmap(), card.GetBitmap()) << c.name;
  }

  Card bmp;
  ASSERT_TRUE(bmp.LoadImage(dir.File("c.bmp")));
  EXPECT_EQ(bmp.GetBitmap(), picture);  // lossless
  Card jpeg;
  ASSERT_TRUE(jpeg.LoadImage(dir.File("a.jpg")));
  EXPECT_TRUE(Near(jpeg.GetBitmap().GetPixel(15, 10), picture.GetPixel(15, 10), 24));
  Card gifCard;
  ASSERT_TRUE(gifCard.LoadImage(dir.File("d.gif")));
  EXPECT_EQ(gifCard.GetBitmap().GetPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(gifCard.GetBitmap().GetPixel(2, 1), 0x00FF00u);
}

TEST(Card, LoadImageFailureLeavesTheCardAlone) {
  TempDir dir;
  WriteBytes(dir.File("picture.png"), fixtures::MakeJpeg(Picture(4, 4)));
  WriteBytes(dir.File("noise.jpg"), {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
  std::vector<uint8_t> cut = fixtures::MakeJpeg(Picture(64, 64));
  cut.resize(cut.size() / 2);
  WriteBytes(dir.File("cut.jpg"), cut);
  WriteBytes(dir.File("cmyk.jpg"), fixtures::MakeCmykJpeg(8, 8));
  WriteBytes(dir.File("empty.gif"), {});
  WriteBytes(dir.File("text.gif"), {'G', 'I', 'F', '8', '9', 'a', 0});
  std::vector<uint8_t> bmp = BmpCodec::Encode(Picture(20, 20));
  bmp.resize(bmp.size() - 10);
  WriteBytes(dir.File("short.bmp"), bmp);
  WriteBytes(dir.File("jpeg-as.bmp"), fixtures::MakeJpeg(Picture(4, 4)));
  std::filesystem::create_directory(dir.File("folder.jpg"));

  for (const char* name : {"picture.png", "missing.jpg", "noise.jpg", "cut.jpg", "cmyk.jpg", "empty.gif",
                           "text.gif", "short.bmp", "jpeg-as.bmp", "folder.jpg", "missing.ico", "noextension"}) {
    Card card = MarkedCard();
    EXPECT_FALSE(card.LoadImage(dir.File(name))) << name;
    ExpectMarked(card);
  }
}

TEST(Card, GrayscaleJpegComesOutGrey) {
  TempDir dir;
  WriteBytes(dir.File("gray.jpg"), fixtures::MakeGrayJpeg(16, 8, 128));
  Card card;
  ASSERT_TRUE(card.LoadImage(dir.File("gray.jpg")));
  ASSERT_EQ(card.GetBitmap().GetWidth(), 16);
  EXPECT_TRUE(Near(card.GetBitmap().GetPixel(5, 5), Rgb(128, 128, 128), 2));
}

TEST(Card, JpegBombsAreRefused) {
  // Inputs that once made the decoder work for seconds: kept so they stay quick refusals.
  const char* kept[] = {
      "slow-progressive.jpg",  // 244 bytes saying 789 x 59399, its only scan's data cut short
  };
  for (const char* name : kept) {
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(std::string(ZEL_TEST_DATA_DIR "/") + name);
    ASSERT_FALSE(bytes.empty()) << name;
    Bitmap out;
    EXPECT_FALSE(JpegCodec::Decode(bytes, JpegMode::Fast, out)) << name;
    EXPECT_FALSE(JpegCodec::Decode(bytes, JpegMode::Best, out)) << name;
  }
  // Ten or so scans are usual; 190 still decode, 631 are refused.
  const struct {
    int passes;
    bool ok;
  } scans[] = {{3, true}, {10, false}};
  for (const auto& c : scans) {
    Bitmap out;
    EXPECT_EQ(JpegCodec::Decode(fixtures::MakeManyScanJpeg(c.passes), JpegMode::Best, out), c.ok) << c.passes;
  }
  // A large flat picture compresses far, yet stays well under the pixels-a-byte bound.
  Bitmap flat(2100, 2100, 0x808080);
  std::vector<uint8_t> stream;
  ASSERT_TRUE(JpegCodec::Encode(flat, stream));
  Bitmap out;
  EXPECT_TRUE(JpegCodec::Decode(stream, JpegMode::Fast, out));
  EXPECT_EQ(out.GetWidth(), 2100);
}

// Decoding one picture takes at most kMaxDecodeBytes: a progressive JPEG whose coefficients
// need more than kMaxDecoderBytes, or a bitmap that stb_image and we would hold twice beyond
// it, is refused, however small its file.
TEST(Card, DecodersStayWithinTheirMemory) {
  Bitmap out;
  // 3 x 1600 x 1200 coefficients of 2 bytes: 11.5 MB, decodes; 3500 x 3500 (the kept file,
  // made by MakeProgressiveJpeg): 73.5 MB, refused.
  EXPECT_TRUE(JpegCodec::Decode(fixtures::MakeProgressiveJpeg(1600, 1200), JpegMode::Fast, out));
  EXPECT_EQ(out.GetWidth(), 1600);
  out = Bitmap(1, 1);
  const std::vector<uint8_t> large = fixtures::ReadBytes(ZEL_TEST_DATA_DIR "/progressive-3500.jpg");
  ASSERT_FALSE(large.empty());
  EXPECT_FALSE(JpegCodec::Decode(large, JpegMode::Fast, out));
  EXPECT_EQ(out, Bitmap(1, 1));
  // A bitmap of one bit a pixel: 6500 x 6500 takes 5 MB of file and would take 338 MB.
  const int side = 6500;
  const uint32_t rowBytes = (side + 31) / 32 * 4;
  ByteWriter bmp;
  const uint32_t offset = 14 + 40 + 8;
  bmp.WriteU8('B');
  bmp.WriteU8('M');
  bmp.WriteU32(offset + rowBytes * side);
  bmp.WriteU32(0);
  bmp.WriteU32(offset);
  bmp.WriteU32(40);
  bmp.WriteI32(side);
  bmp.WriteI32(side);
  bmp.WriteU16(1);
  bmp.WriteU16(1);
  for (int i = 0; i < 6; ++i) bmp.WriteU32(0);  // uncompressed, sizes and colour counts unset
  bmp.WriteU32(0x000000);
  bmp.WriteU32(0xFFFFFF);
  bmp.Bytes().resize(offset + size_t(rowBytes) * side, 0x55);
  EXPECT_FALSE(BmpCodec::Decode(bmp.Bytes(), out));
}

TEST(Card, GifFrameOnItsLogicalScreen) {
  const uint32_t kBackground = 0x00FFFF;
  GifFrame f;
  f.screenWidth = 5;
  f.screenHeight = 4;
  f.left = 1;
  f.top = 1;
  f.width = 2;
  f.height = 2;
  f.palette = {0x000000, 0xFF0000, kBackground, 0x0000FF};
  f.background = 2;
  f.transparent = 3;
  f.indices = {1, 3, 0, 1};
  Bitmap out;
  ASSERT_TRUE(GifCodec::Decode(fixtures::MakeGif(f), out));
  ASSERT_EQ(out.GetWidth(), 5);
  ASSERT_EQ(out.GetHeight(), 4);
  EXPECT_EQ(out.GetPixel(0, 0), kBackground);  // around the frame
  EXPECT_EQ(out.GetPixel(1, 1), 0xFF0000u);
  EXPECT_EQ(out.GetPixel(2, 1), kBackground);  // transparent
  EXPECT_EQ(out.GetPixel(1, 2), 0x000000u);
  EXPECT_EQ(out.GetPixel(4, 3), kBackground);

  // Without a global map the frame's own map serves and the background is white.
  f.globalMap = false;
  ASSERT_TRUE(GifCodec::Decode(fixtures::MakeGif(f), out));
  EXPECT_EQ(out.GetPixel(0, 0), kWhite);
  EXPECT_EQ(out.GetPixel(2, 1), kWhite);
  EXPECT_EQ(out.GetPixel(2, 2), 0xFF0000u);
}

TEST(Card, InterlacedGifRowsComeOutInOrder) {
  GifFrame f;
  f.width = 2;
  f.height = 11;
  f.interlace = true;
  for (int i = 0; i < 16; ++i) f.palette.push_back(uint32_t(i * 0x010101));
  for (int y = 0; y < 11; ++y) f.indices.insert(f.indices.end(), {uint8_t(y), uint8_t(y)});
  Bitmap out;
  ASSERT_TRUE(GifCodec::Decode(fixtures::MakeGif(f), out));
  for (int y = 0; y < 11; ++y) EXPECT_EQ(out.GetPixel(1, y), uint32_t(y * 0x010101)) << y;
}

TEST(Card, GifCutShortIsRefused) {
  GifFrame f;
  f.width = 40;
  f.height = 40;
  f.palette = {0, 0xFFFFFF};
  for (int i = 0; i < 1600; ++i) f.indices.push_back(uint8_t((i * 7 / 3) & 1));
  std::vector<uint8_t> bytes = fixtures::MakeGif(f);
  Bitmap out(1, 1, 0x42);
  for (size_t keep : {size_t(0), size_t(6), size_t(13), bytes.size() / 2, bytes.size() - 3}) {
    EXPECT_FALSE(GifCodec::Decode(std::span(bytes.data(), keep), out)) << keep;
    EXPECT_EQ(out, Bitmap(1, 1, 0x42));
  }
}

TEST(Card, GifScreenTooLargeForItsStreamIsRefused) {
  GifFrame f;
  f.width = 2;
  f.height = 2;
  f.palette = {0, 0xFFFFFF};
  f.indices = {0, 1, 1, 0};
  Bitmap out;
  f.screenWidth = 2048;
  f.screenHeight = 2048;  // a large screen around a small frame: still taken
  ASSERT_TRUE(GifCodec::Decode(fixtures::MakeGif(f), out));
  EXPECT_EQ(out.GetWidth(), 2048);
  f.screenWidth = 8000;
  f.screenHeight = 8000;  // 64 million pixels from some 40 bytes
  fixtures::AllocationWatch watch;
  EXPECT_FALSE(GifCodec::Decode(fixtures::MakeGif(f), out));
  EXPECT_LT(watch.Largest(), size_t(1) << 20);
}

TEST(Card, CropCutsTheScaledBitmapPixelForPixel) {
  const Bitmap picture = Picture(300, 400, 9);
  Card card;
  card.SetImage(picture);
  card.CropImage(10, 20, 100, 150);
  ASSERT_EQ(card.GetScaledBitmap().GetWidth(), 100);
  ASSERT_EQ(card.GetScaledBitmap().GetHeight(), 150);
  EXPECT_EQ(card.GetScaledBitmap().GetPixel(0, 0), picture.GetPixel(10, 20));
  EXPECT_EQ(card.GetScaledBitmap().GetPixel(99, 149), picture.GetPixel(109, 169));
  EXPECT_EQ(card.GetBitmap(), card.GetScaledBitmap());

  // A rectangle reaching past the picture: the part outside comes out black.
  card.CropImage(90, 140, 20, 20);
  EXPECT_EQ(card.GetBitmap().GetPixel(9, 9), picture.GetPixel(109, 169));
  EXPECT_EQ(card.GetBitmap().GetPixel(10, 10), kBlack);
}

TEST(Card, ScaleAndDropOriginal) {
  const Bitmap picture = Picture(176, 260, 3);
  Card card;
  card.SetImage(picture);
  card.ScaleImage(176, 260);  // the exact size: a copy, no filtering
  EXPECT_EQ(card.GetScaledBitmap(), picture);
  card.ScaleImage(88, 130);
  EXPECT_EQ(card.GetScaledBitmap().GetWidth(), 88);
  EXPECT_EQ(card.GetBitmap(), picture);  // scaling never changes the loaded picture
  card.ScaleImage(154, 228);             // starts from the loaded picture again
  EXPECT_EQ(card.GetScaledBitmap().GetWidth(), 154);
  card.DropOriginal();
  EXPECT_EQ(card.GetBitmap().GetWidth(), 154);
  EXPECT_EQ(card.GetBitmap().GetHeight(), 228);

  Card empty;
  empty.ScaleImage(88, 130);
  EXPECT_TRUE(empty.GetScaledBitmap().IsEmpty());
}

TEST(Card, PaintToDrawsTheScaledBitmapClipped) {
  Card card;
  card.SetImage(Bitmap(4, 4, 0x445566));
  Bitmap table(6, 6, 0);
  Canvas canvas(table);
  card.PaintTo(canvas, 4, -2);
  EXPECT_EQ(table.GetPixel(4, 0), 0x445566u);
  EXPECT_EQ(table.GetPixel(5, 1), 0x445566u);
  EXPECT_EQ(table.GetPixel(5, 2), 0u);
  EXPECT_EQ(table.GetPixel(3, 0), 0u);
}

std::vector<uint8_t> Record(int32_t width, int32_t height, uint8_t value, uint8_t suit, int32_t length,
                            const std::vector<uint8_t>& data) {
  ByteWriter w;
  w.WriteU32(0xDEADBEEF);
  w.WriteI32(width);
  w.WriteI32(height);
  w.WriteU8(value);
  w.WriteU8(suit);
  w.WriteI32(length);
  w.WriteBytes(data);
  return w.Bytes();
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

TEST(Card, RecordRoundTrip) {
  Card card;
  card.SetImage(Picture(40, 30, 77));
  card.SetValue(11, Diamonds);
  ByteWriter out;
  ASSERT_TRUE(card.Save(out));
  const std::vector<uint8_t>& bytes = out.Bytes();
  ASSERT_GT(bytes.size(), 18u);
  ByteReader header(bytes);
  uint32_t reserved = 1, length = 0;
  int32_t width = 0, height = 0;
  uint8_t value = 0, suit = 0;
  header.ReadU32(reserved);
  header.ReadI32(width);
  header.ReadI32(height);
  header.ReadU8(value);
  header.ReadU8(suit);
  header.ReadU32(length);
  EXPECT_EQ(reserved, 0u);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(suit, Diamonds);
  EXPECT_EQ(length, bytes.size() - 18);

  Card loaded;
  ByteReader in(bytes);
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(loaded.GetValue(), 11);
  EXPECT_EQ(loaded.GetSuit(), Diamonds);
  EXPECT_EQ(loaded.GetBitmap().GetWidth(), 40);
  EXPECT_EQ(loaded.GetScaledBitmap(), loaded.GetBitmap());
  EXPECT_TRUE(Near(loaded.GetBitmap().GetPixel(20, 15), card.GetBitmap().GetPixel(20, 15), 24));
}

TEST(Card, RecordReading) {
  const std::vector<uint8_t> jpeg = fixtures::MakeJpeg(Picture(12, 9));
  std::vector<uint8_t> badJpeg = jpeg;
  badJpeg.resize(jpeg.size() / 2);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    int width;  // of the loaded picture; 5 means the marked card's picture stayed
  } cases[] = {
      {"stored size is ignored", Record(999, 5, 3, Spades, int32_t(jpeg.size()), jpeg), true, 12},
      {"N = 0 keeps the images", Record(12, 9, 3, Spades, 0, {}), true, 5},
      {"negative N keeps the images", Record(12, 9, 3, Spades, -5, {}), true, 5},
      {"N past the end", Record(12, 9, 3, Spades, int32_t(jpeg.size() + 1), jpeg), false, 5},
      {"N of 2^31-1", Record(12, 9, 3, Spades, INT32_MAX, jpeg), false, 5},
      {"undecodable stream", Record(12, 9, 3, Spades, int32_t(badJpeg.size()), badJpeg), false, 5},
      {"negative stored width", Record(-12, 9, 3, Spades, int32_t(jpeg.size()), jpeg), false, 5},
      {"header cut short", Cut(Record(1, 1, 3, Spades, 0, {}), 17), false, 5},
  };
  for (const auto& c : cases) {
    Card card = MarkedCard();
    ByteReader in(c.bytes);
    EXPECT_EQ(card.Load(in), c.ok) << c.what;
    EXPECT_EQ(card.GetBitmap().GetWidth(), c.width) << c.what;
    EXPECT_EQ(card.GetScaledBitmap(), card.GetBitmap()) << c.what;
    EXPECT_EQ(card.GetValue(), c.ok ? 3 : 7) << c.what;
    EXPECT_EQ(card.GetSuit(), c.ok ? Spades : Hearts) << c.what;
  }
}

TEST(Card, CardWithoutPictureWritesAnEmptyRecord) {
  Card card;
  card.SetValue(1, Diamonds);
  ByteWriter out;
  ASSERT_TRUE(card.Save(out));
  std::vector<uint8_t> expected = Record(0, 0, 1, Diamonds, 0, {});
  expected[0] = expected[1] = expected[2] = expected[3] = 0;  // the reserved word is written 0
  EXPECT_EQ(out.Bytes(), expected);
}

}  // namespace
