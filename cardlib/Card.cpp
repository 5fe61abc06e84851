#include "Card.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "Bilinear.h"
#include "BmpCodec.h"
#include "ByteReader.h"
#include "Canvas.h"
#include "GifCodec.h"
#include "PngCodec.h"

namespace {

// The largest picture file LoadImage reads: a byte a pixel at the largest picture size
// (8192 x 8192), more than a photograph of that size takes at high quality.
constexpr size_t kMaxPictureFileBytes = kMaxPicturePixels;

enum class PictureKind { Unknown, Gif, Jpeg, Bmp, Png, Empty };

PictureKind KindOf(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PictureKind::Unknown;
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == "gif") return PictureKind::Gif;
  if (ext == "jpg" || ext == "jpeg") return PictureKind::Jpeg;
  if (ext == "bmp") return PictureKind::Bmp;
  if (ext == "png") return PictureKind::Png;
  // Icons and metafiles are accepted and give an empty picture.
  if (ext == "ico" || ext == "emf" || ext == "wmf") return PictureKind::Empty;
  return PictureKind::Unknown;
}

}  // namespace

bool Card::LoadImage(const std::string& fileName) {
  try {
    return LoadPicture(fileName);
  } catch (const std::bad_alloc&) {
    return false;  // the card is changed only after the picture was decoded
  }
}

bool Card::LoadPicture(const std::string& fileName) {
  const PictureKind kind = KindOf(fileName);
  if (kind == PictureKind::Unknown) return false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(fileName, bytes, kMaxPictureFileBytes)) return false;

  Bitmap picture;
  switch (kind) {
    case PictureKind::Gif:
      if (!GifCodec::Decode(bytes, picture)) return false;
      break;
    case PictureKind::Jpeg:
      if (!JpegCodec::Decode(bytes, JpegMode::Fast, picture)) return false;
      break;
    case PictureKind::Bmp:
      if (!BmpCodec::Decode(bytes, picture)) return false;
      break;
    case PictureKind::Png:
      if (!PngCodec::Decode(bytes, picture)) return false;
      break;
    case PictureKind::Empty:
    case PictureKind::Unknown:
      break;
  }
  jpegBest_ = false;
  if (kind == PictureKind::Jpeg) {
    jpeg_ = std::move(bytes);
  } else {
    jpeg_.clear();
  }
  jpegDecoded_ = true;
  original_ = picture;
  scaled_ = picture;
  scalePending_ = false;
  return true;
}

void Card::SetImage(const Bitmap& picture) {
  scalePending_ = false;
  jpeg_.clear();
  jpegDecoded_ = true;
  original_ = picture;
  scaled_ = picture;
}

void Card::CropImage(int x, int y, int width, int height) {
  ScalePending();
  const Bitmap copy = scaled_;
  Bitmap cut(width, height, kBlack);
  if (!cut.IsEmpty() && !copy.IsEmpty()) {
    Canvas canvas(cut);
    canvas.DrawPart(0, 0, copy, Rect{x, y, x + width, y + height});
  }
  scaled_ = cut;
  original_ = cut;
  jpeg_.clear();
  jpegDecoded_ = true;
}

void Card::ScaleImageLater(int width, int height, Painter painter) {
  pendingWidth_ = width;
  pendingHeight_ = height;
  pendingPainter_ = std::move(painter);
  scalePending_ = true;
  // A card with a picture makes its scaled bitmap anew from it; the old one is not kept.
  if (!original_.IsEmpty() || !jpegDecoded_) scaled_ = Bitmap();
}

void Card::ScalePending() const {
  if (!scalePending_) return;
  // Every card is made as a non-const object (a deck's, a tool's): scaling it from a const
  // accessor changes no constant.
  auto* self = const_cast<Card*>(this);
  self->scalePending_ = false;
  const Painter painter = std::move(self->pendingPainter_);
  self->pendingPainter_ = nullptr;
  Bitmap drawn;
  if (painter && painter(*this, pendingWidth_, pendingHeight_, drawn)) self->scaled_ = drawn;
  else self->ScaleImage(pendingWidth_, pendingHeight_);
}

void Card::ScaleImage(int width, int height) {
  scalePending_ = false;
  const Bitmap& picture = GetBitmap();
  if (picture.IsEmpty()) return;
  if (picture.GetWidth() == width && picture.GetHeight() == height) {
    scaled_ = picture;
  } else {
    BilinearFilter(picture, scaled_, width, height);
  }
}

const Bitmap& Card::GetBitmap() {
  if (!jpegDecoded_) {
    // The stream was decoded once when it was loaded, so this only fails if memory ran out.
    Bitmap decoded;
    if (!JpegCodec::Decode(jpeg_, jpegBest_ ? JpegMode::Best : JpegMode::Fast, decoded)) decoded.Clear();
    original_ = decoded;
    jpegDecoded_ = true;
  }
  return original_;
}

void Card::DropOriginal() {
  ScalePending();
  original_ = scaled_;
  jpeg_.clear();
  jpegDecoded_ = true;
}

void Card::PaintTo(Canvas& canvas, int x, int y) const {
  ScalePending();
  canvas.Draw(x, y, scaled_);
}

bool Card::Save(ByteWriter& out) {
  const Bitmap& picture = GetBitmap();
  std::vector<uint8_t> stream;
  const bool hasImage = !picture.IsEmpty();
  if (hasImage && !JpegCodec::Encode(picture, stream)) return false;
  out.WriteU32(0);
  out.WriteI32(hasImage ? picture.GetWidth() : 0);
  out.WriteI32(hasImage ? picture.GetHeight() : 0);
  out.WriteU8(value_);
  out.WriteU8(uint8_t(suit_));
  out.WriteI32(int32_t(stream.size()));
  out.WriteBytes(stream);
  return true;
}

bool Card::Load(ByteReader& in) {
  Record record;
  return ReadRecord(in, record) && LoadRecord(record);
}

bool Card::ReadRecord(ByteReader& in, Record& record) {
  uint32_t reserved = 0;
  int32_t width = 0, height = 0, length = 0;
  Record read;
  // The reserved word and the stored size are not used: the picture says its own size.
  in.ReadU32(reserved);
  in.ReadI32(width);
  in.ReadI32(height);
  in.ReadU8(read.value);
  in.ReadU8(read.suit);
  in.ReadI32(length);
  if (in.Failed()) return false;
  // The stored size is not used, but one that no picture can have marks a damaged record.
  if (width < 0 || height < 0 || uint64_t(width) * uint64_t(height) > kMaxPicturePixels) return false;
  if (length > 0) {
    // Checked before anything is allocated: the stream must lie inside the data.
    read.picture = in.Take(size_t(length));
    if (in.Failed()) return false;
  }
  record = read;
  return true;
}

bool Card::LoadRecord(const Record& record) {
  try {
    if (!record.picture.empty()) {
      Bitmap picture;
      if (!JpegCodec::Decode(record.picture, JpegMode::Best, picture)) return false;
      std::vector<uint8_t> stream(record.picture.begin(), record.picture.end());
      SetImage(picture);
      // Shown as decoded until the deck is first resized; the loaded picture comes back from
      // the stream when a card is scaled.
      jpeg_ = std::move(stream);
      jpegBest_ = true;
      jpegDecoded_ = false;
      original_ = Bitmap();
    }
  } catch (const std::bad_alloc&) {
    return false;  // the card changes only once the picture has been decoded
  }
  value_ = record.value;
  suit_ = CardSuit(record.suit);
  return true;
}

namespace {

constexpr int kRekoDirectDepth = 16;
constexpr int kRekoPaletteEntries = 256;

// A 5-5-5 colour word (red in bits 10-14, green 5-9, blue 0-4; bit 15 ignored) as a pixel.
// Each channel widens by replicating its top bits, so 31 becomes 255.
uint32_t FromRekoColor(uint16_t word) {
  auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
  return (widen((word >> 10) & 0x1F) << 16) | (widen((word >> 5) & 0x1F) << 8) | widen(word & 0x1F);
}

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

size_t Card::RekoImageBytes(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return 0;
  const size_t pixels = size_t(width) * size_t(height);
  const size_t header = 4;
  return header + (depth == kRekoDirectDepth ? 2 * pixels : 2 * kRekoPaletteEntries + pixels);
}

bool Card::LoadFromReko(ByteReader& in, int16_t width, int16_t height, int depth) {
  const size_t bytes = RekoImageBytes(width, height, depth);
  // Checked before anything is allocated: the whole image must lie inside the data.
  if (bytes == 0 || bytes > in.Remaining()) return false;
  const std::span<const uint8_t> image = in.Take(bytes);
  const uint8_t* p = image.data() + 4;  // two 16-bit words that are not used

  Bitmap picture;
  try {
    picture.ResizeForOverwrite(width, height);
  } catch (const std::bad_alloc&) {
    in.Seek(in.Position() - bytes);
    return false;
  }
  uint32_t* out = picture.Data();
  const size_t count = size_t(width) * size_t(height);
  if (depth == kRekoDirectDepth) {
    for (size_t i = 0; i < count; ++i, p += 2) out[i] = FromRekoColor(Word(p));
  } else {
    uint32_t palette[kRekoPaletteEntries];
    for (int i = 0; i < kRekoPaletteEntries; ++i, p += 2) palette[i] = FromRekoColor(Word(p));
    for (size_t i = 0; i < count; ++i) out[i] = palette[p[i]];
  }
  SetImage(picture);
  return true;
}

void Card::TakeContentsFrom(Card& other) {
  if (&other == this) return;
  jpeg_ = other.jpeg_;
  jpegDecoded_ = other.jpegDecoded_;
  jpegBest_ = other.jpegBest_;
  original_ = other.original_;
  scaled_ = other.scaled_;
  pendingWidth_ = other.pendingWidth_;
  pendingHeight_ = other.pendingHeight_;
  scalePending_ = other.scalePending_;
  pendingPainter_ = other.pendingPainter_;
  value_ = other.value_;
  suit_ = other.suit_;
}
