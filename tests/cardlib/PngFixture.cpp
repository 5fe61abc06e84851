/*
 * Builds PNG byte streams in memory for the tests, using libpng's write path with a callback that
 * appends to a std::vector. MakePng turns a PngPicture into a whole file, adding PLTE and tRNS
 * chunks when the picture asks for them. RgbPng packs 0xRRGGBB colours into 8-bit RGB rows.
 * SetPngSize patches an already written stream so its header claims another size, and it
 * recomputes the header checksum so that only the size is wrong.
 */
#include "PngFixture.h"

#include <stdexcept>

#include <png.h>
#include <zlib.h>

namespace fixtures {

namespace {

// The write callback for libpng: the io pointer is the vector passed to png_set_write_fn, and
// every chunk libpng emits is appended to the end of it in order.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void Flush(png_structp) {}

// The IHDR chunk's data starts after the 8-byte signature, its length and its type.
constexpr size_t kIhdrData = 16;
// The IHDR data is always 13 bytes: width (4), height (4), bit depth, colour type, compression,
// filter and interlace (1 each).
constexpr size_t kIhdrDataBytes = 13;

// Writes big-endian, as PNG stores integers: a value of 40 becomes the bytes 00 00 00 28.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> MakePng(const PngPicture& picture) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // When libpng reports an error it longjmps back here; the structs are freed before the throw so
  // the test fails without leaking.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng cannot write the test picture");
  }
  // This must come before png_write_info, or libpng would write the signature and header to its
  // default stream.
  png_set_write_fn(png, &out, AppendToVector, Flush);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth,
               picture.colorType, picture.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (uint32_t c : picture.palette) {
    // Splits 0xRRGGBB into its three bytes; png_byte keeps only the low 8 bits of each shift.
    palette.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!picture.transparency.empty()) {
    // A tRNS chunk for grey or RGB holds 16-bit sample values; for a palette, one alpha a
    // colour. libpng takes the former as a png_color_16.
    png_color_16 value{};
    // For a palette picture these bytes are the alpha of each entry in turn; for grey or RGB
    // libpng ignores them and uses `value`.
    std::vector<png_byte> alphas = picture.transparency;
    const auto& t = picture.transparency;
    // A grey key shorter than two bytes leaves the key at zero instead of reading past the vector.
    if (picture.colorType == PNG_COLOR_TYPE_GRAY && t.size() >= 2) value.gray = png_uint_16(t[0] << 8 | t[1]);
    if (picture.colorType == PNG_COLOR_TYPE_RGB && t.size() >= 6) {
      value.red = png_uint_16(t[0] << 8 | t[1]);
      value.green = png_uint_16(t[2] << 8 | t[3]);
      value.blue = png_uint_16(t[4] << 8 | t[5]);
    }
    png_set_tRNS(png, info, alphas.data(), int(alphas.size()), &value);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& row : picture.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  // Without this call libpng expects its caller to hand over each Adam7 pass. With it, libpng
  // takes whole rows and writes the passes itself.
  png_set_interlace_handling(png);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// `colors` must hold width * height entries in row order. Each row becomes 3 bytes a pixel, and
// the default colour type (2) and depth (8) are kept.
PngPicture RgbPng(int width, int height, const std::vector<uint32_t>& colors) {
  PngPicture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colors[size_t(y * width + x)];
      row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    p.rows.push_back(row);
  }
  return p;
}

void SetPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
  PutU32(png, kIhdrData, width);
  PutU32(png, kIhdrData + 4, height);
  // The CRC covers the chunk type and data: it starts at byte 12 (the "IHDR" type) and runs for 17
  // bytes. It is stored at byte 29, straight after the data.
  const uLong crc = crc32(0, png.data() + kIhdrData - 4, uInt(kIhdrDataBytes + 4));
  PutU32(png, kIhdrData + kIhdrDataBytes, uint32_t(crc));
}

}  // namespace fixtures
