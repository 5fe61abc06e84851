#include "Bilinear.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// This file is compiled with -ffp-contract=off: every product and sum below is rounded to
// a 32-bit float on its own, as the filter's results are defined. The vector path does the
// same operations lane by lane (IEEE single precision, no fused multiply-add), so it gives
// the same bits as the plain path.

namespace {

struct Column {
  int ix;       // source column of the left neighbours
  float dx;     // fraction towards the right neighbours
  bool exact;   // the sample falls exactly on column ix
  bool copy;    // ix is the last source column: copy, never interpolate
};

[[maybe_unused]] uint32_t Interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, float dx, float dy) {
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ftl = float((tl >> shift) & 0xFF);
    const float ftr = float((tr >> shift) & 0xFF);
    const float fbl = float((bl >> shift) & 0xFF);
    const float fbr = float((br >> shift) & 0xFF);
    const float left = ftl + (fbl - ftl) * dy;
    const float right = ftr + (fbr - ftr) * dy;
    const float value = left + (right - left) * dx;
    result |= uint32_t(int(value)) << shift;
  }
  return result;
}

#if defined(__SSE2__)
// The same arithmetic as Interpolate on the blue, green and red lanes at once.
inline uint32_t InterpolateVector(const uint32_t* top, const uint32_t* bottom, __m128 dx,
                                  __m128 dy) {
  const __m128i zero = _mm_setzero_si128();
  // TL and TR side by side, widened to 16 and then 32 bits a channel.
  const __m128i t16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i b16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
  const __m128 tl = _mm_cvtepi32_ps(_mm_unpacklo_epi16(t16, zero));
  const __m128 tr = _mm_cvtepi32_ps(_mm_unpackhi_epi16(t16, zero));
  const __m128 bl = _mm_cvtepi32_ps(_mm_unpacklo_epi16(b16, zero));
  const __m128 br = _mm_cvtepi32_ps(_mm_unpackhi_epi16(b16, zero));
  const __m128 left = _mm_add_ps(tl, _mm_mul_ps(_mm_sub_ps(bl, tl), dy));
  const __m128 right = _mm_add_ps(tr, _mm_mul_ps(_mm_sub_ps(br, tr), dy));
  const __m128 value = _mm_add_ps(left, _mm_mul_ps(_mm_sub_ps(right, left), dx));
  const __m128i ints = _mm_cvttps_epi32(value);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
  return uint32_t(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
}
#endif

}  // namespace

void BilinearFilter(const Bitmap& sourceIn, Bitmap& dest, int width, int height) {
  if (sourceIn.IsEmpty()) return;
  // A shared copy keeps the source alive should the caller pass the same bitmap twice.
  const Bitmap source = sourceIn;
  dest.Resize(width, height);
  if (dest.IsEmpty()) return;

  const int ws = source.GetWidth();
  const int hs = source.GetHeight();
  const int w = dest.GetWidth();
  const int h = dest.GetHeight();
  const float xs = float(ws) / float(w);
  const float ys = float(hs) / float(h);

  std::vector<Column> columns(size_t(w), Column{});
  for (int x = 0; x < w; ++x) {
    const float fx = float(x) * xs;
    // Rounding can never carry fx to ws for sizes a bitmap can have; the clamp only keeps
    // the reads inside the source whatever happens.
    const int ix = std::min(int(fx), ws - 1);
    columns[size_t(x)] = Column{ix, fx - float(ix), fx == float(ix), ix == ws - 1};
  }

  const uint32_t* src = source.Data();
  uint32_t* out = dest.Data();
  for (int y = 0; y < h; ++y, out += w) {
    const float fy = float(y) * ys;
    const int iy = std::min(int(fy), hs - 1);
    const float dy = fy - float(iy);
    const uint32_t* top = src + size_t(iy) * size_t(ws);
    if (iy == hs - 1) {
      for (int x = 0; x < w; ++x) out[x] = top[columns[size_t(x)].ix];
      continue;
    }
    const uint32_t* bottom = top + ws;
    const bool rowExact = fy == float(iy);
#if defined(__SSE2__)
    const __m128 dyv = _mm_set1_ps(dy);
#endif
    for (int x = 0; x < w; ++x) {
      const Column& c = columns[size_t(x)];
      if (c.copy || (rowExact && c.exact)) {
        out[x] = top[c.ix];
        continue;
      }
#if defined(__SSE2__)
      out[x] = InterpolateVector(top + c.ix, bottom + c.ix, _mm_set1_ps(c.dx), dyv);
#else
      out[x] = Interpolate(top[c.ix], top[c.ix + 1], bottom[c.ix], bottom[c.ix + 1], c.dx, dy);
#endif
    }
  }
}
