#include "InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = 65536;

}  // namespace

bool InputFile::Open(const std::string& path, uint64_t maxBytes) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else if (info.st_size < 0 || uint64_t(info.st_size) > maxBytes) {
    error = EFBIG;
  } else {
    // Regular files never block; clearing the flag keeps the reads plain all the same.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  size_ = uint64_t(info.st_size);
  maxBytes_ = maxBytes;
  return true;
}

void InputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  maxBytes_ = 0;
}

bool InputFile::ReadAll(std::vector<uint8_t>& out) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // The size known at opening is read straight into the result; what the file gained since
  // comes in chunks, up to the cap.
  std::vector<uint8_t> bytes(static_cast<size_t>(size_));
  size_t done = 0;
  uint8_t chunk[kChunkBytes];
  for (;;) {
    const bool known = done < bytes.size();
    uint8_t* to = known ? bytes.data() + done : chunk;
    const size_t wanted = known ? bytes.size() - done : sizeof chunk;
    const ssize_t got = ::pread(fd_, to, wanted, off_t(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    if (!known) {
      if (uint64_t(done) + uint64_t(got) > maxBytes_) {
        errno = EFBIG;
        return false;
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    done += size_t(got);
  }
  bytes.resize(done);
  out = std::move(bytes);
  return true;
}
