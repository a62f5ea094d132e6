#include "numerics/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace qel {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::error_code FileDescriptor::close() {
  if (fd_ < 0) return {};
  const int fd = release();
  // On Linux the descriptor is gone even when the close is interrupted.
  if (::close(fd) != 0 && errno != EINTR) return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  return {};
}

}  // namespace qel
