#include "BmpCodec.h"

#include <algorithm>
#include <cstdlib>

#include <stb/stb_image.h>

#include "ByteReader.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;   // OS/2 header with 16-bit sizes
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
constexpr uint64_t kBytesHeldPerPixel = 8;

// Frees what stb_image returned on every path.
struct StbPixels {
  stbi_uc* pixels = nullptr;
  ~StbPixels() { stbi_image_free(pixels); }
};

// Checks the headers before stb_image sees the data: a bitmap whose pixel array runs past
// the end of the data is refused, since stb_image would allocate the whole picture and fill
// the missing part with zeros.
bool CheckHeaders(std::span<const uint8_t> data) {
  ByteReader in(data);
  uint8_t b = 0, m = 0;
  uint32_t pixelOffset = 0, headerSize = 0;
  in.ReadU8(b);
  in.ReadU8(m);
  in.Skip(8);
  in.ReadU32(pixelOffset);
  in.ReadU32(headerSize);
  if (in.Failed() || b != 'B' || m != 'M') return false;

  int64_t width = 0, height = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = kUncompressed;
  if (headerSize == kCoreHeaderSize) {
    uint16_t w = 0, h = 0, planes = 0;
    in.ReadU16(w);
    in.ReadU16(h);
    in.ReadU16(planes);
    in.ReadU16(bitsPerPixel);
    width = w;
    height = h;
  } else if (headerSize >= kInfoHeaderSize) {
    int32_t w = 0, h = 0;
    uint16_t planes = 0;
    in.ReadI32(w);
    in.ReadI32(h);
    in.ReadU16(planes);
    in.ReadU16(bitsPerPixel);
    in.ReadU32(compression);
    width = w;
    height = h < 0 ? -int64_t(h) : int64_t(h);
  } else {
    return false;
  }
  if (in.Failed() || width <= 0 || height <= 0) return false;
  if (uint64_t(width) * uint64_t(height) > kMaxPicturePixels) return false;
  // stb_image's copy of the picture and ours are held together for a moment.
  if (uint64_t(width) * uint64_t(height) * kBytesHeldPerPixel > kMaxDecodeBytes) return false;
  if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) {
    return false;
  }
  if (bitsPerPixel == 0 || bitsPerPixel > 32) return false;
  const uint64_t rowBytes = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
  // stb_image reads the pixels from the offset the file gives, or right after the headers.
  const uint64_t start = std::max<uint64_t>(pixelOffset, kFileHeaderSize + headerSize);
  return start + rowBytes * uint64_t(height) <= data.size();
}

}  // namespace

bool BmpCodec::Decode(std::span<const uint8_t> data, Bitmap& out) {
  if (data.size() > size_t(INT32_MAX) || !CheckHeaders(data)) return false;
  int width = 0, height = 0, channels = 0;
  StbPixels decoded;
  decoded.pixels = stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, 4);
  if (!decoded.pixels || width <= 0 || height <= 0) return false;
  if (uint64_t(width) * uint64_t(height) > kMaxPicturePixels) return false;
  Bitmap picture;
  picture.ResizeForOverwrite(width, height);
  uint32_t* p = picture.Data();
  const stbi_uc* s = decoded.pixels;
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, s += 4) {
    p[i] = Rgb(s[0], s[1], s[2]);
  }
  out = picture;
  return true;
}

std::vector<uint8_t> BmpCodec::Encode(const Bitmap& image) {
  if (image.IsEmpty()) return {};
  const uint32_t width = uint32_t(image.GetWidth());
  const uint32_t height = uint32_t(image.GetHeight());
  const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * height;
  ByteWriter out;
  out.Bytes().reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  out.WriteU8('B');
  out.WriteU8('M');
  out.WriteU32(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  out.WriteU32(0);
  out.WriteU32(kFileHeaderSize + kInfoHeaderSize);
  out.WriteU32(kInfoHeaderSize);
  out.WriteI32(int32_t(width));
  out.WriteI32(int32_t(height));  // positive: bottom row first
  out.WriteU16(1);
  out.WriteU16(24);
  out.WriteU32(kUncompressed);
  out.WriteU32(pixelBytes);
  out.WriteU32(2835);  // 72 dots per inch
  out.WriteU32(2835);
  out.WriteU32(0);
  out.WriteU32(0);
  // The rows go straight into the buffer, bottom row first; the padding stays 0.
  std::vector<uint8_t>& bytes = out.Bytes();
  const size_t headers = bytes.size();
  bytes.resize(headers + pixelBytes);
  uint8_t* to = bytes.data() + headers;
  for (int y = int(height) - 1; y >= 0; --y, to += rowBytes) {
    const uint32_t* row = image.Row(y);
    for (uint32_t x = 0; x < width; ++x) {
      to[3 * x] = uint8_t(row[x]);
      to[3 * x + 1] = uint8_t(row[x] >> 8);
      to[3 * x + 2] = uint8_t(row[x] >> 16);
    }
  }
  return std::move(bytes);
}
