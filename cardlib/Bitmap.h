#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A 32-bit picture: each pixel one word with blue in bits 0-7, green in 8-15, red in 16-23;
// bits 24-31 are carried along but mean nothing. Row 0 is the top row, rows are packed
// (the stride is the width).
//
// Copies share their pixels until one of them is written to (copy-on-write), so a card's
// loaded picture and its scaled bitmap at the same size cost one buffer, not two. Every
// non-const accessor of the pixels makes the buffer this bitmap's own first.
class Bitmap {
 public:
  Bitmap() = default;
  // A width x height bitmap filled with `fill`; a negative size counts as 0.
  Bitmap(int width, int height, uint32_t fill = 0);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  size_t GetByteSize() const { return size_t(width_) * size_t(height_) * 4; }

  // Gives the bitmap the new size; every pixel becomes `fill`. Negative sizes count as 0.
  void Resize(int width, int height, uint32_t fill = 0);
  // Gives the bitmap the new size with pixels of unspecified value, for code that writes
  // every pixel next (decoders, the filter): it saves filling memory that is overwritten.
  void ResizeForOverwrite(int width, int height);
  void Clear() { Resize(0, 0); }
  void Fill(uint32_t color);

  uint32_t* Data();
  const uint32_t* Data() const { return pixels_ ? pixels_->data() : nullptr; }
  uint32_t* Row(int y) { return Data() + size_t(y) * size_t(width_); }
  const uint32_t* Row(int y) const { return Data() + size_t(y) * size_t(width_); }

  // Unchecked: (x, y) must lie inside the bitmap.
  uint32_t GetPixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, uint32_t color) { Row(y)[x] = color; }

  // True when both have the same size and the same words, bits 24-31 included.
  bool operator==(const Bitmap& other) const;

  // True when this bitmap and `other` share one pixel buffer (for tests of the sharing).
  bool SharesPixelsWith(const Bitmap& other) const {
    return pixels_ && pixels_ == other.pixels_;
  }

 private:
  // The pixel store: a vector whose elements start uninitialised unless a value is given,
  // so that ResizeForOverwrite costs no filling.
  template <typename T>
  struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using Pixels = std::vector<uint32_t, UninitialisedAllocator<uint32_t>>;

  void Detach();

  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<Pixels> pixels_;
};

// The largest picture a decoder accepts (8192 x 8192 pixels, 256 MiB as a Bitmap): a file
// that claims more is refused before anything is allocated for it.
constexpr size_t kMaxPicturePixels = size_t(1) << 26;
// The most a decoder may take for its own buffers beside the picture it makes (64 MiB), so
// that decoding one picture takes at most kMaxDecodeBytes (320 MiB) all told.
constexpr size_t kMaxDecoderBytes = size_t(64) << 20;
constexpr size_t kMaxDecodeBytes = kMaxPicturePixels * 4 + kMaxDecoderBytes;

// Colours as the bitmap stores them.
constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
