/*
 * Makes the inputs that the card library's tests use: noisy gradient pictures, a temporary folder
 * that removes itself, GIF and JPEG files written with giflib and libjpeg, REKO cardset bytes and
 * filled decks. It also replaces the global operator new and delete, so that an AllocationWatch
 * can record the largest single request made while it lives; the two file-level variables are the
 * state that the operator and the watch share. ReturnsWithoutWaiting runs a read on another thread
 * and releases it if it is stuck opening a FIFO.
 */
#include "Fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <unistd.h>
#include <fstream>
#include <new>
#include <random>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>

#include "ByteReader.h"
#include "JpegCodec.h"

namespace {

// The constructor of a watch resets largest and its destructor clears watching, so a watch made
// inside another ends the outer one's recording.
bool watching = false;
size_t largest = 0;

}  // namespace

// Replacing the global allocation functions lets a test see what the library asks for.
// They are malloc and free underneath, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  // The size is recorded before malloc, so a request that fails still counts. A size of 0 asks for
  // 1 byte so that each call gets a distinct non-null pointer.
  if (watching && size > largest) largest = size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The array form goes through the single form, so it is recorded too.
void* operator new[](size_t size) { return operator new(size); }
// Every delete form frees with free, to match the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace fixtures {

AllocationWatch::AllocationWatch() {
  largest = 0;
  watching = true;
}
AllocationWatch::~AllocationWatch() { watching = false; }
size_t AllocationWatch::Largest() const { return largest; }

// Red rises with x, green with y, and blue is `tint`; noise of 0 to 15 from `seed` is added to red
// and green, wrapping at 256. For width 8 and x = 7, red is 7 * 255 / 8 = 223 plus noise, so at
// most 238.
Bitmap Picture(int width, int height, uint8_t tint, uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int noise = int(random() % 16);
      b.SetPixel(x, y, Rgb(uint8_t((x * 255 / std::max(width, 1) + noise) & 0xFF),
                           uint8_t((y * 255 / std::max(height, 1) + noise) & 0xFF), tint));
    }
  }
  return b;
}

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it is given the string's own writable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "zel-cardlib-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  // A test may have made a folder read-only; give it back before removing it.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
  // The error_code overloads keep the destructor from throwing.
  std::filesystem::remove_all(path_, error);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Truncates and rewrites the file at the same path instead of replacing it, so a descriptor
  // already open on it sees the new bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& read) {
  // launch::async forces a separate thread, so wait_for can time out while `read` is blocked.
  auto done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return true;
  // The reader waits in open(): a writer that comes and goes releases it.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // Opening the write end with O_NONBLOCK succeeds only while a reader is waiting; otherwise it
  // fails and there is nothing to close.
  if (writer >= 0) ::close(writer);
  // Waits for the reader to finish, because `read` may refer to the caller's locals.
  done.wait();
  return false;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// giflib's output callback: UserData is the vector passed to EGifOpen, and returning `length`
// tells giflib that every byte was taken.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

ColorMapObject* MakeMap(const std::vector<uint32_t>& palette) {
  std::vector<GifColorType> colors;
  // Splits each 0xRRGGBB word into red, green and blue.
  for (uint32_t c : palette) colors.push_back(GifColorType{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return GifMakeMapObject(int(colors.size()), colors.data());
}

}  // namespace

std::vector<uint8_t> MakeGif(const GifFrame& f) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = MakeMap(f.palette);
  // A screen size of 0 means the frame's own size.
  const int sw = f.screenWidth ? f.screenWidth : f.width;
  const int sh = f.screenHeight ? f.screenHeight : f.height;
  // The palette is the global map here, or the frame's local map in the image descriptor below.
  EGifPutScreenDesc(gif, sw, sh, 8, f.background, f.globalMap ? map : nullptr);
  if (f.transparent >= 0) {
    // In the graphics control block, 0x01 sets the transparent-colour flag, the next two bytes are
    // a zero delay, and the last byte is the transparent index.
    const GifByteType control[4] = {0x01, 0, 0, GifByteType(f.transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, f.globalMap ? nullptr : map);
  std::vector<int> order;
  if (f.interlace) {
    // Interlaced GIF row order: every eighth row from 0, then from 4, then every fourth row from
    // 2, then the odd rows; a height of 5 gives 0, 4, 2, 1, 3.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < f.height; y += step[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < f.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // Row y of `indices`; rows are written in the order built above.
    std::vector<GifPixelType> line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    EGifPutLine(gif, line.data(), f.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

std::vector<uint8_t> MakeJpeg(const Bitmap& picture) {
  std::vector<uint8_t> out;
  if (!JpegCodec::Encode(picture, out)) throw std::runtime_error("encode failed");
  return out;
}

namespace {

// Writes `height` copies of one row with `level` in every component, so the picture is flat.
// jpeg_mem_dest lets libjpeg allocate the output buffer, which is copied out and freed with free
// after the compressor is destroyed.
std::vector<uint8_t> Compress(int width, int height, J_COLOR_SPACE space, int components, uint8_t level) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width * components), level);
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace

std::vector<uint8_t> MakeGrayJpeg(int width, int height, uint8_t level) {
  return Compress(width, height, JCS_GRAYSCALE, 1, level);
}

std::vector<uint8_t> MakeManyScanJpeg(int passes) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  std::vector<jpeg_scan_info> scans;
  // Fields are component count, component indices, Ss, Se, Ah and Al; this first scan carries only
  // the DC coefficient.
  scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, 0, 0, 0, 0});
  for (int k = 1; k < 64; ++k) {
    // First the top bits, then one more bit a scan: Al = passes-1 down to 0.
    scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, passes - 1});
    // Refinement scans with Ah = al + 1. With passes = 3, each k gets (Ah 0, Al 2), (Ah 2, Al 1)
    // and (Ah 1, Al 0), for 1 + 63 x 3 = 190 scans.
    for (int al = passes - 2; al >= 0; --al) scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, al + 1, al});
  }
  // libjpeg reads the scan script while it compresses, so `scans` must stay unchanged until
  // jpeg_finish_compress; it lives until the function returns.
  info.scan_info = scans.data();
  info.num_scans = int(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(16);
  for (int y = 0; y < 16; ++y) {
    // A pattern that varies across each row and from row to row, so the picture is not flat.
    for (int x = 0; x < 16; ++x) row[size_t(x)] = uint8_t((x * 37 + y * 91) & 0xFF);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> MakeProgressiveJpeg(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Sampling factors of 1 for all three components keep colour at full size, with no subsampling.
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3, 0x80);
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// Each of the four components is 100 throughout.
std::vector<uint8_t> MakeCmykJpeg(int width, int height) { return Compress(width, height, JCS_CMYK, 4, 100); }

uint16_t RekoWord(int image) { return uint16_t(image + 1); }  // blue and green bits only

std::vector<uint8_t> MakeReko(const RekoLayout& s) {
  constexpr int kImagesWithPlaceholders = 57;
  ByteWriter w;
  for (char c : std::string("PCREKO")) w.WriteU8(uint8_t(c));
  w.WriteU16(0x1234);
  w.WriteU32(0xAAAAAAAA);
  w.WriteU32(0xBBBBBBBB);
  w.WriteU16(uint16_t(s.width));
  w.WriteU16(uint16_t(s.height));
  w.WriteU8(uint8_t(s.depth));
  w.WriteU8(uint8_t(s.count));
  // A count above 52 means four placeholder images follow the faces (57 images); otherwise only
  // the back and the faces (53).
  const int images = s.count > 52 ? kImagesWithPlaceholders : 53;
  for (int i = 0; i < images; ++i) {
    // Each image begins with two 0xFFFF words.
    w.WriteU16(0xFFFF);
    w.WriteU16(0xFFFF);
    if (s.depth == 16) {
      // In row-major order, pixel index 1 is (1, 0) whenever the width is at least 2.
      for (int p = 0; p < s.width * s.height; ++p) w.WriteU16(p == 1 && i == s.extraImage ? s.extra : RekoWord(i));
    } else {
      // Palette: entry 0 is this image's word, entry 1 the extra colour, the rest anything.
      for (int e = 0; e < 256; ++e) w.WriteU16(e == 0 ? RekoWord(i) : e == 1 ? s.extra : uint16_t(e * 97));
      // Index 0 selects the image's word from its palette, and index 1 the extra colour.
      for (int p = 0; p < s.width * s.height; ++p) w.WriteU8(p == 1 && i == s.extraImage ? 1 : 0);
    }
  }
  return w.Bytes();
}

// Every card gets its own seed: 999 for the back, 0 to 51 for the faces and 100 to 103 for the
// placeholders.
void FillDeck(Deck& deck, int width, int height) {
  deck.GetBack().SetImage(Picture(width, height, 200, 999));
  for (int i = 0; i < Deck::kFaceCount; ++i) {
    Card& face = *deck.GetCard(i);
    face.SetValue(uint8_t(1 + i % 13), CardSuit(i / 13));
    face.SetImage(Picture(width, height, uint8_t(i * 4), uint32_t(i)));
  }
  for (int i = 0; i < Deck::kPlaceholderCount; ++i) {
    deck.GetPlaceholder(i)->SetImage(Picture(width, height, uint8_t(220 + i), uint32_t(100 + i)));
  }
}

}  // namespace fixtures
