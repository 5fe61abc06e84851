/*
 * Tests for the corner symbols, the card thumbnails and the making of a deck file from a project's
 * pictures. One CornerSymbols set is built once and shared by every test. PictureSet writes a full
 * set of pictures into a temporary folder and points a DeckProject's back and 52 face records at
 * them. SymbolAt and ChannelDistance then compare what DeckMaker::BuildThumbnail and
 * DeckMaker::Make draw against the symbol tiles, either exactly or with a tolerance for lossy
 * formats. The Make tests also cover what is reported and what is left unwritten when records are
 * missing, pictures cannot be read or the file cannot be saved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Card.h"
#include "CardInfo.h"
#include "CornerSymbols.h"
#include "Deck.h"
#include "DeckMaker.h"
#include "DeckProject.h"
#include "PictureFiles.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kGreen = Rgb(0, 255, 0);
constexpr uint32_t kYellow = Rgb(255, 255, 0);

// A function-local static, so the 52 tiles are drawn on the first call and every later test reuses
// them.
const CornerSymbols& Symbols() {
  static const CornerSymbols symbols;
  return symbols;
}

// Compares only the low 24 bits, so the top byte plays no part. Example: Rgb(0, 255, 0) against
// Rgb(3, 250, 0) gives max(0, 5, 3) = 5.
int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return worst;
}

// Whether `symbol` lies on `bitmap` at (x, y): every pixel that is not the symbol's
// transparent colour within `tolerance` of the symbol's, every transparent one left as
// `under` (within `tolerance`).
::testing::AssertionResult SymbolAt(const Bitmap& bitmap, int x, int y, const Bitmap& symbol,
                                    uint32_t under, int tolerance) {
  const uint32_t transparent = symbol.GetPixel(0, 0);
  double total = 0;
  int count = 0;
  for (int sy = 0; sy < symbol.GetHeight(); ++sy) {
    for (int sx = 0; sx < symbol.GetWidth(); ++sx) {
      const uint32_t s = symbol.GetPixel(sx, sy);
      const uint32_t expected = (s & 0xFFFFFF) == (transparent & 0xFFFFFF) ? under : s;
      const int d = ChannelDistance(bitmap.GetPixel(x + sx, y + sy), expected);
      // With zero tolerance the first differing pixel fails the check, and its position goes into
      // the message.
      if (tolerance == 0 && d != 0) {
        return ::testing::AssertionFailure() << "pixel (" << x + sx << ", " << y + sy << ") differs";
      }
      total += d;
      ++count;
    }
  }
  // Lossy pictures: the symbol must be there on average, not in every pixel.
  if (total / count > tolerance) {
    return ::testing::AssertionFailure() << "mean difference " << total / count;
  }
  return ::testing::AssertionSuccess();
}

// Writes picture files and fills a project's back and 52 faces with them; the formats
// cycle through JPEG, GIF and BMP, and every fourth face is cropped to its red quadrant.
struct PictureSet {
  TempFolder folder;
  DeckProject project;
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 180;

  // Faces 1, 5, 9 … 49 are cropped, which makes 13 of the 52.
  static bool IsCropped(int face) { return face % 4 == 1; }

  PictureSet() {
    const Bitmap picture = MakeQuadrants(kWidth, kHeight);
    const std::string back = folder.PathOf("back.bmp");
    EXPECT_TRUE(WriteBmpFile(back, picture));
    // The back is always BMP, whatever format the faces get.
    project.GetRecord(DeckProject::kBackRecord).path = back;
    for (int face = 0; face < DeckProject::kFaceCount; ++face) {
      const std::string base = folder.PathOf("face-" + std::to_string(face));
      std::string path;
      // face % 3 picks the format, so faces 0, 3, 6 … are JPEG and are the only lossy ones.
      switch (face % 3) {
        case 0:
          path = base + ".jpg";
          EXPECT_TRUE(WriteJpegFile(path, picture));
          break;
        case 1:
          path = base + ".gif";
          EXPECT_TRUE(WriteGifFile(path, picture));
          break;
        default:
          path = base + ".bmp";
          EXPECT_TRUE(WriteBmpFile(path, picture));
      }
      CardInfo& record = project.GetRecord(DeckProject::kFirstFaceRecord + face);
      record.path = path;
      // The 60 x 88 crop lies inside the top-left 60 x 90 quarter of the 120 x 180 picture.
      if (IsCropped(face)) record.SetCrop(0, 0, 60, 88);
    }
  }
};

}  // namespace

TEST(CornerSymbols, FramedTilesWithRankAbovePipInTheSuitsColour) {
  std::set<std::vector<uint32_t>> distinct;
  for (int k = 0; k < CornerSymbols::kCount; ++k) {
    const Bitmap& s = Symbols().Get(k);
    ASSERT_EQ(s.GetWidth(), 13);
    ASSERT_EQ(s.GetHeight(), 23);
    // Within each suit k runs from ace to king, since IndexOf(1, Clubs) is 0 and IndexOf(13,
    // Spades) is 51.
    const bool red = k / 13 == Diamonds || k / 13 == Hearts;
    const uint32_t ink = red ? CornerSymbols::kRedInk : CornerSymbols::kBlackInk;
    int rankInk = 0, pipInk = 0;
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 13; ++x) {
        const uint32_t p = s.GetPixel(x, y);
        // Only the four outermost pixels are transparent; the rest of the one-pixel border is
        // frame.
        const bool corner = (x == 0 || x == 12) && (y == 0 || y == 22);
        const bool frame = x == 0 || x == 12 || y == 0 || y == 22;
        if (corner) {
          EXPECT_EQ(p, CornerSymbols::kTransparent) << k;
        } else if (frame) {
          EXPECT_EQ(p, CornerSymbols::kFrame) << k;
        } else {
          ASSERT_TRUE(p == CornerSymbols::kTile || p == ink) << k << " at " << x << "," << y;
          // Rows 1 to 10 count as the rank and rows 11 to 21 as the pip.
          if (p == ink) (y < 11 ? rankInk : pipInk)++;
        }
      }
    }
    EXPECT_GT(rankInk, 10) << k;
    EXPECT_GT(pipInk, 20) << k;
    // The raw 13 x 23 pixels go into a set, so a size of 52 proves that no two tiles are alike.
    distinct.insert(std::vector<uint32_t>(s.Data(), s.Data() + 13 * 23));
    // Make takes the enlarged symbol's top-left pixel as its transparent colour.
    const Bitmap& large = Symbols().GetLarge(k);
    EXPECT_EQ(large.GetWidth(), 26);
    EXPECT_EQ(large.GetHeight(), 46);
    EXPECT_EQ(large.GetPixel(0, 0) & 0xFFFFFF, CornerSymbols::kTransparent) << k;
  }
  EXPECT_EQ(distinct.size(), 52u);
  EXPECT_EQ(CornerSymbols::IndexOf(1, Clubs), 0);
  EXPECT_EQ(CornerSymbols::IndexOf(13, Spades), 51);
}

TEST(Thumbnails, RecordWithoutPictureIsBlankAndLosesItsCrop) {
  CardInfo record;
  record.SetCrop(1, 2, 3, 4);
  // The record is passed non-const, and without a picture BuildThumbnail drops its crop.
  const Bitmap thumbnail = DeckMaker::BuildThumbnail(record, 20, Symbols());
  EXPECT_EQ(thumbnail, Bitmap(88, 130, DeckMaker::kBlank));
  EXPECT_FALSE(record.HasCrop());
}

TEST(Thumbnails, FaceShowsItsCroppedPictureWithSymbolsAtTwoCorners) {
  TempFolder folder;
  CardInfo record;
  record.path = folder.PathOf("q.bmp");
  ASSERT_TRUE(WriteBmpFile(record.path, MakeQuadrants(200, 300)));
  record.SetCrop(100, 0, 100, 150);  // the green quadrant
  const int index = DeckProject::FaceRecord(5, Hearts);
  const Bitmap thumbnail = DeckMaker::BuildThumbnail(record, index, Symbols());
  ASSERT_EQ(thumbnail.GetWidth(), 88);
  ASSERT_EQ(thumbnail.GetHeight(), 130);
  const Bitmap& symbol = Symbols().Get(CornerSymbols::IndexOf(5, Hearts));
  // 88 - 13 = 75 puts the tile flush with the top-right corner, and 130 - 23 = 107 flush with the
  // bottom-left. (40, 60) samples the picture the tile sits on.
  EXPECT_TRUE(SymbolAt(thumbnail, 75, 0, symbol, thumbnail.GetPixel(40, 60), 0));
  EXPECT_TRUE(SymbolAt(thumbnail, 0, 107, symbol, thumbnail.GetPixel(40, 60), 0));
  EXPECT_LE(ChannelDistance(thumbnail.GetPixel(40, 60), kGreen), 1);
  // (75, 0) is the tile's transparent corner, so the cropped green shows there.
  EXPECT_LE(ChannelDistance(thumbnail.GetPixel(75, 0), kGreen), 1);  // a transparent corner
  EXPECT_TRUE(record.HasCrop());

  // The back gets no symbols; a crop that runs past the picture is cut to it.
  record.SetCrop(100, 150, 500, 500);  // the blue quadrant and beyond
  const Bitmap back = DeckMaker::BuildThumbnail(record, DeckProject::kBackRecord, Symbols());
  for (const auto& [x, y] : {std::pair{0, 0}, {80, 5}, {5, 125}, {87, 129}}) {
    EXPECT_LE(ChannelDistance(back.GetPixel(x, y), Rgb(0, 0, 255)), 1) << x << "," << y;
  }
}

TEST(Thumbnails, PictureThatCannotBeReadShowsNoPicture) {
  TempFolder folder;
  CardInfo record;
  record.path = folder.PathOf("gone.jpg");
  // Record 0 is the back: no picture and no symbol, only kBlank.
  EXPECT_EQ(DeckMaker::BuildThumbnail(record, 0, Symbols()), Bitmap(88, 130, DeckMaker::kBlank));
  const Bitmap face = DeckMaker::BuildThumbnail(record, 5, Symbols());
  // Record 5 carries symbol 0, the ace of clubs, so it is the first face record.
  EXPECT_TRUE(SymbolAt(face, 75, 0, Symbols().Get(0), DeckMaker::kBlank, 0));
  EXPECT_EQ(face.GetPixel(40, 60), DeckMaker::kBlank);
}

TEST(Make, MissingBackOrFaceWritesNothing) {
  PictureSet set;
  std::vector<std::string> messages;
  const auto progress = [&messages](const std::string& m) { messages.push_back(m); };
  set.project.GetRecord(DeckProject::kBackRecord).Clear();
  set.project.GetRecord(DeckProject::FaceRecord(7, Diamonds)).Clear();
  Deck deck;
  const std::string out = set.folder.PathOf("out.deck");
  const DeckMaker::Result result = DeckMaker::Make(set.project, deck, Symbols(), out, progress);
  EXPECT_EQ(result.status, DeckMaker::Result::Status::MissingPictures);
  // Both gaps are listed in record order, with the back (record 0) ahead of the face.
  EXPECT_EQ(result.missing, (std::vector<int>{0, DeckProject::FaceRecord(7, Diamonds)}));
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(messages.empty());
  // Make returns before it fills the deck, so the deck's back is still empty.
  EXPECT_TRUE(deck.GetBack().GetScaledBitmap().IsEmpty());
}

TEST(Make, MixedPicturesMakeADeckThatLoadsBackAsTheGameLoadsIt) {
  PictureSet set;
  // One placeholder from a GIF, the others without a picture.
  const std::string placeholder = set.folder.PathOf("empty pile.gif");
  // The placeholder picture is 30 x 40; the reloaded deck shows it at 176 x 260.
  ASSERT_TRUE(WriteGifFile(placeholder, Bitmap(30, 40, Rgb(0, 0, 255))));
  set.project.GetRecord(DeckProject::kFirstPlaceholderRecord + 2).path = placeholder;

  std::vector<std::string> messages;
  Deck deck;
  const std::string out = set.folder.PathOf("made.deck");
  const DeckMaker::Result result = DeckMaker::Make(
      set.project, deck, Symbols(), out, [&messages](const std::string& m) { messages.push_back(m); });
  ASSERT_EQ(result.status, DeckMaker::Result::Status::Done);
  EXPECT_TRUE(result.unreadable.empty());
  EXPECT_EQ(messages, (std::vector<std::string>{"Generating the cards...", "Creating the deck file...", "Done."}));

  // In memory, exactly: the enlarged symbol at the top-right and bottom-left corners.
  for (int face = 0; face < 52; ++face) {
    const Bitmap& card = deck.GetCard(face)->GetScaledBitmap();
    ASSERT_EQ(card.GetWidth(), 176);
    ASSERT_EQ(card.GetHeight(), 260);
    const Bitmap& symbol = Symbols().GetLarge(face);
    // Where the symbol's corner is transparent, cropped faces show red and the others show their
    // green top-right quarter. (60, 60) and (160, 80) sample those.
    const uint32_t under = PictureSet::IsCropped(face) ? card.GetPixel(60, 60) : card.GetPixel(160, 80);
    // 176 - 26 = 150 puts the enlarged tile at the top-right. Only the JPEG faces get a tolerance,
    // since BMP and GIF reach memory unchanged.
    EXPECT_TRUE(SymbolAt(card, 150, 0, symbol, under, face % 3 == 0 ? 40 : 0)) << face;
  }

  Deck loaded;
  ASSERT_TRUE(loaded.Load(out));
  EXPECT_EQ(loaded.GetWidth(), 176);
  EXPECT_EQ(loaded.GetHeight(), 260);
  for (int face = 0; face < 52; ++face) {
    Card& card = *loaded.GetCard(face);
    EXPECT_EQ(card.GetValue(), 1 + face % 13) << face;
    EXPECT_EQ(card.GetSuit(), CardSuit(face / 13)) << face;
    const Bitmap& bitmap = card.GetScaledBitmap();
    ASSERT_EQ(bitmap.GetWidth(), 176) << face;
    ASSERT_EQ(bitmap.GetHeight(), 260) << face;
    // Cropped faces are all red; the others show their yellow bottom-left quadrant.
    const uint32_t body = PictureSet::IsCropped(face) ? kRed : kYellow;
    // (60, 200) lies in the lower-left part of the card, away from both symbols.
    EXPECT_LE(ChannelDistance(bitmap.GetPixel(60, 200), body), 24) << face;
    const Bitmap& symbol = Symbols().GetLarge(face);
    const uint32_t under = PictureSet::IsCropped(face) ? kRed : kGreen;
    // JPEG at the encoder's default quality blurs the symbols' sharp edges a little.
    EXPECT_TRUE(SymbolAt(bitmap, 150, 0, symbol, under, 24)) << face;
    // 260 - 46 = 214 puts the second tile flush with the bottom-left corner.
    EXPECT_TRUE(SymbolAt(bitmap, 0, 214, symbol, body, 24)) << face;
  }
  EXPECT_EQ(loaded.GetBack().GetScaledBitmap().GetWidth(), 176);
  // (170, 5) lies where a face's top-right symbol would be, so plain green shows that the back was
  // left bare.
  EXPECT_LE(ChannelDistance(loaded.GetBack().GetScaledBitmap().GetPixel(170, 5), kGreen), 24)
      << "the back carries no symbol";
  // Placeholders without a picture stay empty after the round trip.
  EXPECT_TRUE(loaded.GetPlaceholder(0)->GetScaledBitmap().IsEmpty());
  EXPECT_EQ(loaded.GetPlaceholder(2)->GetScaledBitmap().GetWidth(), 176);
  EXPECT_LE(ChannelDistance(loaded.GetPlaceholder(2)->GetScaledBitmap().GetPixel(170, 5), Rgb(0, 0, 255)), 24);
}

TEST(Make, UnreadablePicturesAreReportedAndTheDeckIsStillWritten) {
  PictureSet set;
  const int gone = DeckProject::FaceRecord(3, Clubs);
  const int icon = DeckProject::FaceRecord(9, Spades);
  // gone.jpg is never written, so the file is missing.
  set.project.GetRecord(gone).path = set.folder.PathOf("gone.jpg");
  const std::string iconPath = set.folder.PathOf("picture.ico");
  // A file with a picture's name but text inside, so reading it fails.
  std::ofstream(iconPath) << "not read";
  set.project.GetRecord(icon).path = iconPath;
  Deck deck;
  const std::string out = set.folder.PathOf("made.deck");
  const DeckMaker::Result result = DeckMaker::Make(set.project, deck, Symbols(), out);
  EXPECT_EQ(result.status, DeckMaker::Result::Status::Done);
  // Listed in record order: the three of clubs comes before the nine of spades.
  EXPECT_EQ(result.unreadable, (std::vector<int>{gone, icon}));
  Deck loaded;
  ASSERT_TRUE(loaded.Load(out));
  Card& card = *loaded.GetCard(gone - DeckProject::kFirstFaceRecord);
  EXPECT_EQ(card.GetValue(), 3);
  EXPECT_TRUE(card.GetScaledBitmap().IsEmpty());  // nothing filled it before
  // The face after the unreadable one is still made at full size.
  EXPECT_EQ(loaded.GetCard(gone - DeckProject::kFirstFaceRecord + 1)->GetScaledBitmap().GetWidth(), 176);
}

TEST(Make, FailedWriteIsReportedWithoutDone) {
  PictureSet set;
  std::vector<std::string> messages;
  Deck deck;
  const DeckMaker::Result result =
      DeckMaker::Make(set.project, deck, Symbols(), set.folder.PathOf("no such folder/made.deck"),
                      [&messages](const std::string& m) { messages.push_back(m); });
  EXPECT_EQ(result.status, DeckMaker::Result::Status::SaveFailed);
  // The messages stop before "Done." when the save fails.
  EXPECT_EQ(messages, (std::vector<std::string>{"Generating the cards...", "Creating the deck file..."}));
}
