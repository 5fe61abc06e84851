#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much more room a file that grew while it was read gets at a time.
constexpr uint64_t kGrowthBytes = 65536;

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
  // Read straight into the result; a file that grew since it was opened gets more room, up
  // to the cap, and one byte beyond the cap makes it too large.
  std::vector<uint8_t> bytes(static_cast<size_t>(size_));
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done >= maxBytes_) {
        uint8_t beyond = 0;
        ssize_t got = 0;
        do {
          got = ::pread(fd_, &beyond, 1, off_t(done));
        } while (got < 0 && errno == EINTR);
        if (got < 0) return false;
        if (got > 0) {
          errno = EFBIG;
          return false;
        }
        break;
      }
      bytes.resize(size_t(std::min<uint64_t>(maxBytes_, uint64_t(done) + kGrowthBytes)));
    }
    const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, off_t(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    done += size_t(got);
  }
  bytes.resize(done);
  out = std::move(bytes);
  return true;
}
