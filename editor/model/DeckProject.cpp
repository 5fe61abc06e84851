/*
 * Keeps the 57 CardInfo records of a deck project and converts them to and from the project file's
 * bytes. SaveToBytes writes the magic, a zero word and each record in index order. LoadFromBytes
 * reads them back in that order into a temporary array and swaps it in only after every record was
 * read. Save and Load wrap the two in file writing and size-limited reading.
 */
#include "DeckProject.h"

#include <cstring>
#include <new>

#include "ByteReader.h"

namespace {

constexpr const char* kRankNames[DeckProject::kRanks] = {
    "Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
    "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
constexpr const char* kSuitNames[4] = {"Clubs", "Diamonds", "Hearts", "Spades"};

}  // namespace

// Index 30, for example, is face 25: rank 25 % 13 = 12 gives King and suit 25 / 13 = 1 gives
// Diamonds, so "King of Diamonds". Negative indexes fall through to the empty string.
std::string DeckProject::Caption(int index) {
  if (index == kBackRecord) return "Back side";
  if (index >= kFirstPlaceholderRecord && index < kFirstFaceRecord) {
    return "Placeholder " + std::to_string(index - kFirstPlaceholderRecord + 1);
  }
  if (IsFaceRecord(index)) {
    const int face = index - kFirstFaceRecord;
    return std::string(kRankNames[face % kRanks]) + " of " + kSuitNames[face / kRanks];
  }
  return {};
}

void DeckProject::Clear() {
  for (CardInfo& record : records_) record.Clear();
}

std::vector<uint8_t> DeckProject::SaveToBytes() const {
  ByteWriter out;
  for (size_t i = 0; i < kMagicSize; ++i) out.WriteU8(uint8_t(kMagic[i]));
  out.WriteU32(0);
  for (const CardInfo& record : records_) record.Save(out);
  return std::move(out.Bytes());
}

bool DeckProject::LoadFromBytes(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  const std::span<const uint8_t> magic = in.Take(kMagicSize);
  if (magic.size() != kMagicSize || std::memcmp(magic.data(), kMagic, kMagicSize) != 0) {
    return false;
  }
  // The word after the magic is skipped without checking its value.
  if (!in.Skip(4)) return false;
  try {
    std::array<CardInfo, kRecordCount> read;
    for (CardInfo& record : read) {
      // Returns before records_ is touched, so a file that ends early leaves the project as it
      // was.
      if (!record.Load(in)) return false;
    }
    records_ = std::move(read);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool DeckProject::Save(const std::string& path) const {
  return WriteFileAtomically(path, SaveToBytes());
}

bool DeckProject::Load(const std::string& path) {
  try {
    std::vector<uint8_t> bytes;
    // ReadWholeFile refuses files above kMaxFileBytes, and LoadFromBytes runs only after a
    // successful read.
    return ReadWholeFile(path, bytes, kMaxFileBytes) && LoadFromBytes(bytes);
  } catch (const std::bad_alloc&) {
    return false;  // the records are replaced only after all of them were read
  }
}

std::vector<int> DeckProject::ImportPictures(int first, const std::vector<std::string>& paths) {
  std::vector<int> changed;
  int index = first;
  for (const std::string& path : paths) {
    // A negative `first` changes nothing; first 55 with three paths fills records 55 and 56 and
    // drops the third path.
    if (index < 0 || index >= kRecordCount) break;
    records_[size_t(index)].path = path;
    changed.push_back(index++);
  }
  return changed;
}

std::vector<int> DeckProject::MissingPictures() const {
  std::vector<int> missing;
  for (int i = 0; i < kRecordCount; ++i) {
    // The four placeholders are never reported, whether or not they have a picture.
    const bool needed = i == kBackRecord || IsFaceRecord(i);
    if (needed && !records_[size_t(i)].HasPicture()) missing.push_back(i);
  }
  return missing;
}
