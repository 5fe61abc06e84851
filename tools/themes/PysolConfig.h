#pragma once

#include <string>
#include <string_view>
#include <vector>

// The config.txt of a PySolFC cardset folder. Its lines:
//   1  "PySolFC solitaire cardset;VERSION;.EXT;TYPE;CARDS;..." (fields after EXT by version)
//   2  "ident;name"
//   3  "WIDTH HEIGHT DEPTH" of the card pictures
//   4  offsets (not used here)
//   5  the default back's file name
//   6  every back's file name, separated by ';' (optional)
// Pictures are named by rank and suit letter, 01c.EXT to 13s.EXT; backs as lines 5 and 6
// say; the empty piles' pictures bottom01.EXT and up.
class PysolConfig {
 public:
  // The largest config.txt read, and the card sizes taken.
  static constexpr size_t kMaxBytes = 64 * 1024;
  static constexpr int kMinSide = 8;
  static constexpr int kMaxSide = 2048;
  static constexpr size_t kMaxNameLength = 200;
  static constexpr size_t kMaxBacks = 64;

  // Reads a config.txt. False, with a message that names the line and what is wrong in
  // `error`, for a file larger than kMaxBytes, fewer than five lines, a first line that does
  // not name a cardset, an unknown version, a picture type the card library cannot read, a
  // cardset of other than French cards or of fewer than 52, a card size outside kMinSide to
  // kMaxSide, or a back that is not a plain file name (no folder part, no control
  // characters). `out` is changed only on success.
  static bool Parse(std::string_view text, PysolConfig& out, std::string& error);

  int version = 0;
  std::string extension;  // with its dot, lower case: ".gif", ".png", ".jpg", ".jpeg", ".bmp"
  std::string name;       // the cardset's name as the second line gives it
  int width = 0;
  int height = 0;
  std::string back;                // the default back
  std::vector<std::string> backs;  // every back the sixth line lists, possibly none
};
