#include "ByteReader.h"

#include "InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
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

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(put);
  }
  return ::fsync(fd) == 0;
}

// The target's mode when it exists, else the usual one (temporary files start as the
// owner's alone).
mode_t ModeFor(const std::string& path) {
  struct stat existing {};
  return ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `path` that nothing has yet: `path` and a dot and six random characters.
std::string TemporaryName(const std::string& path, std::mt19937& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = path + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

enum class Outcome { Written, Failed, Unsupported };

// The named way: a temporary file made with mkstemp beside `path`, renamed over it.
bool WriteThroughNamedFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string temp = path + ".XXXXXX";
  FileDescriptor file(::mkstemp(temp.data()));
  if (file.Get() < 0) return false;
  ::fchmod(file.Get(), ModeFor(path));
  bool ok = WriteAll(file.Get(), bytes);
  ok = file.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// The unnamed way: an O_TMPFILE file in the target's folder, which the kernel removes with
// the process until it is linked in. Unsupported when the file system (or /proc, through
// which it is linked) lacks what it needs.
Outcome WriteThroughUnnamedFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileDescriptor file(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (file.Get() < 0) {
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Outcome::Unsupported : Outcome::Failed;
  }
  ::fchmod(file.Get(), ModeFor(path));
  if (!WriteAll(file.Get(), bytes)) return Outcome::Failed;
  const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
  // A new target is linked in at once; an existing one is replaced by a rename from a name
  // that lives only between the two calls.
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return file.Close() ? Outcome::Written : Outcome::Failed;
  }
  // Any other refusal to link (no /proc, a file system without links) leaves the named way.
  if (errno != EEXIST) return Outcome::Unsupported;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TemporaryName(path, random);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return Outcome::Failed;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      ::unlink(temp.c_str());
      return Outcome::Failed;
    }
    return file.Close() ? Outcome::Written : Outcome::Failed;
  }
  return Outcome::Failed;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, TemporaryFile temporary) {
  if (path.empty()) return false;
  if (temporary == TemporaryFile::Unnamed) {
    const Outcome outcome = WriteThroughUnnamedFile(path, bytes);
    if (outcome != Outcome::Unsupported) return outcome == Outcome::Written;
  }
  return WriteThroughNamedFile(path, bytes);
}
