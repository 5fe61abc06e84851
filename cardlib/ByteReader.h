#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads little-endian values from a byte buffer and never past its end: a read that does
// not fit fails, leaves the position where it was, and sets the reader's failed flag, so a
// caller may read a whole record and check `Failed()` once at the end. Every file reader
// of the library (deck files, cardsets, project files) goes through it.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool Failed() const { return failed_; }

  bool Seek(size_t position);
  bool Skip(size_t count);
  bool ReadU8(uint8_t& value);
  bool ReadU16(uint16_t& value);
  bool ReadI16(int16_t& value);
  bool ReadU32(uint32_t& value);
  bool ReadI32(int32_t& value);
  // Copies `count` bytes; fails without allocating when fewer remain.
  bool ReadBytes(size_t count, std::vector<uint8_t>& out);
  // A view of the next `count` bytes, valid as long as the buffer; empty and failed when
  // fewer remain.
  std::span<const uint8_t> Take(size_t count);

 private:
  bool Fits(size_t count);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Collects little-endian values into a byte buffer.
class ByteWriter {
 public:
  void WriteU8(uint8_t value) { bytes_.push_back(value); }
  void WriteU16(uint16_t value);
  void WriteU32(uint32_t value);
  void WriteI32(int32_t value) { WriteU32(uint32_t(value)); }
  void WriteBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a whole file, opened through InputFile; false (and `out` untouched, errno set) when it
// cannot be opened or read, is not a regular file (a folder, a FIFO, a device), or holds more
// than `maxBytes` bytes (checked before anything is read or allocated).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                   size_t maxBytes = SIZE_MAX);

// How WriteFileAtomically makes its temporary file.
enum class TemporaryFile {
  Unnamed,  // O_TMPFILE where the file system has it, else Named
  Named,    // a file `path`.XXXXXX beside the target (forced by tests of this way)
};

// Writes `bytes` to a temporary file in the folder of `path` and puts it in place of `path`
// only when all was written and synced, so an existing file is replaced whole or not at all;
// the file keeps the mode of the file it replaces (else 0644). False when anything failed;
// the previous file is then untouched and the temporary gone.
// The temporary is unnamed (O_TMPFILE), linked in at the end (through /proc/self/fd; over an
// existing file by way of a name that lives only between a link and a rename), so a process
// killed while writing leaves nothing behind. Where the file system has no O_TMPFILE (or /proc
// is missing) the named way is taken, whose temporary a killed process leaves.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         TemporaryFile temporary = TemporaryFile::Unnamed);
