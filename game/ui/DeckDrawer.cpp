#include "DeckDrawer.h"

#include "Bitmap.h"
#include "Card.h"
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

}  // namespace

void DeckDrawer::Draw(Deck& deck, int width, int height) {
  if (width <= 0 || height <= 0) return;
  static const CardPainter painter(CardPainter::IndexFontFamily());
  const QSize size(width, height);
  deck.GetBack().SetScaledImage(ToBitmap(painter.Back(size)));
  const Bitmap placeholder = ToBitmap(painter.Placeholder(size));
  for (int k = 0; k < Deck::kPlaceholderCount; ++k) deck.GetPlaceholder(k)->SetScaledImage(placeholder);
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card* card = deck.GetCard(i);
    card->SetScaledImage(ToBitmap(painter.Face(card->GetValue(), card->GetSuit(), size)));
  }
}
