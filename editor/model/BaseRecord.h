#pragma once

#include <string>

class ByteReader;
class ByteWriter;

// The base of the deck project's records: the string form they share, a 32-bit length
// L (the text's length in bytes plus 1) followed by the text and one zero byte.
// No data and no virtual operations.
class BaseRecord {
 public:
  // Writes L = text length + 1, then the text's bytes and a zero byte.
  static void WriteString(ByteWriter& out, const std::string& text);
  // Reads L; L = 0 gives an empty text and reads nothing more; otherwise reads L bytes and
  // takes the text up to the first zero byte. False, with `text` untouched, when L runs past
  // the end of the input (nothing is allocated for it then).
  static bool ReadString(ByteReader& in, std::string& text);
};
