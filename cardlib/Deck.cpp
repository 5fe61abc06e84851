#include "Deck.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "ByteReader.h"
#include "JpegCodec.h"

namespace {

constexpr char kZelMagic[] = "ZelSolitaireDeck";
constexpr size_t kZelMagicLength = 16;
constexpr char kRekoMagic[] = "PCREKO";
constexpr size_t kRekoMagicLength = 6;
constexpr uint32_t kPlaceholdersWritten = 4;
constexpr int kRanks = 13;
constexpr int kSuits = 4;
constexpr uint64_t kBytesPerPixel = 4;

bool StartsWith(ByteReader& in, const char* magic, size_t length) {
  if (!in.Seek(0)) return false;
  const std::span<const uint8_t> head = in.Take(length);
  return head.size() == length && std::memcmp(head.data(), magic, length) == 0;
}

uint32_t InitialSeed() {
  if (const char* text = std::getenv("ZEL_SEED")) {
    const char* end = text + std::strlen(text);
    long long value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc() && stop == end && stop != text) return uint32_t(value);
  }
  return uint32_t(std::time(nullptr));
}

// The 52 faces must be the 52 different cards: games deal by value and suit and would
// misbehave (or, dealing by rejection, never finish) with a face twice or a suit missing.
bool AreFacesComplete(std::span<const Card::Record> faces) {
  bool seen[kSuits][kRanks + 1] = {};
  for (const Card::Record& face : faces) {
    const int value = face.value;
    const int suit = face.suit;
    if (value < 1 || value > kRanks || suit >= kSuits || seen[suit][value]) return false;
    seen[suit][value] = true;
  }
  return true;
}

// The memory the records' pictures take once decoded, as their JPEG headers say; false when
// a header cannot be read (the picture would not decode either).
bool DecodedBytes(std::span<const Card::Record> records, uint64_t& bytes) {
  bytes = 0;
  for (const Card::Record& record : records) {
    if (record.picture.empty()) continue;
    int width = 0, height = 0;
    if (!JpegCodec::ReadSize(record.picture, width, height)) return false;
    bytes += uint64_t(width) * uint64_t(height) * kBytesPerPixel;
  }
  return true;
}

}  // namespace

Deck::Deck() { random_.seed(InitialSeed()); }

bool Deck::Load(const std::string& fileName) {
  try {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes, kMaxFileBytes)) return false;
    return LoadFromBytes(bytes);
  } catch (const std::bad_alloc&) {
    return false;  // the deck is replaced only after everything was read, so it is intact
  }
}

bool Deck::LoadFromBytes(std::span<const uint8_t> bytes) {
  try {
    {
      ByteReader in(bytes);
      if (IsZel(in)) return LoadZelDeck(in);
    }
    ByteReader in(bytes);
    if (IsReko(in)) return LoadReko(in);
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool Deck::IsZel(ByteReader& in) { return StartsWith(in, kZelMagic, kZelMagicLength); }

bool Deck::IsReko(ByteReader& in) { return StartsWith(in, kRekoMagic, kRekoMagicLength); }

bool Deck::LoadZelDeck(ByteReader& in) {
  // First every record is read without decoding, in file order: the back, the faces, the
  // placeholders. The pictures are weighed before any is decoded.
  constexpr size_t kFirstFace = 1;
  constexpr size_t kFirstPlaceholder = kFirstFace + kFaceCount;
  std::array<Card::Record, kCardCount> records;
  uint32_t reserved = 0;
  if (!in.ReadU32(reserved)) return false;
  for (size_t i = 0; i < kFirstPlaceholder; ++i) {
    if (!Card::ReadRecord(in, records[i])) return false;
  }
  if (!AreFacesComplete(std::span(records).subspan(kFirstFace, kFaceCount))) return false;
  uint32_t count = 0;
  if (!in.ReadU32(count)) return false;
  // The deck has four placeholders; records beyond them are not read.
  const uint32_t toRead = std::min<uint32_t>(count, kPlaceholderCount);
  for (uint32_t i = 0; i < toRead; ++i) {
    if (!Card::ReadRecord(in, records[kFirstPlaceholder + i])) return false;
  }
  uint64_t decodedBytes = 0;
  if (!DecodedBytes(std::span(records).first(kFirstPlaceholder + toRead), decodedBytes) ||
      decodedBytes > kMaxPictureBytes) {
    return false;
  }

  // Then the pictures are decoded into copies of the cards (sharing the pictures, so this is
  // cheap): a record without a picture keeps the card's picture, and the deck changes only
  // when all was read.
  Card back;
  std::array<Card, kFaceCount> faces;
  std::array<Card, kPlaceholderCount> placeholders;
  back.TakeContentsFrom(back_);
  for (int i = 0; i < kFaceCount; ++i) faces[i].TakeContentsFrom(cards_[i]);
  for (int i = 0; i < kPlaceholderCount; ++i) placeholders[i].TakeContentsFrom(placeholders_[i]);
  if (!back.LoadRecord(records[0])) return false;
  for (int i = 0; i < kFaceCount; ++i) {
    if (!faces[i].LoadRecord(records[kFirstFace + size_t(i)])) return false;
  }
  for (uint32_t i = 0; i < toRead; ++i) {
    if (!placeholders[i].LoadRecord(records[kFirstPlaceholder + i])) return false;
  }

  back_.TakeContentsFrom(back);
  for (int i = 0; i < kFaceCount; ++i) cards_[i].TakeContentsFrom(faces[i]);
  for (int i = 0; i < kPlaceholderCount; ++i) placeholders_[i].TakeContentsFrom(placeholders[i]);
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  return true;
}

bool Deck::LoadReko(ByteReader& in) {
  uint16_t width = 0, height = 0;
  uint8_t depth = 0, count = 0;
  in.Skip(2 + 4 + 4);
  in.ReadU16(width);
  in.ReadU16(height);
  in.ReadU8(depth);
  in.ReadU8(count);
  if (in.Failed()) return false;
  // Card images take signed 16-bit sizes; a size of 0 or one past that range is refused.
  if (width == 0 || height == 0 || width > INT16_MAX || height > INT16_MAX) return false;
  const bool hasPlaceholders = count > kFaceCount;
  const size_t images = 1 + kFaceCount + (hasPlaceholders ? kPlaceholderCount : 0);
  const size_t imageBytes = Card::RekoImageBytes(width, height, depth);
  // The whole cardset must be in the file before any image is read or allocated, and its
  // images must fit in what a deck's pictures may take.
  if (imageBytes == 0 || imageBytes > in.Remaining() / images) return false;
  if (uint64_t(width) * height * kBytesPerPixel * images > kMaxPictureBytes) return false;

  Card back;
  std::array<Card, kFaceCount> faces;
  std::array<Card, kPlaceholderCount> placeholders;
  const auto w = int16_t(width), h = int16_t(height);
  if (!back.LoadFromReko(in, w, h, depth)) return false;
  for (int k = 0; k < kFaceCount; ++k) {
    // Rank by rank from the ace, and within a rank clubs, diamonds, hearts, spades.
    if (!faces[k].LoadFromReko(in, w, h, depth)) return false;
    faces[k].SetValue(uint8_t(1 + k / kSuits), CardSuit(k % kSuits));
  }
  for (int i = 0; i < kPlaceholderCount; ++i) {
    if (!hasPlaceholders) {
      placeholders[i].TakeContentsFrom(placeholders_[i]);
    } else if (!placeholders[i].LoadFromReko(in, w, h, depth)) {
      return false;
    }
  }

  back_.TakeContentsFrom(back);
  for (int i = 0; i < kFaceCount; ++i) cards_[i].TakeContentsFrom(faces[i]);
  for (int i = 0; i < kPlaceholderCount; ++i) placeholders_[i].TakeContentsFrom(placeholders[i]);
  width_ = width;
  height_ = height;
  return true;
}

std::vector<uint8_t> Deck::SaveToBytes() {
  ByteWriter out;
  for (size_t i = 0; i < kZelMagicLength; ++i) out.WriteU8(uint8_t(kZelMagic[i]));
  out.WriteU32(0);
  bool ok = back_.Save(out);
  for (Card& face : cards_) ok = ok && face.Save(out);
  out.WriteU32(kPlaceholdersWritten);
  for (Card& placeholder : placeholders_) ok = ok && placeholder.Save(out);
  if (!ok) return {};
  return std::move(out.Bytes());
}

bool Deck::Save(const std::string& fileName) {
  try {
    const std::vector<uint8_t> bytes = SaveToBytes();
    return !bytes.empty() && WriteFileAtomically(fileName, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Deck::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = uint16_t(std::clamp(width, 0, 0xFFFF));
  height_ = uint16_t(std::clamp(height, 0, 0xFFFF));
  back_.ScaleImageLater(width, height);
  for (Card& face : cards_) face.ScaleImageLater(width, height);
  for (Card& placeholder : placeholders_) placeholder.ScaleImageLater(width, height);
}

void Deck::Repaint(int width, int height, const Card::Painter& painter) {
  width_ = uint16_t(std::clamp(width, 0, 0xFFFF));
  height_ = uint16_t(std::clamp(height, 0, 0xFFFF));
  back_.ScaleImageLater(width, height, painter);
  for (Card& face : cards_) face.ScaleImageLater(width, height, painter);
  for (Card& placeholder : placeholders_) placeholder.ScaleImageLater(width, height, painter);
}

Card* Deck::GetCard(int index) {
  return index >= 0 && index < kFaceCount ? &cards_[size_t(index)] : nullptr;
}

Card* Deck::GetPlaceholder(int index) {
  return index >= 0 && index < kPlaceholderCount ? &placeholders_[size_t(index)] : nullptr;
}

void Deck::Shuffle() {
  for (Card& face : cards_) face.SetUsed(false);
  cardsLeft_ = kFaceCount;
}

Card& Deck::Pick() {
  if (cardsLeft_ == 0) Shuffle();
  const uint32_t r = random_();
  const uint32_t k = cardsLeft_;
  --cardsLeft_;
  uint32_t n = r % k;
  for (Card& face : cards_) {
    if (face.HasBeenUsed()) continue;
    if (n == 0) {
      face.SetUsed(true);
      return face;
    }
    --n;
  }
  // Only reached when the used flags were changed behind the deck's back: start afresh.
  Shuffle();
  return Pick();
}
