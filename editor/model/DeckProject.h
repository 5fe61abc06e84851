#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Card.h"
#include "CardInfo.h"

// The 57 card images of a deck project (*.zdp) and the project file.
//
// Record order, which is also the order in the file: 0 the back, 1-4 placeholders 0-3,
// 5-56 the faces suit by suit (Clubs first), Ace to King within a suit.
//
// File (little-endian): the 16 characters "ZelSolitaireProj", a 32-bit 0, the 57 CardInfo
// records. A project without pictures is 20 + 57 * 25 = 1445 bytes.
class DeckProject {
 public:
  static constexpr int kRecordCount = 57;
  static constexpr int kBackRecord = 0;
  static constexpr int kFirstPlaceholderRecord = 1;
  static constexpr int kPlaceholderCount = 4;
  static constexpr int kFirstFaceRecord = 5;
  static constexpr int kFaceCount = 52;
  static constexpr int kRanks = 13;
  static constexpr size_t kMagicSize = 16;
  static constexpr char kMagic[kMagicSize + 1] = "ZelSolitaireProj";
  // The longest path Linux accepts (PATH_MAX).
  static constexpr size_t kLongestPath = 4096;
  // The largest file Load reads: four times a project whose 57 records all name the longest
  // paths (about 1 MB). A larger file is refused before it is read.
  static constexpr uint64_t kMaxFileBytes =
      4 * (kMagicSize + 4 + kRecordCount * (CardInfo::kFixedSize + kLongestPath));

  // The record of face (value 1-13, suit).
  static constexpr int FaceRecord(int value, CardSuit suit) {
    return kFirstFaceRecord + kRanks * int(suit) + (value - 1);
  }
  static bool IsFaceRecord(int index) { return index >= kFirstFaceRecord && index < kRecordCount; }
  // The card list's caption of record `index`: "Back side", "Placeholder 1" to
  // "Placeholder 4", "Ace of Clubs" to "King of Spades"; empty outside 0-56.
  static std::string Caption(int index);

  // Unchecked: index must lie in 0-56.
  CardInfo& GetRecord(int index) { return records_[size_t(index)]; }
  const CardInfo& GetRecord(int index) const { return records_[size_t(index)]; }

  // Clears all 57 records.
  void Clear();

  std::vector<uint8_t> SaveToBytes() const;
  // Reads a whole project file. All or nothing: false, and the project untouched, for a
  // wrong magic or a file that ends before the 57th record does, or when memory runs out.
  // Bytes after it are ignored.
  bool LoadFromBytes(std::span<const uint8_t> bytes);

  // Writes the project file to a temporary file beside `path` and renames it over `path`;
  // false when anything failed, and an existing file is then untouched.
  bool Save(const std::string& path) const;
  // Reads `path` as LoadFromBytes does; false (project untouched) when it cannot be read, is
  // not a regular file (a FIFO or a device is refused without waiting), holds more than
  // kMaxFileBytes, or memory runs out.
  bool Load(const std::string& path);

  // Gives the pictures, in order, to consecutive records starting at `first`, stopping after
  // the last record; each record keeps its crop. Returns the records that changed.
  std::vector<int> ImportPictures(int first, const std::vector<std::string>& paths);

  // The records that Make needs and that have no picture: the back and the 52 faces.
  std::vector<int> MissingPictures() const;

  bool operator==(const DeckProject&) const = default;

 private:
  std::array<CardInfo, kRecordCount> records_;
};
