#include "DeckDrawer.h"

#include "Bitmap.h"
#include "CardPainter.h"
#include "Deck.h"

#include <QImage>

namespace {

Bitmap ToBitmap(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < image.width(); ++x) row[x] = line[x] & 0x00FFFFFF;
  }
  return bitmap;
}

const CardPainter& Painter() {
  static const CardPainter painter(CardPainter::IndexFontFamily());
  return painter;
}

}  // namespace

Card::Painter DeckDrawer::PainterFor(Deck& deck) {
  return [&deck](const Card& card, int width, int height, Bitmap& out) {
    if (width <= 0 || height <= 0) return false;
    const QSize size(width, height);
    if (&card == &deck.GetBack()) {
      out = ToBitmap(Painter().Back(size));
      return true;
    }
    for (int k = 0; k < Deck::kPlaceholderCount; ++k) {
      if (&card == deck.GetPlaceholder(k)) {
        out = ToBitmap(Painter().Placeholder(size));
        return true;
      }
    }
    if (card.GetValue() < 1 || card.GetValue() > 13) return false;
    out = ToBitmap(Painter().Face(card.GetValue(), card.GetSuit(), size));
    return true;
  };
}
