// hostile_files OUTDIR: writes the files of the hostile-file campaign (hostile.sh) into OUTDIR.
// Every file is small on disk or sparse, yet claims or holds far more than any real deck:
// decks whose records hold huge JPEG pictures, REKO cardsets that decode to gigabytes,
// pictures that take hundreds of megabytes to decode, cut and padded files, and project files
// that name all of them. Special files (FIFOs, devices, symlink loops) are made by the script.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <unistd.h>

#include "Bitmap.h"
#include "ByteReader.h"
#include "DeckProject.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 57;
constexpr int kHuge = 8192;
constexpr uint64_t kSparseBytes = uint64_t(10) << 30;

fs::path out;

void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + name);
}

// `bytes`, then a hole up to `size` bytes: a file that large on which nothing is written.
void WriteSparse(const std::string& name, const std::vector<uint8_t>& bytes, uint64_t size) {
  Write(name, bytes);
  if (::truncate((out / name).c_str(), off_t(size)) != 0) throw std::runtime_error("cannot grow " + name);
}

struct JpegOptions {
  int width;
  int height;
  int quality = 75;
  bool progressive = false;
  bool noise = false;       // random pixels, the least compressible picture; else one flat grey
  bool fullChroma = false;  // full-size chroma: the largest stream and the most decoder memory
};

std::vector<uint8_t> Jpeg(const JpegOptions& o) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(o.width);
  info.image_height = JDIMENSION(o.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, o.quality, TRUE);
  if (o.fullChroma) {
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (o.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(o.width) * 3, 0x80);
  std::mt19937 random(7);
  while (info.next_scanline < info.image_height) {
    if (o.noise) {
      for (uint8_t& b : row) b = uint8_t(random());
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// A deck file whose 57 records hold `picture`, each claiming `width` x `height`.
std::vector<uint8_t> DeckOf(const std::vector<uint8_t>& picture, int width, int height) {
  ByteWriter w;
  for (char c : std::string("ZelSolitaireDeck")) w.WriteU8(uint8_t(c));
  w.WriteU32(0);
  auto record = [&](int value, int suit) {
    w.WriteU32(0);
    w.WriteI32(width);
    w.WriteI32(height);
    w.WriteU8(uint8_t(value));
    w.WriteU8(uint8_t(suit));
    w.WriteI32(int32_t(picture.size()));
    w.WriteBytes(picture);
  };
  record(0, 0);
  for (int i = 0; i < 52; ++i) record(1 + i % 13, i / 13);
  w.WriteU32(4);
  for (int i = 0; i < 4; ++i) record(0, 0);
  return w.Bytes();
}

// A REKO cardset of 57 palette images of width x height (one byte a pixel).
std::vector<uint8_t> Reko(int width, int height) {
  ByteWriter w;
  for (char c : std::string("PCREKO")) w.WriteU8(uint8_t(c));
  w.WriteU16(0);
  w.WriteU32(0);
  w.WriteU32(0);
  w.WriteU16(uint16_t(width));
  w.WriteU16(uint16_t(height));
  w.WriteU8(8);
  w.WriteU8(kRecords);
  std::vector<uint8_t> image(4 + 512 + size_t(width) * size_t(height), 0x11);
  for (int i = 0; i < kRecords; ++i) w.WriteBytes(image);
  return w.Bytes();
}

// A BMP header of width x height at `bits` a pixel, uncompressed, without its pixels.
std::vector<uint8_t> BmpHeader(int width, int height, int bits) {
  const uint32_t rowBytes = uint32_t((uint64_t(width) * uint64_t(bits) + 31) / 32 * 4);
  const uint32_t paletteBytes = bits <= 8 ? (4u << bits) : 0;
  const uint32_t offset = 14 + 40 + paletteBytes;
  ByteWriter w;
  w.WriteU8('B');
  w.WriteU8('M');
  w.WriteU32(offset + rowBytes * uint32_t(height));
  w.WriteU32(0);
  w.WriteU32(offset);
  w.WriteU32(40);
  w.WriteI32(width);
  w.WriteI32(height);
  w.WriteU16(1);
  w.WriteU16(uint16_t(bits));
  w.WriteU32(0);
  w.WriteU32(rowBytes * uint32_t(height));
  w.WriteU32(2835);
  w.WriteU32(2835);
  w.WriteU32(0);
  w.WriteU32(0);
  for (uint32_t i = 0; i < paletteBytes; ++i) w.WriteU8(uint8_t(i * 37));
  return w.Bytes();
}

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

// A GIF of one flat width x height frame: LZW makes it a few kilobytes.
std::vector<uint8_t> FlatGif(int width, int height) {
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToVector, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colors);
  EGifPutScreenDesc(gif, width, height, 1, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<GifPixelType> line(size_t(width), 1);
  for (int y = 0; y < height; ++y) EGifPutLine(gif, line.data(), width);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

// A project file whose first `records` records name `picture`.
void WriteProject(const std::string& name, const std::string& picture, int records) {
  DeckProject project;
  for (int i = 0; i < records; ++i) project.GetRecord(i).path = picture;
  Write(name, project.SaveToBytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: hostile_files OUTDIR\n", stderr);
    return 2;
  }
  out = argv[1];
  try {
    fs::create_directories(out);

    // Decks: what the issue found (57 records of 2048 x 2048 and of 8192 x 8192), records that
    // claim a card's size yet hold far more, a legitimate deck of twice the card size at the
    // best quality (it must load), and that deck cut short, with a huge length, padded.
    const std::vector<uint8_t> flat2048 = Jpeg({.width = 2048, .height = 2048});
    const std::vector<uint8_t> flat8192 = Jpeg({.width = kHuge, .height = kHuge});
    Write("deck-2048.deck", DeckOf(flat2048, 2048, 2048));
    Write("deck-8192.deck", DeckOf(flat8192, kHuge, kHuge));
    Write("deck-lying.deck", DeckOf(Jpeg({.width = 4096, .height = 4096}), 176, 260));
    Write("deck-progressive.deck",
          DeckOf(Jpeg({.width = 1024, .height = 1536, .progressive = true}), 176, 260));
    const std::vector<uint8_t> large = DeckOf(Jpeg({.width = 352, .height = 520, .quality = 100, .noise = true, .fullChroma = true}),
                                              352, 520);
    Write("deck-large-real.deck", large);
    Write("deck-truncated.deck", std::vector<uint8_t>(large.begin(), large.begin() + long(large.size() / 2)));
    std::vector<uint8_t> huge = DeckOf(flat2048, 2048, 2048);
    huge.resize(100);
    for (int i = 0; i < 4; ++i) huge[20 + 14 + size_t(i)] = i == 3 ? 0x7F : 0xFF;  // N = 2^31 - 1
    Write("deck-huge-length.deck", huge);
    WriteSparse("deck-sparse.deck", large, kSparseBytes);
    Write("empty.deck", {});

    // Cardsets: 57 images of 1024 x 1024 (60 MB of file, 228 MB of pictures); one that
    // claims 32767 x 32767 and holds nothing.
    Write("reko-large.RKP", Reko(1024, 1024));
    std::vector<uint8_t> claims = Reko(1, 1);
    claims[16] = claims[18] = 0xFF;
    claims[17] = claims[19] = 0x7F;
    Write("reko-claims.RKP", claims);

    // Pictures: each in its own folder as the back of a deck that `zeldeck make` would make.
    const auto picture = [](const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
      fs::create_directories(out / folder);
      Write(folder + "/" + name, bytes);
    };
    picture("pictures-jpeg", "back.jpg", flat8192);
    picture("pictures-progressive", "back.jpg", Jpeg({.width = kHuge, .height = kHuge, .progressive = true, .fullChroma = true}));
    picture("pictures-cut-jpeg", "back.jpg",
            std::vector<uint8_t>(flat8192.begin(), flat8192.begin() + long(flat8192.size() / 2)));
    picture("pictures-gif", "back.gif", FlatGif(kHuge, kHuge));
    std::vector<uint8_t> bmp = BmpHeader(kHuge, kHuge, 1);
    bmp.resize(bmp.size() + size_t(kHuge) * kHuge / 8, 0x55);
    picture("pictures-bmp", "back.bmp", bmp);
    fs::create_directories(out / "pictures-sparse-bmp");
    WriteSparse("pictures-sparse-bmp/back.bmp", BmpHeader(kHuge, kHuge, 32), kSparseBytes);

    // Projects naming those pictures as their back (each a second's work at most), and
    // special files in all 57 records (each refused at once).
    WriteProject("project-jpeg.zdp", (out / "pictures-jpeg/back.jpg").string(), 1);
    WriteProject("project-progressive.zdp", (out / "pictures-progressive/back.jpg").string(), 1);
    WriteProject("project-gif.zdp", (out / "pictures-gif/back.gif").string(), 1);
    WriteProject("project-bmp.zdp", (out / "pictures-bmp/back.bmp").string(), 1);
    WriteProject("project-fifo.zdp", (out / "fifo.jpg").string(), kRecords);
    WriteProject("project-zero.zdp", (out / "zero.jpg").string(), kRecords);
    WriteProject("project-loop.zdp", (out / "loop.jpg").string(), kRecords);
    DeckProject empty;
    WriteSparse("project-sparse.zdp", empty.SaveToBytes(), kSparseBytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hostile_files: %s\n", error.what());
    return 1;
  }
  return 0;
}
