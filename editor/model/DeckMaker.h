#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"

class Card;
class CardInfo;
class CornerSymbols;
class Deck;
class DeckProject;

// Turns a project's records into card pictures: the card list's thumbnails and Make, which
// fills a Deck from the project and writes the deck file.
class DeckMaker {
 public:
  static constexpr int kThumbnailWidth = 88;
  static constexpr int kThumbnailHeight = 130;
  static constexpr int kCardWidth = 176;
  static constexpr int kCardHeight = 260;
  static constexpr uint32_t kBlank = kWhite;  // a thumbnail without a picture

  // How filling one card from its record went.
  enum class Fill {
    NoPicture,   // the record names no picture: the card is left as it was
    Unreadable,  // the picture has gone or does not decode: the card is left as it was
    Empty,       // the picture was read but holds no image (icons, metafiles): the card is empty
    Done,
  };

  struct Result {
    enum class Status { Done, MissingPictures, SaveFailed };
    Status status = Status::Done;
    std::vector<int> missing;     // records without the picture Make needs (back and faces)
    std::vector<int> unreadable;  // records whose picture could not be read or holds no image
  };

  // Progress messages, in order: "Generating the cards...", "Creating the deck file...",
  // "Done." (the last only after the file was written).
  using Progress = std::function<void(const std::string& message)>;

  // The thumbnail of record `index` (0-56): a blank 88 x 130 bitmap when the record has no
  // picture, in which case its crop is reset to zero; otherwise the picture, cut to its crop,
  // scaled to 88 x 130, with a face's symbol at the top-right and bottom-left corners. A
  // picture that cannot be read leaves the thumbnail blank (a face still gets its symbols).
  static Bitmap BuildThumbnail(CardInfo& record, int index, const CornerSymbols& symbols);
  // The thumbnail of record `index` as BuildThumbnail makes it from a picture that can be
  // read. False, `thumbnail` untouched, when the record names no picture or its picture cannot
  // be read (so an import can refuse it and leave the card as it was).
  static bool BuildReadThumbnail(const CardInfo& record, int index, const CornerSymbols& symbols,
                                 Bitmap& thumbnail);

  // Loads the record's picture into `card` and cuts it to the crop (the part of the crop that
  // lies on the picture). False, card unchanged, when the picture cannot be read.
  static bool LoadCropped(const CardInfo& record, Card& card);

  // Fills `card` from `record` at 176 x 260, with the enlarged symbol `symbol` at its
  // top-right and bottom-left corners when given, and drops the full-size original.
  static Fill FillCard(const CardInfo& record, Card& card, const Bitmap* symbol);

  // Make: checks that the back and all 52 faces have a picture (placeholders are optional),
  // fills the deck's back, placeholders and faces (face i gets value 1 + i % 13 and suit
  // i / 13, and its symbol), and writes the deck file with Deck::Save. Nothing is written when
  // a picture is missing. A picture that cannot be read leaves its card as it was and is
  // listed in `unreadable`; the file is still written.
  static Result Make(const DeckProject& project, Deck& deck, const CornerSymbols& symbols,
                     const std::string& path, const Progress& progress = {});
};
