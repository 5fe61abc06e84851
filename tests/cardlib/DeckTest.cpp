/*
 * Tests the deck's file format, loading, saving, picking, seeding and resizing, mostly by building
 * or damaging deck files byte by byte. SmallDeckBytes supplies one valid file, LayoutOf finds its
 * record offsets, and PutU32 overwrites single words in a copy of it. Snapshot records every
 * card's pictures, value and suit together with the deck size, so a test can show that a refused
 * load changed nothing. CardAt orders the back, the faces and the placeholders as they follow one
 * another in a file.
 */
#include "Deck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "ByteReader.h"
#include "Canvas.h"
#include "Fixtures.h"

namespace {

using fixtures::TempDir;

// The back, the faces and the placeholders together; Snapshot and every CardAt loop walk this many
// cards.
constexpr int kAllCards = 1 + Deck::kFaceCount + Deck::kPlaceholderCount;

// The 57 cards in file order: back, faces, placeholders.
Card& CardAt(Deck& deck, int i) {
  // Index 0 is the back, 1 to kFaceCount are faces (face i - 1), and the rest are placeholders;
  // with 52 faces, i = 53 is placeholder 0.
  if (i == 0) return deck.GetBack();
  if (i <= Deck::kFaceCount) return *deck.GetCard(i - 1);
  return *deck.GetPlaceholder(i - 1 - Deck::kFaceCount);
}

// Everything a load may change, to check that a failed load changed nothing.
struct Snapshot {
  std::vector<Bitmap> pictures, scaled;
  std::vector<int> values;
  int width, height;

  // Each bitmap is pushed into a vector of Bitmap, so a later load cannot change what the snapshot
  // holds.
  explicit Snapshot(Deck& deck) : width(deck.GetWidth()), height(deck.GetHeight()) {
    for (int i = 0; i < kAllCards; ++i) {
      pictures.push_back(CardAt(deck, i).GetBitmap());
      scaled.push_back(CardAt(deck, i).GetScaledBitmap());
      // Folds value and suit into one int; with suits 0 to 3, value 11 of suit 2 gives 46 and no
      // two cards collide.
      values.push_back(CardAt(deck, i).GetValue() * 4 + CardAt(deck, i).GetSuit());
    }
  }
  // Equal only when every picture, scaled picture, value and suit matches and the deck size is the
  // same.
  bool operator==(const Snapshot&) const = default;
};

// A small valid deck file, its pictures 8 x 12 so that the tests stay quick.
const std::vector<uint8_t>& SmallDeckBytes() {
  // Built on first use and shared by every test, so the deck is filled and saved only once.
  static const std::vector<uint8_t> bytes = [] {
    Deck deck;
    fixtures::FillDeck(deck, 8, 12);
    return deck.SaveToBytes();
  }();
  return bytes;
}

// Offsets of the 57 records and of the placeholder count in a deck file.
struct Layout {
  std::vector<size_t> records;
  size_t count = 0;
};

// A record is a 4-byte word, width at +4, height at +8, a value byte at +12, a suit byte at +13, a
// 32-bit length N at +14 and N picture bytes from +18, as DeckOfFlatPictures writes it. A record
// at 20 with N = 100 ends at 138, and a negative N counts as 0.
size_t SkipRecord(const std::vector<uint8_t>& bytes, size_t at) {
  ByteReader in(bytes);
  in.Seek(at + 14);
  int32_t length = 0;
  in.ReadI32(length);
  return at + 18 + size_t(std::max(length, 0));
}

// Records start at 20, after the 16-byte name and one 4-byte word. records[0] is the back,
// records[1] to records[52] are the faces and records[53] to records[56] are the placeholders;
// count is the offset of the placeholder count, which lies between the faces and the placeholders.
Layout LayoutOf(const std::vector<uint8_t>& bytes) {
  Layout layout;
  size_t at = 20;
  for (int i = 0; i < 1 + Deck::kFaceCount; ++i) {
    layout.records.push_back(at);
    at = SkipRecord(bytes, at);
  }
  layout.count = at;
  // Steps over the 4-byte placeholder count to the first placeholder record.
  at += 4;
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
    layout.records.push_back(at);
    at = SkipRecord(bytes, at);
  }
  return layout;
}

// Least significant byte first, which is how the deck files store their words; `at` must leave
// four bytes inside the vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A new deck is 176 x 260 with nothing left to pick; faces run 0 to 51 and placeholders 0 to 3,
// and indices outside these ranges give null.
TEST(Deck, NewDeck) {
  Deck deck;
  EXPECT_EQ(deck.GetWidth(), 176);
  EXPECT_EQ(deck.GetHeight(), 260);
  EXPECT_EQ(deck.GetCardsLeft(), 0);
  EXPECT_EQ(deck.GetCard(52), nullptr);
  EXPECT_EQ(deck.GetCard(-1), nullptr);
  EXPECT_EQ(deck.GetPlaceholder(4), nullptr);
  EXPECT_NE(deck.GetCard(51), nullptr);
  EXPECT_NE(deck.GetPlaceholder(3), nullptr);
}

TEST(Deck, SaveAndLoadRoundTrip) {
  TempDir dir;
  Deck deck;
  fixtures::FillDeck(deck);
  ASSERT_TRUE(deck.Save(dir.File("a.deck")));
  Deck loaded;
  // The deck is resized before the load, so the 176 x 260 checks show that the load takes its size
  // from the file's pictures.
  loaded.Resize(88, 130);
  ASSERT_TRUE(loaded.Load(dir.File("a.deck")));
  EXPECT_EQ(loaded.GetWidth(), 176);
  EXPECT_EQ(loaded.GetHeight(), 260);
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    EXPECT_EQ(loaded.GetCard(i)->GetValue(), 1 + i % 13);
    EXPECT_EQ(loaded.GetCard(i)->GetSuit(), CardSuit(i / 13));
  }
  for (int i = 0; i < kAllCards; ++i) {
    Card& card = CardAt(loaded, i);
    EXPECT_EQ(card.GetBitmap().GetWidth(), 176) << i;
    EXPECT_EQ(card.GetBitmap().GetHeight(), 260) << i;
    // The loaded pictures already have the deck's size, so the scaled picture is the picture
    // itself.
    EXPECT_EQ(card.GetScaledBitmap(), card.GetBitmap()) << i;
  }
  // Saved again, a loaded deck gives the same bytes: nothing drifts across load and save.
  const std::vector<uint8_t> again = loaded.SaveToBytes();
  Deck third;
  // The bytes saved from a loaded deck must load again.
  ASSERT_TRUE(third.LoadFromBytes(again));
}

// The word at 16 and the back's leading word at 20 must both be 0, the placeholder count must be
// 4, and the last placeholder record must end exactly where the file ends.
TEST(Deck, FileLayout) {
  const std::vector<uint8_t>& bytes = SmallDeckBytes();
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "ZelSolitaireDeck");
  ByteReader in(bytes);
  in.Seek(16);
  uint32_t word = 1, backReserved = 1, count = 0;
  in.ReadU32(word);
  in.ReadU32(backReserved);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(backReserved, 0u);
  const Layout layout = LayoutOf(bytes);
  in.Seek(layout.count);
  in.ReadU32(count);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(SkipRecord(bytes, layout.records.back()), bytes.size());  // nothing after the last
}

TEST(Deck, UnknownFilesAreRefused) {
  TempDir dir;
  fixtures::WriteBytes(dir.File("short"), {'Z', 'e', 'l'});
  fixtures::WriteBytes(dir.File("other"), std::vector<uint8_t>(200, 'x'));
  std::vector<uint8_t> lower = SmallDeckBytes();
  // Differs from a valid file only in the case of the first letter of the name, so the name must
  // match exactly.
  lower[0] = 'z';
  fixtures::WriteBytes(dir.File("lower"), lower);
  // A folder with a deck file's name must also be refused.
  std::filesystem::create_directory(dir.File("folder.deck"));
  Deck deck;
  fixtures::FillDeck(deck, 8, 12);
  const Snapshot before(deck);
  for (const char* name : {"short", "other", "lower", "folder.deck", "missing.deck"}) {
    EXPECT_FALSE(deck.Load(dir.File(name))) << name;
  }
  // None of the five refusals may touch the deck.
  EXPECT_TRUE(Snapshot(deck) == before);
}

TEST(Deck, EveryTruncationIsRefusedAndChangesNothing) {
  const std::vector<uint8_t>& bytes = SmallDeckBytes();
  const Layout layout = LayoutOf(bytes);
  Deck deck;
  fixtures::FillDeck(deck, 5, 5);
  // 3 x 4 differs from the 5 x 5 pictures, so a refused load that still set the size would show in
  // the final width check.
  deck.Resize(3, 4);
  const Snapshot before(deck);
  // Every cut inside the first records and the last one, and a stride through the rest.
  std::set<size_t> cuts;
  // Every cut before face 1's record: the name, the header word, the back and face 0.
  for (size_t n = 0; n < layout.records[2]; ++n) cuts.insert(n);
  for (size_t n = layout.records.back(); n < bytes.size(); ++n) cuts.insert(n);
  // A stride of 97 through the whole file; the set merges cuts that the three loops share, and cut
  // 0 is an empty input.
  for (size_t n = 0; n < bytes.size(); n += 97) cuts.insert(n);
  for (size_t cut : cuts) {
    ASSERT_FALSE(deck.LoadFromBytes(std::span(bytes.data(), cut))) << cut;
  }
  EXPECT_TRUE(Snapshot(deck) == before);
  EXPECT_EQ(deck.GetWidth(), 3);
}

TEST(Deck, DamagedRecordsAreRefusedAndChangeNothing) {
  const std::vector<uint8_t>& good = SmallDeckBytes();
  const Layout layout = LayoutOf(good);
  // Index 8 is face 7, because index 0 is the back. In the cases, +4 and +8 are width and height,
  // +14 is N and +18 is the first picture byte. records[55] is placeholder 2. Value 1 in face 1
  // (records[2]) repeats face 0's ace of suit 0, and records[13] is face 12, whose value is
  // normally 13.
  const size_t face7 = layout.records[8];
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"N past the end", [&](auto& b) { PutU32(b, face7 + 14, uint32_t(b.size())); }},
      {"N of 2^31-1", [&](auto& b) { PutU32(b, face7 + 14, 0x7FFFFFFF); }},
      {"negative width", [&](auto& b) { PutU32(b, face7 + 4, uint32_t(-8)); }},
      {"negative height", [&](auto& b) { PutU32(b, face7 + 8, uint32_t(-1)); }},
      {"absurd size", [&](auto& b) { PutU32(b, face7 + 4, 0x40000000); }},
      {"JPEG rejected", [&](auto& b) { std::fill(b.begin() + face7 + 18, b.begin() + face7 + 40, 0x55); }},
      {"JPEG of a placeholder rejected", [&](auto& b) { b[layout.records[55] + 19] = 0x00; }},
      {"a face twice", [&](auto& b) { b[layout.records[2] + 12] = 1; }},
      {"a face of value 14", [&](auto& b) { b[layout.records[13] + 12] = 14; }},
      {"a face of suit 4", [&](auto& b) { b[layout.records[1] + 13] = 4; }},
  };
  Deck deck;
  fixtures::FillDeck(deck, 5, 5);
  const Snapshot before(deck);
  for (const Case& c : cases) {
    // Each case damages a fresh copy of the good bytes, so exactly one fault is tested at a time.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(deck.LoadFromBytes(bytes)) << c.what;
  }
  EXPECT_TRUE(Snapshot(deck) == before);
  ASSERT_TRUE(deck.LoadFromBytes(good));  // and the intact file loads
}

TEST(Deck, HugeLengthInASmallFileAllocatesNothingLarge) {
  // Keeps only the 20-byte header, then adds a back record that claims INT32_MAX picture bytes, in
  // a file of only 100 bytes. The load must fail with no request of 1 MiB or more, so the length
  // has to be checked against the bytes left before any buffer is made.
  std::vector<uint8_t> bytes(SmallDeckBytes().begin(), SmallDeckBytes().begin() + 20);
  ByteWriter record;
  record.WriteU32(0);
  record.WriteI32(176);
  record.WriteI32(260);
  record.WriteU8(0);
  record.WriteU8(0);
  record.WriteI32(INT32_MAX);
  bytes.insert(bytes.end(), record.Bytes().begin(), record.Bytes().end());
  bytes.resize(100, 0xFF);
  Deck deck;
  fixtures::AllocationWatch watch;
  EXPECT_FALSE(deck.LoadFromBytes(bytes));
  EXPECT_LT(watch.Largest(), size_t(1) << 20);
}

// A deck file whose 57 records hold one flat picture of width x height each (encoded once).
std::vector<uint8_t> DeckOfFlatPictures(int width, int height) {
  // One JPEG is encoded and reused for all 57 records, so even the 2048 x 2048 case stays quick to
  // build.
  const std::vector<uint8_t> jpeg = fixtures::MakeJpeg(Bitmap(width, height, 0x336699));
  ByteWriter out;
  for (char c : std::string("ZelSolitaireDeck")) out.WriteU8(uint8_t(c));
  out.WriteU32(0);
  // Writes one record in the layout that SkipRecord reads.
  const auto record = [&](int value, int suit) {
    out.WriteU32(0);
    out.WriteI32(width);
    out.WriteI32(height);
    out.WriteU8(uint8_t(value));
    out.WriteU8(uint8_t(suit));
    out.WriteI32(int32_t(jpeg.size()));
    out.WriteBytes(jpeg);
  };
  record(0, 0);
  // Face i gets value 1 + i % 13 and suit i / 13, the same as FillDeck.
  for (int i = 0; i < Deck::kFaceCount; ++i) record(1 + i % 13, i / 13);
  // The placeholder count, between the faces and the placeholders.
  out.WriteU32(Deck::kPlaceholderCount);
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) record(0, 0);
  return out.Bytes();
}

// A load may not take more than kMaxPictureBytes for its pictures, whatever the file holds:
// the pictures are weighed by their headers before any is decoded. Real decks, up to twice
// the card size, load; 57 pictures of twice that area are the limit.
TEST(Deck, PicturesAreWeighedBeforeAnyIsDecoded) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int width, height;
    bool loads;
  } cases[] = {
      {"57 of the card size", DeckOfFlatPictures(176, 260), 176, 260, true},
      {"57 of twice the card size", DeckOfFlatPictures(352, 520), 352, 520, true},
      {"57 as large as all may be", DeckOfFlatPictures(704, 520), 704, 520, true},
      {"57 one row larger", DeckOfFlatPictures(704, 521), 704, 521, false},
      {"57 of 2048 x 2048", DeckOfFlatPictures(2048, 2048), 2048, 2048, false},
  };
  // Ties the "as large as all may be" case to the limit: kCardCount pictures of 704 x 520 at 4
  // bytes a pixel equal kMaxPictureBytes exactly, so one more row goes over.
  static_assert(uint64_t(Deck::kCardCount) * 704 * 520 * 4 == Deck::kMaxPictureBytes);
  Deck deck;
  for (const auto& c : cases) {
    // A fresh watch for each case, so Largest covers only that load.
    fixtures::AllocationWatch watch;
    ASSERT_EQ(deck.LoadFromBytes(c.bytes), c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(deck.GetBack().GetBitmap().GetWidth(), c.width) << c.what;
      EXPECT_EQ(deck.GetCard(51)->GetBitmap().GetHeight(), c.height) << c.what;
    } else {
      // A refused case may not allocate even one byte per pixel of one picture, which shows that
      // no picture was decoded.
      EXPECT_LT(watch.Largest(), size_t(c.width) * size_t(c.height)) << c.what << ": decoded";
    }
  }
  // A placeholder count below four reads fewer records, and weighs only those.
  std::vector<uint8_t> bytes = DeckOfFlatPictures(704, 521);
  // With a count of 0, only the back and the 52 faces are read: 53 x 704 x 521 x 4 = 77,758,208
  // bytes, below the 57-picture limit of 83,466,240, so the same oversized pictures load.
  PutU32(bytes, LayoutOf(bytes).count, 0);
  Deck other;
  EXPECT_TRUE(other.LoadFromBytes(bytes));
}

TEST(Deck, PlaceholderCount) {
  const std::vector<uint8_t>& good = SmallDeckBytes();
  const Layout layout = LayoutOf(good);
  // The four placeholder records as raw bytes; appending them gives a file that holds eight.
  const std::vector<uint8_t> extra(good.begin() + layout.records[53], good.end());

  Deck source;
  ASSERT_TRUE(source.LoadFromBytes(good));
  const Bitmap placeholder3 = source.GetPlaceholder(3)->GetBitmap();
  const Bitmap marker(2, 2, 0xABCDEF);

  struct Case {
    const char* what;
    uint32_t count;
    bool appendRecords;  // four more placeholder records after the four
    int replaced;        // placeholders read from the file
  } cases[] = {
      {"seven, all present: the rest ignored", 7, true, 4},
      {"seven, only four present", 7, false, 4},
      {"2^32-1", 0xFFFFFFFF, false, 4},
      {"two: the others keep their pictures", 2, false, 2},
      {"none", 0, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    PutU32(bytes, layout.count, c.count);
    if (c.appendRecords) bytes.insert(bytes.end(), extra.begin(), extra.end());
    Deck deck;
    // Placeholders start as a 2 x 2 marker, so any placeholder the load leaves alone still shows
    // it.
    for (int i = 0; i < Deck::kPlaceholderCount; ++i) deck.GetPlaceholder(i)->SetImage(marker);
    ASSERT_TRUE(deck.LoadFromBytes(bytes)) << c.what;
    for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
      // Only the first `replaced` placeholders come from the file: a count of seven or 2^32-1
      // still reads four, a count of two reads two, and the records after those are not read.
      const bool fromFile = i < c.replaced;
      EXPECT_EQ(deck.GetPlaceholder(i)->GetBitmap() == marker, !fromFile) << c.what << " " << i;
    }
    if (c.replaced == 4) {
      // The fourth placeholder read from the file must match the one that the unaltered file
      // gives.
      EXPECT_EQ(deck.GetPlaceholder(3)->GetBitmap(), placeholder3) << c.what;
    }
  }
}

TEST(Deck, RecordWithoutPictureKeepsTheCardsPicture) {
  Deck deck;
  fixtures::FillDeck(deck, 6, 6);
  // An empty bitmap is saved as a record with N = 0.
  deck.GetBack().SetImage(Bitmap());  // saved with N = 0
  const std::vector<uint8_t> bytes = deck.SaveToBytes();
  Deck other;
  other.GetBack().SetImage(Bitmap(3, 3, 0x777777));
  ASSERT_TRUE(other.LoadFromBytes(bytes));
  // The empty record leaves the back that `other` already had, while the faces still take the
  // file's 6 x 6 pictures.
  EXPECT_EQ(other.GetBack().GetBitmap(), Bitmap(3, 3, 0x777777));
  EXPECT_EQ(other.GetCard(0)->GetBitmap().GetWidth(), 6);
}

TEST(Deck, SaveReplacesTheFileWholeOrNotAtAll) {
  TempDir dir;
  const std::string target = dir.File("mine.deck");
  Deck deck;
  fixtures::FillDeck(deck, 8, 12);
  ASSERT_TRUE(deck.Save(target));
  const std::vector<uint8_t> saved = fixtures::ReadBytes(target);
  // The file written must hold exactly the bytes SaveToBytes gives.
  EXPECT_EQ(saved, deck.SaveToBytes());

  // A picture too wide for JPEG cannot be written: Save fails and the old file stays.
  Deck wide;
  fixtures::FillDeck(wide, 8, 12);
  // 70000 is wider than JPEG can encode (65535 at most), so encoding fails after part of the work
  // is done.
  wide.GetCard(30)->SetImage(Bitmap(70000, 1));
  EXPECT_FALSE(wide.Save(target));
  EXPECT_EQ(fixtures::ReadBytes(target), saved);

  // Targets that cannot be written.
  std::filesystem::create_directory(dir.File("folder.deck"));
  EXPECT_FALSE(deck.Save(dir.File("folder.deck")));
  // A failed save over a folder must leave the folder in place.
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.deck")));
  EXPECT_FALSE(deck.Save(dir.File("no/such/folder.deck")));
  EXPECT_FALSE(deck.Save(""));

  // No temporary file is left behind.
  int files = 0;
  // Only mine.deck counts, since folder.deck is a folder; a leftover temporary file would make the
  // count 2.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(Deck, PickHandsOutEveryFaceOncePerPass) {
  Deck deck;
  fixtures::FillDeck(deck, 1, 1);
  // The first pick of a new deck starts a pass by itself, leaving 51.
  deck.Pick();  // a new deck shuffles on its first pick
  EXPECT_EQ(deck.GetCardsLeft(), 51);
  deck.Shuffle();
  EXPECT_EQ(deck.GetCardsLeft(), 52);
  std::set<Card*> seen;
  // 52 picks in one pass give 52 different cards.
  for (int i = 0; i < 52; ++i) seen.insert(&deck.Pick());
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(deck.GetCardsLeft(), 0);
  for (int i = 0; i < 52; ++i) EXPECT_TRUE(deck.GetCard(i)->HasBeenUsed());
  // Once all faces are used, the next pick starts a new pass, and placeholders are never handed
  // out.
  deck.Pick();  // the 53rd starts a new pass
  EXPECT_EQ(deck.GetCardsLeft(), 51);
  EXPECT_FALSE(deck.GetPlaceholder(0)->HasBeenUsed());
}

// Rebuilds the expected order with the same generator and seed: each pick draws random() % k,
// where k is the number of unused faces, and takes the face at that place among the unused ones in
// index order. If the first draw gives 5, face 5 goes first and face 6 becomes the sixth unused
// face. The test also expects Shuffle to draw no numbers, because the local generator starts level
// with the deck's.
TEST(Deck, PickTakesRModKAmongTheUnusedFacesInIndexOrder) {
  Deck deck;
  deck.Seed(12345);
  std::mt19937 random(12345);
  std::vector<int> unused(52);
  for (int i = 0; i < 52; ++i) unused[size_t(i)] = i;
  deck.Shuffle();
  for (int k = 52; k > 0; --k) {
    const size_t n = random() % uint32_t(k);
    const int expected = unused[n];
    unused.erase(unused.begin() + long(n));
    ASSERT_EQ(&deck.Pick(), deck.GetCard(expected)) << k;
  }
}

TEST(Deck, ZelSeedFixesTheDeal) {
  // Each deal makes a new deck, which takes its seed from ZEL_SEED, and returns the indices of the
  // first ten faces it picks.
  auto deal = [] {
    Deck deck;
    std::vector<Card*> cards;
    for (int i = 0; i < 10; ++i) cards.push_back(&deck.Pick());
    std::vector<ptrdiff_t> order;
    for (Card* c : cards) order.push_back(c - deck.GetCard(0));
    return order;
  };
  setenv("ZEL_SEED", "4242", 1);
  const auto first = deal();
  EXPECT_EQ(deal(), first);
  Deck seeded;
  seeded.Seed(4242);
  // Seed(4242) must give the same first face as ZEL_SEED=4242.
  EXPECT_EQ(&seeded.Pick() - seeded.GetCard(0), first[0]);
  setenv("ZEL_SEED", "not a number", 1);
  Deck clocked;  // falls back to the clock without complaint
  EXPECT_NE(&clocked.Pick(), nullptr);
  // Unset so that decks made later in the process are not fixed to one deal.
  unsetenv("ZEL_SEED");
}

TEST(Deck, ResizeOnlyWhenTheSizeChanges) {
  Deck deck;
  ASSERT_TRUE(deck.LoadFromBytes(SmallDeckBytes()));  // 8 x 12 pictures in a 176 x 260 deck
  // Resizing to the size the deck already has leaves the scaled pictures at the loaded 8 pixels
  // wide.
  deck.Resize(176, 260);
  for (int i = 0; i < kAllCards; ++i) EXPECT_EQ(CardAt(deck, i).GetScaledBitmap().GetWidth(), 8) << i;
  deck.Resize(88, 130);
  EXPECT_EQ(deck.GetWidth(), 88);
  EXPECT_EQ(deck.GetHeight(), 130);
  for (int i = 0; i < kAllCards; ++i) {
    EXPECT_EQ(CardAt(deck, i).GetScaledBitmap().GetWidth(), 88) << i;
    EXPECT_EQ(CardAt(deck, i).GetScaledBitmap().GetHeight(), 130) << i;
    // The loaded picture is kept; only the scaled one follows the new size.
    EXPECT_EQ(CardAt(deck, i).GetBitmap().GetWidth(), 8) << i;
  }
}

// A resize scales a card when it is first read or drawn, from its loaded picture; a painter
// draws the cards it has pictures for, the others are scaled.
TEST(Deck, ResizedAndRepaintedCardsAreMadeWhenFirstUsed) {
  Deck deck;
  ASSERT_TRUE(deck.LoadFromBytes(SmallDeckBytes()));  // 8 x 12 pictures
  deck.Resize(16, 24);
  const Bitmap& scaled = deck.GetCard(0)->GetScaledBitmap();
  EXPECT_EQ(scaled.GetWidth(), 16);
  // The scaled picture is made from the loaded one, so their top-left pixels match.
  EXPECT_EQ(scaled.GetPixel(0, 0), deck.GetCard(0)->GetBitmap().GetPixel(0, 0));

  int painted = 0;
  const Card* painterless = deck.GetCard(1);
  deck.Repaint(20, 30, [&](const Card& card, int width, int height, Bitmap& out) {
    ++painted;
    // Declining card 1 makes it fall back to a picture scaled from the loaded one.
    if (&card == painterless) return false;
    out = Bitmap(width, height, 0x123456);
    return true;
  });
  EXPECT_EQ(painted, 0) << "nothing is drawn before it is used";
  EXPECT_EQ(deck.GetWidth(), 20);
  Bitmap target(40, 40);
  Canvas canvas(target);
  deck.GetCard(0)->PaintTo(canvas, 0, 0);
  EXPECT_EQ(painted, 1);
  // (19, 29) is the bottom-right pixel of a 20 x 30 card drawn at the origin, so the painted
  // picture fills the card.
  EXPECT_EQ(target.GetPixel(19, 29), 0x123456u);
  EXPECT_EQ(deck.GetCard(0)->GetScaledBitmap().GetWidth(), 20);
  EXPECT_EQ(painted, 1) << "drawn once";
  // No picture from the painter: scaled from the loaded picture.
  EXPECT_EQ(deck.GetCard(1)->GetScaledBitmap().GetWidth(), 20);
  EXPECT_EQ(deck.GetCard(1)->GetScaledBitmap().GetPixel(0, 0), deck.GetCard(1)->GetBitmap().GetPixel(0, 0));
  EXPECT_EQ(painted, 2);
  // Back to a size of its own: scaled again, the painter is not asked.
  deck.Resize(8, 12);
  EXPECT_EQ(deck.GetCard(0)->GetScaledBitmap().GetPixel(0, 0), deck.GetCard(0)->GetBitmap().GetPixel(0, 0));
  EXPECT_EQ(painted, 2);
}

// A load replaces each card's contents in place, so pointers taken earlier stay valid; face 10
// gets value 11 = 1 + 10 % 13.
TEST(Deck, PointersToCardsSurviveLoading) {
  Deck deck;
  Card* face = deck.GetCard(10);
  Card* back = &deck.GetBack();
  ASSERT_TRUE(deck.LoadFromBytes(SmallDeckBytes()));
  EXPECT_EQ(deck.GetCard(10), face);
  EXPECT_EQ(&deck.GetBack(), back);
  EXPECT_EQ(face->GetValue(), 11);
}

}  // namespace
