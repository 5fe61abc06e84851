/*
 * Saves and loads one card record and cuts its crop to a given picture. Load reads into a
 * temporary record and copies it in only when the whole record was read.
 */
#include "CardInfo.h"

#include <algorithm>

#include "ByteReader.h"

void CardInfo::Clear() { *this = CardInfo(); }

void CardInfo::SetCrop(int left, int top, int width, int height) {
  cropLeft = left;
  cropTop = top;
  cropWidth = width;
  cropHeight = height;
}

Rect CardInfo::CropWithin(int width, int height) const {
  if (!HasCrop() || cropWidth <= 0 || cropHeight <= 0) return Rect{};
  // 64-bit: the file may hold values whose sum overflows 32 bits.
  const int64_t right = std::min<int64_t>(int64_t(cropLeft) + cropWidth, width);
  const int64_t bottom = std::min<int64_t>(int64_t(cropTop) + cropHeight, height);
  // A negative left or top is lifted to 0, and a right or bottom that falls below 0 is lifted to 0
  // as well.
  const Rect cut{std::max(cropLeft, 0), std::max(cropTop, 0), int(std::max<int64_t>(right, 0)),
                 int(std::max<int64_t>(bottom, 0))};
  return cut.IsEmpty() ? Rect{} : cut;
}

void CardInfo::Save(ByteWriter& out) const {
  out.WriteU32(0);
  out.WriteI32(cropTop);
  out.WriteI32(cropLeft);
  out.WriteI32(cropWidth);
  out.WriteI32(cropHeight);
  WriteString(out, path);
}

bool CardInfo::Load(ByteReader& in) {
  CardInfo read;
  uint32_t reserved = 0;
  // The reserved word is discarded. A failure here or in the four reads below is seen only through
  // in.Failed() afterwards.
  in.ReadU32(reserved);
  in.ReadI32(read.cropTop);
  in.ReadI32(read.cropLeft);
  in.ReadI32(read.cropWidth);
  in.ReadI32(read.cropHeight);
  if (in.Failed() || !ReadString(in, read.path)) return false;
  *this = std::move(read);
  return true;
}
