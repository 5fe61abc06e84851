#pragma once

#include <cstdint>
#include <string>

#include "BaseRecord.h"
#include "Canvas.h"

// One card image of a deck project: the picture file chosen for it and the crop rectangle
// set on it, in picture pixels. A crop is in force when its width or height is non-zero;
// all four zero means the whole picture.
//
// Record in the project file (little-endian): a 32-bit 0, crop top, left, width, height
// (signed 32-bit each), then the path as a BaseRecord string.
class CardInfo : public BaseRecord {
 public:
  // The path and the record's size without it (the five words and the length word).
  static constexpr size_t kFixedSize = 24;

  std::string path;  // the picture file's full path as the file system spells it; empty: none
  int32_t cropTop = 0;
  int32_t cropLeft = 0;
  int32_t cropWidth = 0;
  int32_t cropHeight = 0;

  // Empty path, zero crop.
  void Clear();
  bool HasPicture() const { return !path.empty(); }
  bool HasCrop() const { return cropWidth != 0 || cropHeight != 0; }
  void SetCrop(int left, int top, int width, int height);

  // The crop rectangle cut to a picture of width x height, or an empty rectangle when no crop
  // is in force or it covers no pixel of the picture. Crops read from a file may hold any
  // numbers; only this cut rectangle is ever used to cut a picture.
  Rect CropWithin(int width, int height) const;

  void Save(ByteWriter& out) const;
  // Reads one record. All or nothing: false, and the record untouched, when the input ends
  // before the record does.
  bool Load(ByteReader& in);

  bool operator==(const CardInfo& other) const {
    return path == other.path && cropTop == other.cropTop && cropLeft == other.cropLeft &&
           cropWidth == other.cropWidth && cropHeight == other.cropHeight;
  }
};
