#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "Card.h"

class ByteReader;

// 52 faces, a back and 4 placeholders, the deck file format (*.deck), REKO cardsets, and
// random dealing. All 57 cards live as long as the deck: loading replaces their contents,
// never the cards, so pointers to them stay valid.
class Deck {
 public:
  static constexpr int kFaceCount = 52;
  static constexpr int kPlaceholderCount = 4;
  static constexpr int kDefaultWidth = 176;
  static constexpr int kDefaultHeight = 260;

  // Empty cards, 176 x 260. The random generator is seeded from the clock, or from the
  // environment variable ZEL_SEED (a decimal number) when it is set.
  Deck();

  // Loads a deck file or a REKO cardset, recognised by content. All or nothing: false and
  // the deck exactly as it was when the file cannot be read, is of no known format, ends
  // early, or holds a picture that does not decode.
  bool Load(const std::string& fileName);
  bool LoadFromBytes(std::span<const uint8_t> bytes);

  // The steps of Load over a reader at the start of the file.
  static bool IsZel(ByteReader& in);
  static bool IsReko(ByteReader& in);
  // Reads the rest of a file whose magic was recognised (the reader stands behind it).
  bool LoadZelDeck(ByteReader& in);
  bool LoadReko(ByteReader& in);

  // Writes a deck file: to a temporary file beside `fileName`, renamed over it. False (and
  // any existing file untouched) when anything failed.
  bool Save(const std::string& fileName);
  // The bytes that Save writes.
  std::vector<uint8_t> SaveToBytes();

  // Rescales all 57 cards to width x height unless that is already the deck's size.
  void Resize(int width, int height);
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  // Face 0-51, placeholder 0-3; nullptr outside those ranges. Owned by the deck.
  Card* GetCard(int index);
  Card* GetPlaceholder(int index);
  Card& GetBack() { return back_; }

  // Makes all 52 faces available again; nothing is reordered.
  void Shuffle();
  // A random face not handed out since the last shuffle (shuffling first when none is left):
  // r mod k over the unused faces in index order, r the generator's next number.
  Card& Pick();
  int GetCardsLeft() const { return cardsLeft_; }
  // Restarts the generator with `seed` (tests, and ZEL_SEED).
  void Seed(uint32_t seed) { random_.seed(seed); }

 private:
  Card back_;
  std::array<Card, kFaceCount> cards_;
  std::array<Card, kPlaceholderCount> placeholders_;
  uint8_t cardsLeft_ = 0;
  uint16_t width_ = kDefaultWidth;
  uint16_t height_ = kDefaultHeight;
  std::mt19937 random_;
};
