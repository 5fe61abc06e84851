#pragma once

#include <string>

#include "Bitmap.h"

// Writers of the picture files that the editor imports, for tests that need real files.
// Each returns false when the file could not be written.

// A 24-bit Windows bitmap, bottom-up.
bool WriteBmpFile(const std::string& path, const Bitmap& picture);
// A GIF with a 3-3-2 colour map (colours whose channels are multiples of 0x24/0x55 survive).
bool WriteGifFile(const std::string& path, const Bitmap& picture);
// A baseline JPEG at quality 95.
bool WriteJpegFile(const std::string& path, const Bitmap& picture);

// A picture of four flat quadrants (red, green, blue, yellow from the top-left clockwise),
// each colour exact under the 3-3-2 colour map of the GIF writer.
Bitmap MakeQuadrants(int width, int height);
