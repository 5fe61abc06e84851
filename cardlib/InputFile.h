#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file opened for reading that is known to be a regular file no larger than a cap. Opening
// never blocks and reads nothing: the path is opened with O_NONBLOCK (a FIFO without a writer
// or a device cannot hold the caller), fstat then refuses anything but a regular file, and a
// file larger than the cap, before a byte is read. Reads block again as usual after that.
// Every reader of the library (deck files, cardsets, project files, pictures) opens its file
// through it; so may any other reader of user files (the settings store).
class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path` (closing what was open). False, with errno set and nothing open, when the
  // path cannot be opened (errno from open(2): ENOENT, ELOOP for a symlink loop, ...), names a
  // folder (EISDIR) or anything else that is not a regular file (EINVAL: FIFOs, devices,
  // sockets), or a file larger than `maxBytes` (EFBIG).
  bool Open(const std::string& path, uint64_t maxBytes);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  // The descriptor (close-on-exec, blocking), owned by this object; -1 when nothing is open.
  int Descriptor() const { return fd_; }
  // The file's size when it was opened.
  uint64_t Size() const { return size_; }

  // Reads the whole file from the start into `out`. False (and `out` untouched) on a read
  // error, or when the file has grown past the cap since it was opened (EFBIG).
  bool ReadAll(std::vector<uint8_t>& out);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t maxBytes_ = 0;
};
