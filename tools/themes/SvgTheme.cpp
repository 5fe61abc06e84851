/*
 * Turns one SVG card-theme document, read from disk and inflated when it starts with the gzip
 * magic bytes, into the 52 faces and the back of a Deck. Load keeps a QSvgRenderer and the file
 * name, and Draw needs that renderer, so Load must succeed first. Draw looks up and checks every
 * element before painting anything. It then paints each element over white into a local Deck, and
 * only after that moves the pictures into the caller's deck.
 */
#include "SvgTheme.h"

#include <cmath>
#include <vector>

#include <zlib.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "ByteReader.h"
#include "Deck.h"
#include "BitmapImage.h"

namespace {

constexpr uint8_t kGzipMagic[] = {0x1F, 0x8B};
// Window bits of 15 plus 16 tell zlib's inflateInit2 to use the largest window and to expect a
// gzip header and trailer rather than a raw zlib stream.
constexpr int kGzipWindowBits = 15 + 16;
// Output grows 1 MiB at a time, and each inflate call fills at most one such chunk.
constexpr size_t kInflateChunk = size_t(1) << 20;
constexpr int kRanks = 13;
constexpr const char* kRankNames[kRanks] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
constexpr const char* kSuitNames[] = {"club", "diamond", "heart", "spade"};  // in CardSuit's order
constexpr const char* kBackElement = "back";

// Inflates a gzip stream; false when it is damaged or inflates past `limit`.
bool Inflate(const std::vector<uint8_t>& in, size_t limit, QByteArray& out, std::string& error) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
    error = "cannot inflate";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = uInt(in.size());
  QByteArray result;
  int status = Z_OK;
  while (status == Z_OK) {
    // The size is checked before each chunk is inflated. A stream that ends inside the chunk that
    // started just below the limit is still accepted, so the result stays under the limit plus one
    // chunk.
    if (size_t(result.size()) >= limit) {
      inflateEnd(&stream);
      error = "inflates to more than " + std::to_string(limit >> 20) + " MiB";
      return false;
    }
    const qsizetype done = result.size();
    result.resize(done + qsizetype(kInflateChunk));
    stream.next_out = reinterpret_cast<Bytef*>(result.data() + done);
    stream.avail_out = uInt(kInflateChunk);
    status = inflate(&stream, Z_NO_FLUSH);
    // Shrinks the buffer back to what inflate actually wrote, so `result` never holds unwritten
    // bytes between chunks.
    result.resize(done + qsizetype(kInflateChunk - stream.avail_out));
    // Z_BUF_ERROR with no input left means inflate needs bytes the file lacks. The loop ends and
    // the Z_STREAM_END test below reports the stream as incomplete; Z_DATA_ERROR and other codes
    // also end the loop there.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the stream ends early
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    error = "is a damaged or incomplete gzip stream";
    return false;
  }
  out = std::move(result);
  return true;
}

// The element of a card, by either desktop's naming; empty when the document has neither.
QString FaceElement(const QSvgRenderer& renderer, int rank, int suit) {
  // KDE names the rank first and GNOME the suit first: rank 11 with suit 2 tries "queen_heart",
  // then "heart_queen". The KDE form wins when a document has both.
  const QString kde = QStringLiteral("%1_%2").arg(kRankNames[rank], kSuitNames[suit]);
  if (renderer.elementExists(kde)) return kde;
  const QString gnome = QStringLiteral("%1_%2").arg(kSuitNames[suit], kRankNames[rank]);
  if (renderer.elementExists(gnome)) return gnome;
  return {};
}

bool HasExtent(const QSvgRenderer& renderer, const QString& id) {
  // Bounds are mapped through the element's transform, so an element scaled to nothing is caught.
  // NaN fails the isfinite tests, and a zero or negative width or height fails the last two.
  const QRectF bounds = renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
  return std::isfinite(bounds.x()) && std::isfinite(bounds.y()) && std::isfinite(bounds.width()) &&
         std::isfinite(bounds.height()) && bounds.width() > 0 && bounds.height() > 0;
}

Bitmap DrawElement(QSvgRenderer& renderer, const QString& id, int width, int height) {
  // RGB32 has no alpha, so whatever the element leaves transparent shows as the white fill.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Rendering by id fits the element's own bounds onto the whole image, wherever the element sits
  // in the document.
  renderer.render(&painter, id, QRectF(0, 0, width, height));
  painter.end();
  return ToBitmap(image);
}

}  // namespace

// Defined here, where QSvgRenderer is a complete type, because the unique_ptr member's destructor
// needs it.
SvgTheme::SvgTheme() = default;
SvgTheme::~SvgTheme() = default;

bool SvgTheme::Load(const std::string& fileName, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(fileName, bytes, kMaxFileBytes)) {
    error = "cannot read " + fileName + " (missing, not a file, or larger than " +
            std::to_string(kMaxFileBytes >> 20) + " MiB)";
    return false;
  }
  QByteArray document;
  // Compression is recognised by the two gzip magic bytes, not by the .svgz extension, so a
  // renamed file still loads.
  if (bytes.size() >= 2 && bytes[0] == kGzipMagic[0] && bytes[1] == kGzipMagic[1]) {
    std::string why;
    if (!Inflate(bytes, kMaxDocumentBytes, document, why)) {
      error = fileName + " " + why;
      return false;
    }
  } else {
    document = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }
  auto renderer = std::make_unique<QSvgRenderer>();
  if (!renderer->load(document) || !renderer->isValid()) {
    error = fileName + " is not a valid SVG document";
    return false;
  }
  // The member is replaced only after the new document has parsed, so a failed Load keeps any
  // earlier document and file name.
  renderer_ = std::move(renderer);
  fileName_ = fileName;
  return true;
}

bool SvgTheme::Draw(int width, int height, Deck& deck, std::string& error) const {
  if (!renderer_) {
    error = "no SVG document loaded";
    return false;
  }
  std::vector<QString> faces;
  std::string missing;
  int missingCount = 0;
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    // Faces run suit by suit in groups of 13: i = 27 gives rank 1 ("2") and suit 2 ("heart").
    const int rank = i % kRanks;
    const int suit = i / kRanks;
    QString id = FaceElement(*renderer_, rank, suit);
    if (id.isEmpty() || !HasExtent(*renderer_, id)) {
      // Every missing card is counted, but only the first eight are named, which the ", ..." below
      // marks.
      if (missingCount++ < 8) {
        missing += std::string(missing.empty() ? "" : ", ") + kRankNames[rank] + "_" + kSuitNames[suit];
      }
    }
    // Pushed even when empty so that faces[i] stays aligned with card i. Empty ids are never
    // drawn, because any miss returns first.
    faces.push_back(id);
  }
  const QString back = QString::fromLatin1(kBackElement);
  const bool hasBack = renderer_->elementExists(back) && HasExtent(*renderer_, back);
  if (missingCount > 0 || !hasBack) {
    error = fileName_ + " lacks the elements of";
    if (missingCount > 0) {
      error += " " + std::to_string(missingCount) + " cards (" + missing + (missingCount > 8 ? ", ..." : "") + ")";
    }
    if (!hasBack) error += std::string(missingCount > 0 ? " and" : "") + " the back (\"back\")";
    return false;
  }
  // Pictures go into a local deck first, so `deck` is touched only after every element is drawn.
  // Its placeholders are left as they are.
  Deck drawn;
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    drawn.GetCard(i)->SetImage(DrawElement(*renderer_, faces[size_t(i)], width, height));
    // Values run 1 to 13 from the same index: i = 27 becomes value 2 of CardSuit 2.
    drawn.GetCard(i)->SetValue(uint8_t(1 + i % kRanks), CardSuit(i / kRanks));
  }
  drawn.GetBack().SetImage(DrawElement(*renderer_, back, width, height));
  for (int i = 0; i < Deck::kFaceCount; ++i) deck.GetCard(i)->TakeContentsFrom(*drawn.GetCard(i));
  deck.GetBack().TakeContentsFrom(drawn.GetBack());
  return true;
}
