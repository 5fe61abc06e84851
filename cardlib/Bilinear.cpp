#include "Bilinear.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

// The filter's results are defined by 32-bit float arithmetic, every product and sum rounded
// on its own (this file is compiled with -ffp-contract=off, so no fused multiply-add):
//
//   left  = TL + (BL - TL) * dy        right = TR + (BR - TR) * dy
//   value = left + (right - left) * dx, truncated
//
// `left` depends only on the source column and the destination row, and `right` is the
// `left` of the next source column. So each destination row first blends its two source
// rows once per source column (the vertical pass), and each destination pixel then only
// blends two neighbours of that row (the horizontal pass). The operations and their order
// per channel are exactly those above, so the results are bit for bit the same; the vector
// code does them on the blue, green, red (and unused) lanes at once with IEEE single
// precision, which is the same arithmetic. On processors with AVX (checked once at run time)
// both passes handle two source columns an instruction; AVX brings no fused multiply-add.
// The filter test checks the path this machine takes against the definition step by step.

namespace {

constexpr int kLanes = 4;  // blue, green, red, and the unused byte

struct Column {
  int ix;      // source column of the left neighbours
  float dx;    // fraction towards the right neighbours
  bool exact;  // the sample falls exactly on column ix
  bool copy;   // ix is the last source column: copied, never interpolated
};

// The source row's channels as floats, lane by lane.
void ToFloats(const uint32_t* row, int width, float* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 4 <= width; x += 4, out += 4 * kLanes) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i low = _mm_unpacklo_epi8(pixels, zero);
    const __m128i high = _mm_unpackhi_epi8(pixels, zero);
    _mm_storeu_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
    _mm_storeu_ps(out + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
    _mm_storeu_ps(out + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
    _mm_storeu_ps(out + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
  }
#endif
  for (; x < width; ++x, out += kLanes) {
    const uint32_t p = row[x];
    out[0] = float(p & 0xFF);
    out[1] = float((p >> 8) & 0xFF);
    out[2] = float((p >> 16) & 0xFF);
    out[3] = float(p >> 24);
  }
}

// left = TL + (BL - TL) * dy, lane by lane.
void VerticalPass(const float* top, const float* bottom, size_t count, float dy, float* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 d = _mm_set1_ps(dy);
  for (; i + 4 <= count; i += 4) {
    const __m128 t = _mm_loadu_ps(top + i);
    const __m128 b = _mm_loadu_ps(bottom + i);
    _mm_storeu_ps(out + i, _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(b, t), d)));
  }
#endif
  for (; i < count; ++i) out[i] = top[i] + (bottom[i] - top[i]) * dy;
}

// The same as ToFloats of `bottomPixels` into `bottom` followed by VerticalPass, in one
// sweep: left = TL + (BL - TL) * dy for `width` source columns.
void ConvertAndVerticalPass(const float* top, const uint32_t* bottomPixels, int width, float dy,
                            float* bottom, float* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128 d = _mm_set1_ps(dy);
  for (; x + 4 <= width; x += 4, top += 4 * kLanes, bottom += 4 * kLanes, out += 4 * kLanes) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottomPixels + x));
    const __m128i low = _mm_unpacklo_epi8(pixels, zero);
    const __m128i high = _mm_unpackhi_epi8(pixels, zero);
    const __m128 b[4] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)),
                         _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)),
                         _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)),
                         _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero))};
    for (int i = 0; i < 4; ++i) {
      _mm_storeu_ps(bottom + i * kLanes, b[i]);
      const __m128 t = _mm_loadu_ps(top + i * kLanes);
      _mm_storeu_ps(out + i * kLanes, _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(b[i], t), d)));
    }
  }
#endif
  if (x < width) {
    ToFloats(bottomPixels + x, width - x, bottom);
    VerticalPass(top, bottom, size_t(width - x) * kLanes, dy, out);
  }
}

#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define ZEL_BILINEAR_AVX 1
// The vertical passes again with eight lanes (two source columns) an instruction, for
// processors with AVX. AVX alone brings no fused multiply-add, and the file is compiled with
// -ffp-contract=off: every product and sum is still rounded on its own, in the same order.
__attribute__((target("avx"))) void VerticalPassAvx(const float* top, const float* bottom, size_t count,
                                                    float dy, float* out) {
  size_t i = 0;
  const __m256 d = _mm256_set1_ps(dy);
  for (; i + 8 <= count; i += 8) {
    const __m256 t = _mm256_loadu_ps(top + i);
    const __m256 b = _mm256_loadu_ps(bottom + i);
    _mm256_storeu_ps(out + i, _mm256_add_ps(t, _mm256_mul_ps(_mm256_sub_ps(b, t), d)));
  }
  _mm256_zeroupper();
  VerticalPass(top + i, bottom + i, count - i, dy, out + i);
}

__attribute__((target("avx"))) void ConvertAndVerticalPassAvx(const float* top, const uint32_t* bottomPixels,
                                                              int width, float dy, float* bottom, float* out) {
  int x = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m256 d = _mm256_set1_ps(dy);
  for (; x + 4 <= width; x += 4, top += 4 * kLanes, bottom += 4 * kLanes, out += 4 * kLanes) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottomPixels + x));
    const __m128i low = _mm_unpacklo_epi8(pixels, zero);
    const __m128i high = _mm_unpackhi_epi8(pixels, zero);
    const __m256 b[2] = {
        _mm256_cvtepi32_ps(_mm256_set_m128i(_mm_unpackhi_epi16(low, zero), _mm_unpacklo_epi16(low, zero))),
        _mm256_cvtepi32_ps(_mm256_set_m128i(_mm_unpackhi_epi16(high, zero), _mm_unpacklo_epi16(high, zero)))};
    for (int i = 0; i < 2; ++i) {
      _mm256_storeu_ps(bottom + 2 * i * kLanes, b[i]);
      const __m256 t = _mm256_loadu_ps(top + 2 * i * kLanes);
      _mm256_storeu_ps(out + 2 * i * kLanes, _mm256_add_ps(t, _mm256_mul_ps(_mm256_sub_ps(b[i], t), d)));
    }
  }
  _mm256_zeroupper();
  if (x < width) {
    ToFloats(bottomPixels + x, width - x, bottom);
    VerticalPass(top, bottom, size_t(width - x) * kLanes, dy, out);
  }
}

// ZEL_FILTER_NO_AVX (any value) keeps to the SSE2 path, so that path is tested on machines
// that have AVX too.
bool HasAvx() {
  static const bool has = __builtin_cpu_supports("avx") && !std::getenv("ZEL_FILTER_NO_AVX");
  return has;
}
#else
bool HasAvx() { return false; }
void VerticalPassAvx(const float* top, const float* bottom, size_t count, float dy, float* out) {
  VerticalPass(top, bottom, count, dy, out);
}
void ConvertAndVerticalPassAvx(const float* top, const uint32_t* bottomPixels, int width, float dy, float* bottom,
                               float* out) {
  ConvertAndVerticalPass(top, bottomPixels, width, dy, bottom, out);
}
#endif

// value = left + (right - left) * dx per channel, truncated, packed into a pixel.
[[maybe_unused]] uint32_t BlendScalar(const float* left, float dx) {
  uint32_t pixel = 0;
  for (int lane = 0; lane < 3; ++lane) {
    const float l = left[lane];
    const float r = left[lane + kLanes];
    const float value = l + (r - l) * dx;
    pixel |= uint32_t(int(value)) << (8 * lane);
  }
  return pixel;
}

#if defined(__SSE2__)
// `dx` holds the column's fraction in all four lanes.
inline __m128i BlendVector(const float* left, const float* dx) {
  const __m128 l = _mm_loadu_ps(left);
  const __m128 r = _mm_loadu_ps(left + kLanes);
  return _mm_cvttps_epi32(_mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(r, l), _mm_loadu_ps(dx))));
}
#endif

// One destination row from the blended source row `blend` (kLanes floats a source column,
// plus one spare column so the last column may be read as a right neighbour). For column x,
// offsets[x] is kLanes * ix and dxs[kLanes * x ..] holds dx in every lane.
void BlendRow(const float* blend, const int* offsets, const float* dxs, int width, uint32_t* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= width; x += 4, dxs += 4 * kLanes) {
    const __m128i p0 = BlendVector(blend + offsets[x], dxs);
    const __m128i p1 = BlendVector(blend + offsets[x + 1], dxs + kLanes);
    const __m128i p2 = BlendVector(blend + offsets[x + 2], dxs + 2 * kLanes);
    const __m128i p3 = BlendVector(blend + offsets[x + 3], dxs + 3 * kLanes);
    // Every lane lies in 0..255, so the saturating packs keep the values as they are.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(bytes, mask));
  }
  for (; x < width; ++x, dxs += kLanes) {
    const __m128i p = BlendVector(blend + offsets[x], dxs);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p, p), p);
    out[x] = uint32_t(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
  }
#else
  for (; x < width; ++x, dxs += kLanes) out[x] = BlendScalar(blend + offsets[x], dxs[0]);
#endif
}

#if defined(ZEL_BILINEAR_AVX)
// Two columns' blends of BlendRow in one eight-lane vector.
__attribute__((target("avx"))) inline __m256i BlendPairAvx(const float* blend, const int* offsets,
                                                           const float* dxs) {
  const float* a = blend + offsets[0];
  const float* b = blend + offsets[1];
  const __m256 l = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a)), _mm_loadu_ps(b), 1);
  const __m256 r =
      _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a + kLanes)), _mm_loadu_ps(b + kLanes), 1);
  return _mm256_cvttps_epi32(_mm256_add_ps(l, _mm256_mul_ps(_mm256_sub_ps(r, l), _mm256_loadu_ps(dxs))));
}

// BlendRow for processors with AVX.
__attribute__((target("avx"))) void BlendRowAvx(const float* blend, const int* offsets, const float* dxs,
                                                int width, uint32_t* out) {
  int x = 0;
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= width; x += 4, dxs += 4 * kLanes) {
    const __m256i p01 = BlendPairAvx(blend, offsets + x, dxs);
    const __m256i p23 = BlendPairAvx(blend, offsets + x + 2, dxs + 2 * kLanes);
    const __m128i p0 = _mm256_castsi256_si128(p01), p1 = _mm256_extractf128_si256(p01, 1);
    const __m128i p2 = _mm256_castsi256_si128(p23), p3 = _mm256_extractf128_si256(p23, 1);
    // Every lane lies in 0..255, so the saturating packs keep the values as they are.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(bytes, mask));
  }
  _mm256_zeroupper();
  BlendRow(blend, offsets + x, dxs, width - x, out + x);
}
#else
void BlendRowAvx(const float* blend, const int* offsets, const float* dxs, int width, uint32_t* out) {
  BlendRow(blend, offsets, dxs, width, out);
}
#endif

}  // namespace

void BilinearFilter(const Bitmap& sourceIn, Bitmap& dest, int width, int height) {
  if (sourceIn.IsEmpty()) return;
  // A shared copy keeps the source alive should the caller pass the same bitmap twice.
  const Bitmap source = sourceIn;
  dest.ResizeForOverwrite(width, height);
  if (dest.IsEmpty()) return;

  const int ws = source.GetWidth();
  const int hs = source.GetHeight();
  const int w = dest.GetWidth();
  const int h = dest.GetHeight();
  const float xs = float(ws) / float(w);
  const float ys = float(hs) / float(h);

  std::vector<Column> columns(size_t(w), Column{});
  std::vector<int> copyColumns, exactColumns;
  std::vector<int> offsets(size_t(w), 0);
  std::vector<float> dxs(size_t(w) * kLanes, 0.0f);
  for (int x = 0; x < w; ++x) {
    const float fx = float(x) * xs;
    // Rounding cannot carry fx up to ws for any size a bitmap can have; the clamp only
    // guarantees that every read stays inside the source.
    const int ix = std::min(int(fx), ws - 1);
    const Column c{ix, fx - float(ix), fx == float(ix), ix == ws - 1};
    columns[size_t(x)] = c;
    offsets[size_t(x)] = kLanes * ix;
    std::fill_n(dxs.begin() + ptrdiff_t(kLanes) * x, kLanes, c.dx);
    if (c.copy) copyColumns.push_back(x);
    else if (c.exact) exactColumns.push_back(x);
  }

  // Source rows iy and iy + 1 as floats, converted once and kept while the destination rows
  // still need them.
  const size_t lanes = size_t(ws + 1) * kLanes;
  std::vector<float> topRow(lanes, 0.0f), bottomRow(lanes, 0.0f), blend(lanes, 0.0f);
  int topOf = -1, bottomOf = -1;  // the source rows topRow and bottomRow hold
  auto convert = [&](std::vector<float>& row, int& holds, int wanted) {
    if (holds == wanted) return;
    if (&row == &topRow && bottomOf == wanted) {
      std::swap(topRow, bottomRow);
      std::swap(topOf, bottomOf);
      return;
    }
    ToFloats(source.Row(wanted), ws, row.data());
    holds = wanted;
  };
  const bool everyColumnCopied = copyColumns.size() + exactColumns.size() == size_t(w);

  const uint32_t* src = source.Data();
  uint32_t* out = dest.Data();
  const bool avx = HasAvx();
  for (int y = 0; y < h; ++y, out += w) {
    const float fy = float(y) * ys;
    const int iy = std::min(int(fy), hs - 1);
    const float dy = fy - float(iy);
    const uint32_t* top = src + size_t(iy) * size_t(ws);
    const bool rowExact = fy == float(iy);
    if (iy == hs - 1 || (rowExact && everyColumnCopied)) {
      for (int x = 0; x < w; ++x) out[x] = top[columns[size_t(x)].ix];
      continue;
    }
    convert(topRow, topOf, iy);
    // Vertical pass: left = TL + (BL - TL) * dy for every source column. With dy = 0 (an
    // exact row) that is TL itself, bit for bit, and the bottom row is not needed.
    const float* rowBlend = topRow.data();
    if (!rowExact) {
      if (bottomOf == iy + 1) {
        (avx ? VerticalPassAvx : VerticalPass)(topRow.data(), bottomRow.data(), size_t(ws) * kLanes, dy,
                                               blend.data());
      } else {
        (avx ? ConvertAndVerticalPassAvx : ConvertAndVerticalPass)(topRow.data(), source.Row(iy + 1), ws, dy,
                                                                   bottomRow.data(), blend.data());
        bottomOf = iy + 1;
      }
      rowBlend = blend.data();
    }
    (avx ? BlendRowAvx : BlendRow)(rowBlend, offsets.data(), dxs.data(), w, out);
    // Copies: the last source column always; a sample exactly on a source pixel as well.
    for (int x : copyColumns) out[x] = top[columns[size_t(x)].ix];
    if (rowExact) {
      for (int x : exactColumns) out[x] = top[columns[size_t(x)].ix];
    }
  }
}
