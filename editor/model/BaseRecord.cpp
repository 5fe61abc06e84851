/*
 * Writes and reads the length-prefixed, zero-terminated string form that the project's records
 * share.
 */
#include "BaseRecord.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "ByteReader.h"

void BaseRecord::WriteString(ByteWriter& out, const std::string& text) {
  out.WriteU32(uint32_t(text.size() + 1));
  out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  out.WriteU8(0);
}

bool BaseRecord::ReadString(ByteReader& in, std::string& text) {
  uint32_t length = 0;
  if (!in.ReadU32(length)) return false;
  if (length == 0) {
    text.clear();
    return true;
  }
  const std::span<const uint8_t> bytes = in.Take(length);
  if (bytes.size() != length) return false;
  // The text stops at the first zero byte among the L bytes, yet all L bytes are consumed. With L
  // = 4 and bytes 'a', 'b', 0, 0, the text is "ab".
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
  text.assign(bytes.begin(), end);
  return true;
}
