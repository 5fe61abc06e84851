/*
 * Builds card pictures from project records. LoadCropped is the shared first step: it reads the
 * picture into a scratch Card, cuts it to CropWithin's rectangle and only then hands the contents
 * to the caller's card, so a failed read leaves that card alone. The thumbnail builders scale this
 * result to 88 x 130 and add a face's small symbol. FillCard scales it to 176 x 260 with the large
 * symbol. Make runs FillCard over the back, the placeholders and the 52 faces, then saves the
 * deck.
 */
#include "DeckMaker.h"

#include "Canvas.h"
#include "Card.h"
#include "CardInfo.h"
#include "CornerSymbols.h"
#include "Deck.h"
#include "DeckProject.h"

namespace {

// Draws `symbol` at the top-right and the bottom-left corner of `bitmap`, leaving out the
// symbol's pixels of the colour of its top-left pixel.
void DrawSymbolPair(Bitmap& bitmap, const Bitmap& symbol) {
  if (bitmap.IsEmpty() || symbol.IsEmpty()) return;
  // The key colour is read from the symbol instead of being fixed, so whatever pixel (0, 0) holds
  // is the colour left out.
  const uint32_t transparent = symbol.GetPixel(0, 0);
  Canvas canvas(bitmap);
  // Example: a 26 x 46 symbol on a 176 x 260 card goes at x = 150, y = 0 and at x = 0, y = 260 -
  // 46 = 214.
  canvas.DrawTransparent(bitmap.GetWidth() - symbol.GetWidth(), 0, symbol, transparent);
  canvas.DrawTransparent(0, bitmap.GetHeight() - symbol.GetHeight(), symbol, transparent);
}

}  // namespace

bool DeckMaker::LoadCropped(const CardInfo& record, Card& card) {
  Card loaded;
  if (!loaded.LoadImage(record.path)) return false;
  const Bitmap& picture = loaded.GetBitmap();
  const Rect crop = record.CropWithin(picture.GetWidth(), picture.GetHeight());
  // An empty rectangle means either no crop is in force or the crop lies off the picture, and the
  // whole picture is kept in both cases.
  if (!crop.IsEmpty()) loaded.CropImage(crop.left, crop.top, crop.Width(), crop.Height());
  card.TakeContentsFrom(loaded);
  return true;
}

Bitmap DeckMaker::BuildThumbnail(CardInfo& record, int index, const CornerSymbols& symbols) {
  Bitmap thumbnail(kThumbnailWidth, kThumbnailHeight, kBlank);
  if (!record.HasPicture()) {
    // Resetting the crop here is why the record is passed as non-const.
    record.SetCrop(0, 0, 0, 0);
    return thumbnail;
  }
  // When the picture cannot be read, the blank thumbnail still gets a face's symbols below.
  if (BuildReadThumbnail(record, index, symbols, thumbnail)) return thumbnail;
  if (DeckProject::IsFaceRecord(index)) {
    // The record index minus kFirstFaceRecord gives the face number 0-51, which indexes the
    // symbols.
    DrawSymbolPair(thumbnail, symbols.Get(index - DeckProject::kFirstFaceRecord));
  }
  return thumbnail;
}

bool DeckMaker::BuildReadThumbnail(const CardInfo& record, int index, const CornerSymbols& symbols,
                                   Bitmap& thumbnail) {
  Card card;
  if (!record.HasPicture() || !LoadCropped(record, card)) return false;
  // The thumbnail is built in a separate bitmap and moved into `thumbnail` only on success, so a
  // failure leaves the caller's bitmap as it was.
  Bitmap built(kThumbnailWidth, kThumbnailHeight, kBlank);
  card.ScaleImage(kThumbnailWidth, kThumbnailHeight);
  {
    Canvas canvas(built);
    card.PaintTo(canvas, 0, 0);
  }
  if (DeckProject::IsFaceRecord(index)) {
    DrawSymbolPair(built, symbols.Get(index - DeckProject::kFirstFaceRecord));
  }
  thumbnail = std::move(built);
  return true;
}

DeckMaker::Fill DeckMaker::FillCard(const CardInfo& record, Card& card, const Bitmap* symbol) {
  if (!record.HasPicture()) return Fill::NoPicture;
  Card loaded;
  if (!LoadCropped(record, loaded)) return Fill::Unreadable;
  // Keep the card's value and suit: only its picture comes from the record.
  loaded.SetValue(card.GetValue(), card.GetSuit());
  loaded.ScaleImage(kCardWidth, kCardHeight);
  if (symbol) DrawSymbolPair(loaded.GetScaledBitmap(), *symbol);
  loaded.DropOriginal();
  // Emptiness is read before the contents move out of `loaded`.
  const bool empty = loaded.GetScaledBitmap().IsEmpty();
  card.TakeContentsFrom(loaded);
  return empty ? Fill::Empty : Fill::Done;
}

DeckMaker::Result DeckMaker::Make(const DeckProject& project, Deck& deck,
                                  const CornerSymbols& symbols, const std::string& path,
                                  const Progress& progress) {
  Result result;
  // The check runs before any card is touched, so a deck with missing pictures is left unchanged.
  result.missing = project.MissingPictures();
  if (!result.missing.empty()) {
    result.status = Result::Status::MissingPictures;
    return result;
  }
  const auto report = [&progress](const char* message) {
    if (progress) progress(message);
  };
  const auto fill = [&](int record, Card& card, const Bitmap* symbol) {
    const Fill outcome = FillCard(project.GetRecord(record), card, symbol);
    // NoPicture is not listed, since the missing-picture check has already handled the back and
    // the faces.
    if (outcome == Fill::Unreadable || outcome == Fill::Empty) result.unreadable.push_back(record);
  };

  report("Generating the cards...");
  fill(DeckProject::kBackRecord, deck.GetBack(), nullptr);
  for (int i = 0; i < DeckProject::kPlaceholderCount; ++i) {
    fill(DeckProject::kFirstPlaceholderRecord + i, *deck.GetPlaceholder(i), nullptr);
  }
  for (int i = 0; i < DeckProject::kFaceCount; ++i) {
    Card& face = *deck.GetCard(i);
    // Value and suit are set before filling, because FillCard copies them from the card onto the
    // new picture. Example: i = 27 gives value 1 + 27 % 13 = 2 and suit 27 / 13 = 2, which is
    // Hearts.
    face.SetValue(uint8_t(1 + i % DeckProject::kRanks), CardSuit(i / DeckProject::kRanks));
    fill(DeckProject::kFirstFaceRecord + i, face, &symbols.GetLarge(i));
  }

  report("Creating the deck file...");
  // A failed save still returns the unreadable records gathered so far.
  if (!deck.Save(path)) {
    result.status = Result::Status::SaveFailed;
    return result;
  }
  report("Done.");
  return result;
}
