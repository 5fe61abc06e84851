/*
 * Converts pictures between Qt images and the card library's Bitmap, whose pixels keep red, green
 * and blue in the low 24 bits of each uint32_t with the top byte cleared.
 */
#include "BitmapImage.h"

#include <QPainter>

Bitmap ToBitmap(const QImage& picture) {
  QImage image = picture;
  // Translucent pixels are painted over an opaque white canvas, so partly transparent pixels come
  // out blended with white.
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  } else {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  Bitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < image.width(); ++x) row[x] = line[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

QImage ToImage(const Bitmap& bitmap) {
  QImage image(bitmap.GetWidth(), bitmap.GetHeight(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    const uint32_t* row = bitmap.Row(y);
    // The top byte is set to 0xFF, so every pixel is opaque in Format_RGB32.
    for (int x = 0; x < bitmap.GetWidth(); ++x) line[x] = row[x] | 0xFF000000u;
  }
  return image;
}
