#include "GifCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace {

struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  if (wanted <= 0) return 0;
  const size_t count = std::min(size_t(wanted), input->size - input->position);
  if (count == 0) return 0;
  std::memcpy(buffer, input->data + input->position, count);
  input->position += count;
  return int(count);
}

// Closes giflib's decoder on every path.
class GifDecoder {
 public:
  explicit GifDecoder(MemoryInput& input) {
    int error = 0;
    gif_ = DGifOpen(&input, ReadFromMemory, &error);
  }
  ~GifDecoder() {
    if (gif_) {
      int error = 0;
      DGifCloseFile(gif_, &error);
    }
  }
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;
  GifFileType* Get() const { return gif_; }

 private:
  GifFileType* gif_ = nullptr;
};

constexpr int kGraphicsControlMinLength = 4;
// A tiny stream must not make us fill a huge picture. An LZW code of at most 12 bits stands
// for at most 4096 pixels, so no GIF holds more than a few thousand pixels a byte; screens
// and frames up to 2048 x 2048 are taken whatever the stream's size.
constexpr uint64_t kMaxPixelsPerByte = 4096;
constexpr uint64_t kPixelsAlwaysAccepted = uint64_t(1) << 22;

bool Plausible(uint64_t pixels, size_t bytes) {
  return pixels <= kMaxPicturePixels && (pixels <= kPixelsAlwaysAccepted || pixels / kMaxPixelsPerByte <= bytes);
}
constexpr uint8_t kTransparentFlag = 0x01;

uint32_t ToPixel(const GifColorType& c) { return Rgb(c.Red, c.Green, c.Blue); }

// Reads extensions up to the first image descriptor; the transparent index of a graphic
// control block before it, or -1.
bool SkipToFirstImage(GifFileType* gif, int& transparent) {
  transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
    if (type != EXTENSION_RECORD_TYPE) return false;  // the stream ends without a frame
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= kGraphicsControlMinLength) {
      transparent = (block[1] & kTransparentFlag) ? block[4] : -1;
    }
    while (block) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
  }
}

}  // namespace

bool GifCodec::Decode(std::span<const uint8_t> data, Bitmap& out) {
  MemoryInput input{data.data(), data.size(), 0};
  GifDecoder decoder(input);
  GifFileType* gif = decoder.Get();
  if (!gif) return false;

  int transparent = -1;
  if (!SkipToFirstImage(gif, transparent)) return false;
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colors || colors->ColorCount <= 0 || !colors->Colors) return false;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return false;
  if (!Plausible(uint64_t(frame.Width) * uint64_t(frame.Height), data.size())) return false;

  int width = gif->SWidth;
  int height = gif->SHeight;
  if (width <= 0 || height <= 0) {
    width = frame.Left + frame.Width;
    height = frame.Top + frame.Height;
  }
  if (!Plausible(uint64_t(width) * uint64_t(height), data.size())) return false;

  const ColorMapObject* global = gif->SColorMap;
  const uint32_t background =
      (global && global->Colors && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < global->ColorCount)
          ? ToPixel(global->Colors[gif->SBackGroundColor])
          : kWhite;
  Bitmap picture(width, height, background);

  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = i < colors->ColorCount ? ToPixel(colors->Colors[i]) : kBlack;
  if (transparent >= 0) palette[transparent] = background;

  // Interlaced frames arrive in four passes: every 8th row from 0, every 8th from 4,
  // every 4th from 2, every 2nd from 1.
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  std::vector<GifPixelType> line(size_t(frame.Width));
  const int visibleWidth = std::max(0, std::min(frame.Width, width - frame.Left));
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? kPassStart[pass] : 0;
    const int step = frame.Interlace ? kPassStep[pass] : 1;
    for (int y = start; y < frame.Height; y += step) {
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
      const int row = frame.Top + y;
      if (row >= height || visibleWidth == 0) continue;
      uint32_t* target = picture.Row(row) + frame.Left;
      for (int x = 0; x < visibleWidth; ++x) target[x] = palette[line[size_t(x)]];
    }
  }
  out = picture;
  return true;
}
