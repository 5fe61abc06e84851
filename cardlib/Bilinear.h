#pragma once

#include "Bitmap.h"

// Resamples `source` into `dest` at width x height with the card library's bilinear filter.
// Sample positions are not centred (destination x samples source x * Ws / W), the last
// source column and row are copied rather than interpolated, and every step uses 32-bit
// float arithmetic, so results are bit-for-bit reproducible. An empty source leaves `dest`
// untouched. Both bitmaps stay owned by the caller; they must be different objects.
void BilinearFilter(const Bitmap& source, Bitmap& dest, int width, int height);
