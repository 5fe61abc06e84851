#include "Bitmap.h"

#include <algorithm>
#include <cstring>

Bitmap::Bitmap(int width, int height, uint32_t fill) { Resize(width, height, fill); }

void Bitmap::Resize(int width, int height, uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    pixels_.reset();
    return;
  }
  pixels_ = std::make_shared<Pixels>(size_t(width_) * size_t(height_), fill);
}

void Bitmap::ResizeForOverwrite(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    pixels_.reset();
    return;
  }
  pixels_ = std::make_shared<Pixels>(size_t(width_) * size_t(height_));
}

void Bitmap::Fill(uint32_t color) {
  if (IsEmpty()) return;
  uint32_t* p = Data();
  std::fill(p, p + size_t(width_) * size_t(height_), color);
}

uint32_t* Bitmap::Data() {
  Detach();
  return pixels_ ? pixels_->data() : nullptr;
}

void Bitmap::Detach() {
  if (pixels_ && pixels_.use_count() > 1) {
    pixels_ = std::make_shared<Pixels>(*pixels_);
  }
}

bool Bitmap::operator==(const Bitmap& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (IsEmpty() || pixels_ == other.pixels_) return true;
  return std::memcmp(Data(), other.Data(), GetByteSize()) == 0;
}
