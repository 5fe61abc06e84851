#include "PictureFiles.h"

#include <gif_lib.h>

#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool WriteBmpFile(const std::string& path, const Bitmap& picture) {
  const int w = picture.GetWidth();
  const int h = picture.GetHeight();
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, uint32_t(54 + stride * h), 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(w), 4);
  PutLe(out, uint32_t(h), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, uint32_t(stride * h), 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) PutLe(out, picture.GetPixel(x, y) & 0xFFFFFF, 3);
    for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
  }
  File f(std::fopen(path.c_str(), "wb"));
  return f && std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

bool WriteGifFile(const std::string& path, const Bitmap& picture) {
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i].Red = GifByteType(((i >> 5) & 7) * 255 / 7);
    colors[i].Green = GifByteType(((i >> 2) & 7) * 255 / 7);
    colors[i].Blue = GifByteType((i & 3) * 255 / 3);
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(256, colors);
  bool ok = EGifPutScreenDesc(gif, picture.GetWidth(), picture.GetHeight(), 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.GetWidth(), picture.GetHeight(), false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(size_t(picture.GetWidth()));
  for (int y = 0; ok && y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const uint32_t p = picture.GetPixel(x, y);
      const int r = int((p >> 16) & 0xFF) * 7 / 255;
      const int g = int((p >> 8) & 0xFF) * 7 / 255;
      const int b = int(p & 0xFF) * 3 / 255;
      line[size_t(x)] = GifPixelType((r << 5) | (g << 2) | b);
    }
    ok = EGifPutLine(gif, line.data(), picture.GetWidth()) == GIF_OK;
  }
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}

bool WriteJpegFile(const std::string& path, const Bitmap& picture) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f.get());
  info.image_width = JDIMENSION(picture.GetWidth());
  info.image_height = JDIMENSION(picture.GetHeight());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(picture.GetWidth()) * 3);
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const uint32_t p = picture.GetPixel(x, y);
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

Bitmap MakeQuadrants(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      uint32_t color = kRed;
      if (right && !bottom) color = Rgb(0, 255, 0);
      if (right && bottom) color = Rgb(0, 0, 255);
      if (!right && bottom) color = Rgb(255, 255, 0);
      picture.SetPixel(x, y, color);
    }
  }
  return picture;
}
