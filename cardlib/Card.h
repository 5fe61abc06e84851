#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Bitmap.h"

#include <functional>
#include "JpegCodec.h"

class ByteReader;
class ByteWriter;
class Canvas;

enum CardSuit : uint8_t { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

// One playing card: rank, suit, the used flag for dealing, and its picture in two forms,
// the loaded picture (as it was loaded) and the scaled bitmap (what PaintTo draws).
// The same class serves for the back and the placeholders, whose rank and suit mean nothing.
class Card {
 public:
  Card() = default;

  // Loads a picture file, the decoder chosen by the extension (case-insensitive): gif (first
  // frame), jpg/jpeg (decoded in the fast mode; the stream is kept beside the picture), bmp, png;
  // ico, emf and wmf are accepted and give an empty picture. The scaled bitmap becomes the
  // whole picture at its own size. False for any other extension, an unreadable file or data
  // that does not decode (see the codecs), a file that is not a regular file or holds more
  // than 64 MiB (refused before it is read), or when memory runs out; the card is then
  // unchanged.
  bool LoadImage(const std::string& fileName);
  // Makes `picture` the loaded picture and the scaled bitmap (used by tools that draw cards).
  void SetImage(const Bitmap& picture);
  // Cuts the scaled bitmap down to the rectangle (x, y, width, height), pixel for pixel;
  // the loaded picture becomes the cut image. Parts outside the picture come out black.
  void CropImage(int x, int y, int width, int height);
  // Makes the scaled bitmap from the loaded picture at width x height: a copy when the size
  // is already right, else BilinearFilter. A card without a picture is left as it is.
  void ScaleImage(int width, int height);
  // Draws the card's picture at width x height into `out` (a painter that draws a deck at
  // any size); false when it has no picture for the card, which is then scaled instead.
  using Painter = std::function<bool(const Card& card, int width, int height, Bitmap& out)>;
  // ScaleImage(width, height) when the scaled bitmap is next needed (GetScaledBitmap,
  // PaintTo, CropImage, DropOriginal), not before: a deck rescales only the cards it shows.
  // With a `painter`, the picture is drawn by it instead where it can. The bitmap of the old
  // size goes at once. Loading or setting a picture cancels it.
  void ScaleImageLater(int width, int height, Painter painter = nullptr);
  // The loaded picture as a 32-bit bitmap (a JPEG is decoded once and kept), owned by the
  // card and valid until the next call that replaces the card's images.
  const Bitmap& GetBitmap();
  const Bitmap& GetScaledBitmap() const {
    ScalePending();
    return scaled_;
  }
  // For drawing onto the card at its drawing size (the deck editor's corner symbols).
  Bitmap& GetScaledBitmap() {
    ScalePending();
    return scaled_;
  }
  // Replaces the loaded picture by (a shared copy of) the scaled bitmap.
  void DropOriginal();
  // Draws the scaled bitmap with its top-left corner at (x, y), opaque, clipped.
  void PaintTo(Canvas& canvas, int x, int y) const;

  // The card record of a deck file: reserved 0, width, height, value, suit, N, N bytes of
  // JPEG. A card without a picture is written with width, height and N all 0. False (and
  // nothing written) when the picture cannot be encoded (larger than JPEG allows).
  bool Save(ByteWriter& out);
  // Reads a card record into this card: ReadRecord, then LoadRecord. All or nothing: on any
  // error (the record runs past the end, an N larger than what remains, a negative or
  // impossibly large stored width or height, a JPEG stream that does not decode, memory
  // running out) the result is false and the card is unchanged. N <= 0 sets value and suit
  // and keeps the images. The stored width and height are otherwise not used: the picture is
  // as large as its JPEG stream says.
  bool Load(ByteReader& in);

  // A card record as read from the data, its picture not yet decoded.
  struct Record {
    uint8_t value = 0;
    uint8_t suit = 0;
    std::span<const uint8_t> picture;  // the JPEG stream, inside the reader's data; empty: none
  };
  // Reads the record at the reader's position without decoding its picture, so that a deck
  // can weigh all its pictures before it decodes any. False for the errors of Load other
  // than those of the JPEG stream.
  static bool ReadRecord(ByteReader& in, Record& record);
  // Takes value, suit and (when it has one) the decoded picture of `record`; all or nothing.
  bool LoadRecord(const Record& record);
  // Reads one REKO card image of width x height at the reader's position (depth 16: direct
  // colour, else a 512-byte palette and one index byte a pixel); 5-bit channels widen to 8
  // bits by repeating their top bits. False, card and reader unchanged, when width or height
  // is not positive, the image does not fit in what remains, or memory runs out.
  bool LoadFromReko(ByteReader& in, int16_t width, int16_t height, int depth);
  // The bytes one REKO card image of that size and depth takes; 0 when width or height is
  // not positive.
  static size_t RekoImageBytes(int width, int height, int depth);

  void SetUsed(bool used) { used_ = used; }
  bool HasBeenUsed() const { return used_; }
  void SetValue(uint8_t value, CardSuit suit) {
    value_ = value;
    suit_ = suit;
  }
  uint8_t GetValue() const { return value_; }
  CardSuit GetSuit() const { return suit_; }
  // 0 (black) for Clubs and Spades, 1 (red) for Diamonds and Hearts.
  uint8_t GetColor() const { return (suit_ == Diamonds || suit_ == Hearts) ? 1 : 0; }

  // Copies picture, value and suit of `other` (not the used flag): how a deck replaces its
  // cards' contents in place after a whole file was read.
  void TakeContentsFrom(Card& other);

 private:
  bool LoadPicture(const std::string& fileName);
  // Carries out a ScaleImageLater that is still to be done.
  void ScalePending() const;

  // The loaded picture: `original` is the plain bitmap, or the decoded form of `jpeg`.
  std::vector<uint8_t> jpeg_;  // encoded stream when the picture came from a JPEG file
  bool jpegDecoded_ = true;
  // The stream is a deck file's record, decoded in the best mode (a picture file: fast). A
  // record's picture is decoded again from its stream when it is first needed, so a deck
  // keeps only the pictures of the cards it scales.
  bool jpegBest_ = false;
  Bitmap original_;
  // What ScaleImageLater asked for; the scaled bitmap is made on first use (from const
  // accessors too, so it and the loaded picture change behind them).
  int pendingWidth_ = 0;
  int pendingHeight_ = 0;
  bool scalePending_ = false;
  Painter pendingPainter_;
  Bitmap scaled_;
  uint8_t value_ = 0;
  CardSuit suit_ = Clubs;
  bool used_ = false;
};
