#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Deck.h"

// Small pictures, files and decks that the card library's tests make for themselves.
namespace fixtures {

// A picture with some detail: a gradient with `tint` in blue and a little noise.
Bitmap Picture(int width, int height, uint8_t tint = 0, uint32_t seed = 1);

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// A GIF of one frame. `indices` holds width x height palette indices, top row first.
struct GifFrame {
  int screenWidth = 0;    // 0: the frame's size
  int screenHeight = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlace = false;
  int transparent = -1;   // palette index, or -1 for none
  int background = 0;     // index into the global map
  bool globalMap = true;  // else the palette is the frame's own map
  std::vector<uint32_t> palette;  // 2, 4, ... 256 colours
  std::vector<uint8_t> indices;
};
std::vector<uint8_t> MakeGif(const GifFrame& frame);

// A JPEG of `picture` (baseline, quality 75); a grayscale JPEG of its blue channel; a CMYK one.
std::vector<uint8_t> MakeJpeg(const Bitmap& picture);
std::vector<uint8_t> MakeGrayJpeg(int width, int height, uint8_t level);
std::vector<uint8_t> MakeCmykJpeg(int width, int height);
// A progressive grayscale JPEG that sends each of the 63 AC coefficients in its own scans,
// `passes` scans each (successive approximation), after one DC scan: 1 + 63 * passes scans.
std::vector<uint8_t> MakeManyScanJpeg(int passes);
// A flat grey progressive JPEG with full-size colour: the most coefficient memory a picture
// of that size needs to decode (3 x 2 bytes a pixel).
std::vector<uint8_t> MakeProgressiveJpeg(int width, int height);

// Fills a deck as the deck editor does: face i is value 1 + i mod 13 of suit i div 13, every
// card (back and placeholders too) a 176 x 260 picture of its own tint.
void FillDeck(Deck& deck, int width = 176, int height = 260);

// A REKO cardset. Image i (0 the back, 1-52 the faces, 53-56 the placeholders) has every
// pixel of colour word RekoWord(i), except pixel (1, 0) of image `extraImage`, which is `extra`.
struct RekoLayout {
  int width = 3;
  int height = 2;
  int depth = 16;  // 16 direct colour, anything else a palette before each image
  int count = 57;  // above 52: four placeholder images follow the faces
  int extraImage = -1;
  uint16_t extra = 0;
};
uint16_t RekoWord(int image);
std::vector<uint8_t> MakeReko(const RekoLayout& layout);

// Runs `read`, which opens the FIFO `fifo` that has no writer, and tells whether it returned
// within two seconds. When it did not, the FIFO gets a writer for a moment, so that the call
// ends and the test goes on.
bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& read);

// Counts the largest single request to operator new while an AllocationWatch lives.
class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  size_t Largest() const;
};

}  // namespace fixtures
