#pragma once

#include <QImage>

#include "Bitmap.h"

// Pictures between Qt and the card library. Alpha is composed onto white.
Bitmap ToBitmap(const QImage& image);
QImage ToImage(const Bitmap& bitmap);
