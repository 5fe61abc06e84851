#include "ByteReader.h"

#include "InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ByteReader::Fits(size_t count) {
  if (count > Remaining()) {
    failed_ = true;
    return false;
  }
  return true;
}

bool ByteReader::Seek(size_t position) {
  if (position > data_.size()) {
    failed_ = true;
    return false;
  }
  pos_ = position;
  return true;
}

bool ByteReader::Skip(size_t count) {
  if (!Fits(count)) return false;
  pos_ += count;
  return true;
}

bool ByteReader::ReadU8(uint8_t& value) {
  if (!Fits(1)) return false;
  value = data_[pos_++];
  return true;
}

bool ByteReader::ReadU16(uint16_t& value) {
  if (!Fits(2)) return false;
  value = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool ByteReader::ReadI16(int16_t& value) {
  uint16_t u = 0;
  if (!ReadU16(u)) return false;
  value = int16_t(u);
  return true;
}

bool ByteReader::ReadU32(uint32_t& value) {
  if (!Fits(4)) return false;
  value = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
          (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return true;
}

bool ByteReader::ReadI32(int32_t& value) {
  uint32_t u = 0;
  if (!ReadU32(u)) return false;
  value = int32_t(u);
  return true;
}

bool ByteReader::ReadBytes(size_t count, std::vector<uint8_t>& out) {
  const std::span<const uint8_t> view = Take(count);
  if (view.size() != count) return false;
  out.assign(view.begin(), view.end());
  return true;
}

std::span<const uint8_t> ByteReader::Take(size_t count) {
  if (!Fits(count)) return {};
  const std::span<const uint8_t> view = data_.subspan(pos_, count);
  pos_ += count;
  return view;
}

void ByteWriter::WriteU16(uint16_t value) {
  bytes_.push_back(uint8_t(value));
  bytes_.push_back(uint8_t(value >> 8));
}

void ByteWriter::WriteU32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(value >> shift));
}

namespace {

// Closes a POSIX file descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded (it can report a failed write).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  InputFile file;
  return file.Open(path, maxBytes) && file.ReadAll(out);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) return false;
  std::string temp = path + ".XXXXXX";
  FileDescriptor file(::mkstemp(temp.data()));
  if (file.Get() < 0) return false;

  bool ok = true;
  // mkstemp creates the file for its owner only; give it the target's mode, or the usual one.
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  ::fchmod(file.Get(), mode);

  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      done += size_t(put);
    }
  }
  ok = ok && ::fsync(file.Get()) == 0;
  ok = file.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
