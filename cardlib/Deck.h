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
  // The back, the faces and the placeholders: the records of a deck file, the images of a
  // cardset with placeholders.
  static constexpr int kCardCount = 1 + kFaceCount + kPlaceholderCount;
  // The largest card a real deck is made for: twice the default size, for sharp large cards.
  static constexpr int kLargestCardWidth = 2 * kDefaultWidth;
  static constexpr int kLargestCardHeight = 2 * kDefaultHeight;
  // The largest file Load reads: 57 pictures of the largest card size at 6 bytes a pixel
  // (60 MiB). A JPEG of random noise at the best quality with full-size colour takes about 4
  // bytes a pixel, a cardset 2; a larger file is refused before it is read.
  static constexpr uint64_t kMaxFileBytes =
      uint64_t(kCardCount) * kLargestCardWidth * kLargestCardHeight * 6;
  // The most the pictures of one file may take once decoded, at 4 bytes a pixel: twice what
  // 57 pictures of the largest card size take (80 MiB). A file whose pictures need more, as
  // their JPEG headers or the cardset's header say, is refused before any is decoded; so a
  // load, file and pictures and the decoder's buffers, stays far below 500 MB.
  static constexpr uint64_t kMaxPictureBytes =
      2 * uint64_t(kCardCount) * kLargestCardWidth * kLargestCardHeight * 4;

  // Empty cards, 176 x 260. The random generator is seeded from the clock, or from the
  // environment variable ZEL_SEED (a decimal number) when it is set.
  Deck();

  // Loads a deck file or a REKO cardset, recognised by content. All or nothing: false and
  // the deck exactly as it was when the file cannot be read (ReadWholeFile: only regular
  // files of at most kMaxFileBytes are read), is of no known format, ends early, holds a
  // picture that does not decode, holds pictures that would take more than
  // kMaxPictureBytes, or (deck files) its 52 faces are not the 52 different cards. Never
  // throws; running out of memory is a failed load too.
  bool Load(const std::string& fileName);
  bool LoadFromBytes(std::span<const uint8_t> bytes);

  // The steps of Load. IsZel and IsReko look at the first bytes from the start of the data
  // (only the exact 16 bytes "ZelSolitaireDeck" and the exact six bytes "PCREKO" count) and
  // leave the reader behind the magic when it matches.
  static bool IsZel(ByteReader& in);
  static bool IsReko(ByteReader& in);
  // Read the rest of a file whose magic was recognised (the reader stands behind it), all or
  // nothing as Load. A cardset's card size becomes the deck's; a deck file's is 176 x 260.
  bool LoadZelDeck(ByteReader& in);
  bool LoadReko(ByteReader& in);

  // Writes a deck file: to a temporary file beside `fileName`, renamed over it. False (and
  // any existing file untouched) when anything failed, a picture too large for JPEG included.
  bool Save(const std::string& fileName);
  // The bytes that Save writes; empty when a picture cannot be encoded.
  std::vector<uint8_t> SaveToBytes();

  // Rescales all 57 cards to width x height unless that is already the deck's size, each
  // when it is next drawn or read (Card::ScaleImageLater).
  void Resize(int width, int height);
  // Resize to width x height (even at the deck's size), each picture drawn by `painter` where
  // it draws one (Card::ScaleImageLater), when it is next drawn or read.
  void Repaint(int width, int height, const Card::Painter& painter);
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
