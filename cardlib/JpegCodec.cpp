#include "JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors through a callback that must not return. We longjmp back to
// the one setjmp of each operation. The functions that call setjmp hold no C++ object of
// their own: every piece of state lives in a guard owned by the caller, whose destructor
// releases libjpeg's memory on every path.

namespace {

// Memory libjpeg may take for its own buffers, beside the picture it decodes: the coefficient
// arrays of a progressive picture (2 bytes for each sample) must fit in it. That is enough for
// progressive pictures of about 22 million pixels with half-size colour, 11 million with
// full-size colour; baseline pictures need only a few rows at a time.
constexpr long kMaxDecoderMemory = kMaxDecoderBytes;
// A tiny stream must not make the decoder work on a huge picture. Huffman coding spends at
// least one bit on each 8 x 8 block, so no JPEG of that kind holds more than 512 pixels a
// byte; twice that is allowed, and pictures up to 2048 x 2048 are taken whatever their size.
constexpr uint64_t kMaxPixelsPerByte = 1024;
constexpr uint64_t kPixelsAlwaysAccepted = uint64_t(1) << 22;
// Real progressive pictures have about ten scans; thousands would make the decoder run over
// the whole picture thousands of times.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are ignored except those that say the data ended before the picture was
// complete (the file, or a scan's data): libjpeg would fill the rest with grey, we refuse
// the picture.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)) {
    OnError(info);
  }
}

void OnProgress(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    OnError(info);
  }
}

void OnOutput(j_common_ptr) {}

void InstallErrorManager(ErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = OnError;
  manager.pub.emit_message = OnMessage;
  manager.pub.output_message = OnOutput;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager error{};
  jpeg_progress_mgr progress{};
  Bitmap picture;
  std::vector<uint32_t> rows;  // libjpeg's output rows before they go into the picture

  Decompressor() {
    InstallErrorManager(error);
    info.err = &error.pub;
    jpeg_create_decompress(&info);
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

struct Compressor {
  jpeg_compress_struct info{};
  ErrorManager error{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  Compressor() {
    InstallErrorManager(error);
    info.err = &error.pub;
    jpeg_create_compress(&info);
  }
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

bool RunDecode(Decompressor* d, const uint8_t* data, unsigned long size, JpegMode mode) {
  if (setjmp(d->error.jump)) return false;
  jpeg_decompress_struct& info = d->info;
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  const uint64_t pixels = uint64_t(info.image_width) * info.image_height;
  if (pixels > kMaxPicturePixels) return false;
  if (pixels > kPixelsAlwaysAccepted && pixels / kMaxPixelsPerByte > size) return false;
  info.out_color_space = JCS_EXT_BGRX;
  info.scale_num = 1;
  info.scale_denom = 1;
  info.buffered_image = FALSE;
  info.quantize_colors = FALSE;
  if (mode == JpegMode::Fast) {
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
  } else {
    info.dct_method = JDCT_ISLOW;
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 4) return false;
  d->picture.ResizeForOverwrite(int(info.output_width), int(info.output_height));
  if (d->picture.IsEmpty()) return false;
  // libjpeg writes a few rows at a time into a small buffer that stays in the cache; each
  // row is then copied into the picture with the fourth byte cleared (libjpeg sets it to
  // 0xFF, our bitmaps keep it 0). Decoding straight into the picture would be no faster:
  // libjpeg-turbo writes aligned rows past the cache, and the second pass that clears the
  // fourth byte would then read them back from memory. The buffer is one word off 16-byte
  // alignment on purpose, so libjpeg uses ordinary stores.
  const size_t width = info.output_width;
  const int rowsAtOnce = std::max(1, info.rec_outbuf_height);
  d->rows.resize(width * size_t(rowsAtOnce) + 4);
  uint32_t* buffer = d->rows.data() + 1;
  JSAMPROW rows[16];
  const int batch = std::min(rowsAtOnce, 16);
  for (int i = 0; i < batch; ++i) rows[i] = reinterpret_cast<JSAMPROW>(buffer + size_t(i) * width);
  while (info.output_scanline < info.output_height) {
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION got = jpeg_read_scanlines(&info, rows, JDIMENSION(batch));
    if (got == 0) return false;
    for (JDIMENSION i = 0; i < got; ++i) {
      const uint32_t* from = buffer + size_t(i) * width;
      uint32_t* to = d->picture.Row(int(first + i));
      for (size_t x = 0; x < width; ++x) to[x] = from[x] & 0x00FFFFFFu;
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool RunReadHeader(Decompressor* d, const uint8_t* data, unsigned long size) {
  if (setjmp(d->error.jump)) return false;
  jpeg_mem_src(&d->info, data, size);
  jpeg_read_header(&d->info, TRUE);
  return true;
}

bool RunEncode(Compressor* c, const Bitmap* image) {
  if (setjmp(c->error.jump)) return false;
  jpeg_compress_struct& info = c->info;
  jpeg_mem_dest(&info, &c->buffer, &c->size);
  info.image_width = JDIMENSION(image->GetWidth());
  info.image_height = JDIMENSION(image->GetHeight());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  info.dct_method = JDCT_ISLOW;
  info.smoothing_factor = 0;
  info.optimize_coding = FALSE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(image->Row(int(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

bool JpegCodec::Decode(std::span<const uint8_t> data, JpegMode mode, Bitmap& out) {
  if (data.empty() || data.size() > 0xFFFFFFFFu) return false;
  Decompressor decompressor;
  if (!RunDecode(&decompressor, data.data(), static_cast<unsigned long>(data.size()), mode)) return false;
  out = decompressor.picture;
  return true;
}

bool JpegCodec::ReadSize(std::span<const uint8_t> data, int& width, int& height) {
  if (data.empty() || data.size() > 0xFFFFFFFFu) return false;
  Decompressor decompressor;
  if (!RunReadHeader(&decompressor, data.data(), static_cast<unsigned long>(data.size()))) return false;
  const jpeg_decompress_struct& info = decompressor.info;
  if (info.image_width == 0 || info.image_height == 0) return false;
  width = int(info.image_width);
  height = int(info.image_height);
  return true;
}

bool JpegCodec::Encode(const Bitmap& image, std::vector<uint8_t>& out) {
  if (image.IsEmpty()) return false;
  Compressor compressor;
  if (!RunEncode(&compressor, &image)) return false;
  out.assign(compressor.buffer, compressor.buffer + compressor.size);
  return true;
}
