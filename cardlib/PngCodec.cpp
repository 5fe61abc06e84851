#include "PngCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

// libpng reports fatal errors through a callback that must not return: it longjmps back to
// the one setjmp in RunDecode. RunDecode holds no C++ object of its own: every piece of
// state lives in a guard owned by the caller, whose destructor releases libpng's memory on
// every path.

namespace {

constexpr size_t kSignatureBytes = 8;
// A tiny stream must not make the decoder fill a huge picture. Deflate packs at most 1032
// bytes into one and a pixel takes at least one bit, so no PNG holds more than 8256 pixels a
// byte; pictures up to 2048 x 2048 are taken whatever the stream's size.
constexpr uint64_t kMaxPixelsPerByte = 8256;
constexpr uint64_t kPixelsAlwaysAccepted = uint64_t(1) << 22;
// libpng's own bounds: the largest side it reads at all (the pixel count is checked after),
// the most ancillary chunks it keeps, and the most memory one ancillary chunk may take.
constexpr png_uint_32 kMaxSide = 1u << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 64;
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 22;
constexpr uint8_t kOpaque = 0xFF;

// Ancillary chunks that mean nothing for a card picture: libpng skips them unread, so their
// compressed text or profiles are never inflated.
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kIgnoredChunkCount = 17;

struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep buffer, size_t wanted) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (wanted > input->size - input->position) png_error(png, "the stream ends early");
  std::memcpy(buffer, input->data + input->position, wanted);
  input->position += wanted;
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct Decoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemoryInput input{};
  Bitmap picture;
  std::vector<png_bytep> rows;

  Decoder() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~Decoder() { png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
};

bool Plausible(uint64_t pixels, size_t bytes) {
  return pixels <= kMaxPicturePixels && (pixels <= kPixelsAlwaysAccepted || pixels / kMaxPixelsPerByte <= bytes);
}

bool RunDecode(Decoder* d) {
  png_structp png = d->png;
  png_infop info = d->info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &d->input, ReadFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!Plausible(uint64_t(width) * height, d->input.size)) return false;

  // Every colour type becomes 8-bit B, G, R, A in memory: one little-endian word each, the
  // bitmap's layout with alpha in the top byte.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;

  d->picture.ResizeForOverwrite(int(width), int(height));
  if (d->picture.IsEmpty()) return false;
  d->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) d->rows[y] = reinterpret_cast<png_bytep>(d->picture.Row(int(y)));
  png_read_image(png, d->rows.data());
  return true;
}

// Composes each pixel onto white by its alpha and clears the top byte.
void ComposeOntoWhite(Bitmap& picture) {
  uint32_t* pixel = picture.Data();
  const size_t count = size_t(picture.GetWidth()) * size_t(picture.GetHeight());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t alpha = pixel[i] >> 24;
    if (alpha == kOpaque) {
      pixel[i] &= 0x00FFFFFFu;
      continue;
    }
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t channel = (pixel[i] >> shift) & 0xFF;
      result |= ((channel * alpha + 0xFF * (kOpaque - alpha) + 127) / 255) << shift;
    }
    pixel[i] = result;
  }
}

}  // namespace

bool PngCodec::Decode(std::span<const uint8_t> data, Bitmap& out) {
  if (data.size() < kSignatureBytes || png_sig_cmp(data.data(), 0, kSignatureBytes) != 0) return false;
  Decoder decoder;
  if (!decoder.png || !decoder.info) return false;
  decoder.input = {data.data(), data.size(), 0};
  if (!RunDecode(&decoder)) return false;
  ComposeOntoWhite(decoder.picture);
  out = decoder.picture;
  return true;
}
