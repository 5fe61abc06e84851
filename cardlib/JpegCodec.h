#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Bitmap.h"

// How a JPEG stream is decoded: fast (the library's fast integer DCT, no fancy
// upsampling, no block smoothing) for pictures loaded from files, best (the accurate DCT)
// for deck records.
enum class JpegMode { Fast, Best };

// JPEG through libjpeg-turbo. libjpeg's error handling (longjmp) stays inside these
// functions: they never throw, never abort, and report every failure as false.
class JpegCodec {
 public:
  // Decodes a JPEG stream into a 32-bit bitmap (bits 24-31 zero). Grayscale pictures come
  // out grey. False, with `out` as it was, for CMYK pictures, streams whose data ends before
  // the picture is complete, pictures larger than kMaxPicturePixels, pictures above 2048 x
  // 2048 with more than 1024 pixels for each byte of the stream (no real JPEG compresses
  // that far), more than 500 scans, progressive pictures whose coefficients need more than
  // kMaxDecoderBytes, and anything the decoder rejects.
  static bool Decode(std::span<const uint8_t> data, JpegMode mode, Bitmap& out);
  // The picture's size as the stream's header says, read without decoding anything (what
  // Decode would make, if it decodes). False for a stream whose header cannot be read.
  static bool ReadSize(std::span<const uint8_t> data, int& width, int& height);
  // Encodes baseline JPEG, accurate DCT, no smoothing, the library's default quality (75).
  // False (and `out` as it was) for an empty bitmap or one the format cannot hold.
  static bool Encode(const Bitmap& image, std::vector<uint8_t>& out);
};
