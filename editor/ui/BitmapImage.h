#pragma once

#include "Bitmap.h"

#include <QImage>

// A QImage over a card-library bitmap's pixels (Format_RGB32: the same word layout), without
// copying; valid while the bitmap is alive and unchanged. Empty for an empty bitmap.
inline QImage WrapBitmap(const Bitmap& bitmap) {
  if (bitmap.IsEmpty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.GetWidth(), bitmap.GetHeight(),
                qsizetype(bitmap.GetWidth()) * 4, QImage::Format_RGB32);
}
