#pragma once

#include <cstdint>
#include <vector>

// PNG streams that the tests make for themselves, written by libpng.
namespace fixtures {

// One picture as PNG stores it: `rows` holds each row's samples packed as the format packs
// them (bit depths below 8 several to a byte, 16-bit samples big-endian), top row first.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colorType = 2;  // PNG's colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bitDepth = 8;
  bool interlace = false;                  // Adam7
  std::vector<uint32_t> palette;           // 0xRRGGBB, colour type 3
  std::vector<uint8_t> transparency;       // the tRNS chunk's bytes, empty for none
  std::vector<std::vector<uint8_t>> rows;
};
std::vector<uint8_t> MakePng(const PngPicture& picture);

// An RGB picture of 8 bits a sample: pixel (x, y) is 0xRRGGBB `colors[y * width + x]`.
PngPicture RgbPng(int width, int height, const std::vector<uint32_t>& colors);

// Gives the IHDR chunk of `png` a new width and height, with its checksum made right.
void SetPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);

}  // namespace fixtures
