// Each benchmark of the card library beside its baseline, measured in the same run:
//   deck load        Deck::Load of a 57-card deck  vs  bare libjpeg decodes of its 57 streams
//                    (into one reused buffer, and into 57 fresh pictures)
//   rescale          Deck::Resize to 88x130 and 154x228  vs  QImage::scaled(SmoothTransformation)
//                    (each result dropped at once, and the 57 results kept as a deck keeps them)
//   card paint       Card::PaintTo of 176x260 into 1286x910  vs  memcpy of the same bytes

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <QImage>

#include "ByteReader.h"
#include "Canvas.h"
#include "Deck.h"

namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 260;
constexpr int kTableWidth = 1286;
constexpr int kTableHeight = 910;
constexpr int kCards = 57;

// A 176 x 260 picture with detail, like a card face: gradients, bands and noise.
Bitmap MakePicture(uint32_t seed) {
  std::mt19937 random(seed);
  Bitmap b(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int noise = int(random() % 24);
      const int band = ((x / 11 + y / 17 + int(seed)) % 3) * 40;
      b.SetPixel(x, y, Rgb(uint8_t((x * 255 / kWidth + noise) & 0xFF), uint8_t((y * 200 / kHeight + band) & 0xFF),
                           uint8_t((seed * 37 + noise * 3) & 0xFF)));
    }
  }
  return b;
}

// The benchmark deck, made once and saved through Deck::Save.
struct Fixture {
  std::string path;
  std::vector<uint8_t> bytes;
  std::vector<std::vector<uint8_t>> streams;  // the 57 JPEG streams of the file
  std::vector<Bitmap> pictures;               // the 57 pictures as the deck holds them

  Fixture() {
    Deck deck;
    deck.GetBack().SetImage(MakePicture(1000));
    for (int i = 0; i < Deck::kFaceCount; ++i) {
      deck.GetCard(i)->SetValue(uint8_t(1 + i % 13), CardSuit(i / 13));
      deck.GetCard(i)->SetImage(MakePicture(uint32_t(i)));
    }
    for (int i = 0; i < Deck::kPlaceholderCount; ++i) deck.GetPlaceholder(i)->SetImage(MakePicture(2000 + i));
    path = (std::filesystem::temp_directory_path() / ("zel-bench-" + std::to_string(getpid()) + ".deck")).string();
    if (!deck.Save(path) || !ReadWholeFile(path, bytes)) std::abort();

    // Walk the records: 20 bytes of header, 53 records, the count, 4 records.
    ByteReader in(bytes);
    in.Seek(20);
    for (int i = 0; i < kCards; ++i) {
      if (i == 1 + Deck::kFaceCount) in.Skip(4);
      int32_t length = 0;
      in.Skip(14);
      in.ReadI32(length);
      const std::span<const uint8_t> stream = in.Take(size_t(length));
      streams.emplace_back(stream.begin(), stream.end());
    }
    Deck loaded;
    if (in.Failed() || !loaded.Load(path)) std::abort();
    pictures.push_back(loaded.GetBack().GetBitmap());
    for (int i = 0; i < Deck::kFaceCount; ++i) pictures.push_back(loaded.GetCard(i)->GetBitmap());
    for (int i = 0; i < Deck::kPlaceholderCount; ++i) pictures.push_back(loaded.GetPlaceholder(i)->GetBitmap());
  }
  ~Fixture() { std::remove(path.c_str()); }
};

// Splits a benchmark's CPU time into user and kernel time per iteration (counters "user_ms"
// and "sys_ms"): loading a deck takes fresh memory for its pictures, which the kernel
// supplies, and a shared machine makes the split worth seeing.
class CpuSplit {
 public:
  explicit CpuSplit(benchmark::State& state) : state_(state) { getrusage(RUSAGE_SELF, &start_); }
  ~CpuSplit() {
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    auto ms = [](const timeval& a, const timeval& b) {
      return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_usec - a.tv_usec) / 1e3;
    };
    const double n = double(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    state_.counters["user_ms"] = ms(start_.ru_utime, end.ru_utime) / n;
    state_.counters["sys_ms"] = ms(start_.ru_stime, end.ru_stime) / n;
  }

 private:
  benchmark::State& state_;
  rusage start_{};
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_DeckLoad(benchmark::State& state) {
  Fixture& f = TheFixture();
  Deck deck;
  CpuSplit split(state);
  for (auto _ : state) {
    if (!deck.Load(f.path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(deck.GetCard(0));
  }
}
BENCHMARK(BM_DeckLoad)->Unit(benchmark::kMillisecond);

// The same 57 streams through libjpeg alone, with the deck's decoder settings (accurate
// DCT, 32-bit output). `fresh` false: into one reused buffer, the bare decoding work.
// `fresh` true: into 57 newly allocated pictures held until all are decoded, as a deck
// must hold them, so the cost of fresh memory is in the baseline too.
void DecodeBare(benchmark::State& state, bool fresh) {
  Fixture& f = TheFixture();
  const size_t bytes = size_t(kWidth) * kHeight * 4;
  std::vector<uint8_t> reused(bytes);
  std::vector<std::unique_ptr<uint8_t[]>> pictures;
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  CpuSplit split(state);
  for (auto _ : state) {
    pictures.clear();
    for (const std::vector<uint8_t>& stream : f.streams) {
      uint8_t* out = reused.data();
      if (fresh) {
        pictures.push_back(std::make_unique_for_overwrite<uint8_t[]>(bytes));
        out = pictures.back().get();
      }
      jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
      jpeg_read_header(&info, TRUE);
      info.out_color_space = JCS_EXT_BGRX;
      info.dct_method = JDCT_ISLOW;
      jpeg_start_decompress(&info);
      while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + size_t(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
      benchmark::DoNotOptimize(out);
    }
  }
  jpeg_destroy_decompress(&info);
}

void BM_DeckLoad_BaselineBareLibjpeg(benchmark::State& state) { DecodeBare(state, false); }
BENCHMARK(BM_DeckLoad_BaselineBareLibjpeg)->Unit(benchmark::kMillisecond);

void BM_DeckLoad_BaselineBareLibjpegFreshPictures(benchmark::State& state) { DecodeBare(state, true); }
BENCHMARK(BM_DeckLoad_BaselineBareLibjpegFreshPictures)->Unit(benchmark::kMillisecond);

void BM_DeckResize(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int w = int(state.range(0)), h = int(state.range(1));
  Deck deck;
  if (!deck.Load(f.path)) state.SkipWithError("load failed");
  for (auto _ : state) {
    deck.Resize(w, h);
    benchmark::DoNotOptimize(deck.GetCard(0)->GetScaledBitmap().Data());
    state.PauseTiming();
    deck.Resize(kWidth, kHeight);  // back to the stored size, so the next Resize filters again
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeckResize)->Args({88, 130})->Args({154, 228})->Unit(benchmark::kMillisecond);

// Qt's smooth scaling of the same 57 images. `keep` false: each result is dropped at once,
// so its memory is reused by the next; `keep` true: the 57 results are held until the next
// round, as a deck holds its scaled cards.
void ScaleWithQt(benchmark::State& state, bool keep) {
  Fixture& f = TheFixture();
  const int w = int(state.range(0)), h = int(state.range(1));
  std::vector<QImage> images;
  for (const Bitmap& b : f.pictures) {
    images.push_back(QImage(reinterpret_cast<const uchar*>(b.Data()), b.GetWidth(), b.GetHeight(),
                            b.GetWidth() * 4, QImage::Format_RGB32)
                         .copy());
  }
  std::vector<QImage> kept;
  for (auto _ : state) {
    kept.clear();
    for (const QImage& image : images) {
      QImage scaled = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      benchmark::DoNotOptimize(scaled.constBits());
      if (keep) kept.push_back(std::move(scaled));
    }
  }
}

void BM_DeckResize_BaselineQtSmooth(benchmark::State& state) { ScaleWithQt(state, false); }
BENCHMARK(BM_DeckResize_BaselineQtSmooth)->Args({88, 130})->Args({154, 228})->Unit(benchmark::kMillisecond);

void BM_DeckResize_BaselineQtSmoothKept(benchmark::State& state) { ScaleWithQt(state, true); }
BENCHMARK(BM_DeckResize_BaselineQtSmoothKept)->Args({88, 130})->Args({154, 228})->Unit(benchmark::kMillisecond);

void BM_CardPaint(benchmark::State& state) {
  Fixture& f = TheFixture();
  Card card;
  card.SetImage(f.pictures[1]);
  Bitmap table(kTableWidth, kTableHeight, 0x008000);
  Canvas canvas(table);
  for (auto _ : state) {
    card.PaintTo(canvas, 311, 402);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CardPaint);

void BM_CardPaint_BaselineMemcpy(benchmark::State& state) {
  Fixture& f = TheFixture();
  const Bitmap& picture = f.pictures[1];
  Bitmap table(kTableWidth, kTableHeight, 0x008000);
  uint32_t* target = table.Data() + size_t(402) * kTableWidth + 311;
  for (auto _ : state) {
    std::memcpy(target, picture.Data(), picture.GetByteSize());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CardPaint_BaselineMemcpy);

}  // namespace

BENCHMARK_MAIN();
