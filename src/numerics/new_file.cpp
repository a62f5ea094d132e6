/*
 * Creates files only where no name stands and writes them through the descriptor that made them.
 * WriteAll carries on past interrupted and short writes, and CopyContent feeds on it.
 * DescriptorStream puts a 64 KiB buffer in front of WriteAll: attach a descriptor, write, then
 * call close to learn whether both the flush and the close succeeded.
 */
#include "numerics/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace qel {

namespace fs = std::filesystem;

namespace {

// Falls back to EIO when errno is 0, so a failure never comes back as an empty error_code, which
// callers read as success.
std::error_code LastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

}  // namespace

std::error_code CreateNewFile(const fs::path& p, FileDescriptor& fd, bool readable) {
  fd.close();
  errno = 0;
  // O_CREAT with O_EXCL fails on any existing name, a dangling link included; the 0666 mode is
  // still narrowed by the process umask.
  const int made =
      ::open(p.c_str(), (readable ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (made < 0) return LastError();
  fd = FileDescriptor(made);
  return {};
}

std::error_code WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // A write of zero bytes for a non-empty request would loop forever, so it counts as an EIO
    // failure.
    if (n == 0) {
      errno = EIO;
      return LastError();
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

bool NameLeadsTo(const fs::path& p, int fd) {
  struct stat named {};
  struct stat open {};
  // lstat does not follow a link, so a link at the name has its own inode and never matches the
  // open file.
  return ::lstat(p.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

std::error_code CopyContent(int from, int to) {
  std::vector<char> block(std::size_t{1} << 16);
  // pread reads at an explicit offset, so the position of from is neither used nor moved and the
  // copy always starts at byte 0.
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(from, block.data(), block.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return {};
    if (const std::error_code ec = WriteAll(to, block.data(), static_cast<std::size_t>(n))) return ec;
    at += n;
  }
}

fs::path TemporaryPath(const fs::path& p, int attempt) {
  fs::path temp = p;
  temp += "." + std::to_string(::getpid());
  if (attempt > 0) {
    std::random_device source;
    char tag[16];
    std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(source()));
    temp += tag;
  }
  temp += ".qeltmp";
  return temp;
}

DescriptorStream::Buffer::Buffer() : space_(std::size_t{1} << 16) { setp(space_.data(), space_.data() + space_.size()); }

bool DescriptorStream::Buffer::flushBuffered() {
  const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
  // The put area is reset before the write, so after a failed flush the buffer is still empty.
  setp(space_.data(), space_.data() + space_.size());
  if (n == 0) return true;
  if (!fd.valid()) {
    errno = EBADF;
    return false;
  }
  return !WriteAll(fd.get(), space_.data(), n);
}

DescriptorStream::Buffer::int_type DescriptorStream::Buffer::overflow(int_type c) {
  if (!flushBuffered()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorStream::Buffer::sync() { return flushBuffered() ? 0 : -1; }

std::streamsize DescriptorStream::Buffer::xsputn(const char* s, std::streamsize n) {
  // What does not fit in the room left goes straight to the file, after
  // what is buffered.
  if (n <= epptr() - pptr()) return std::streambuf::xsputn(s, n);
  if (!flushBuffered()) return 0;
  if (!fd.valid()) {
    errno = EBADF;
    return 0;
  }
  return WriteAll(fd.get(), s, static_cast<std::size_t>(n)) ? 0 : n;
}

DescriptorStream::DescriptorStream() : std::ostream(&buffer_) {}

DescriptorStream::~DescriptorStream() {
  if (is_open()) close();
}

void DescriptorStream::attach(FileDescriptor fd) {
  if (is_open()) close();
  buffer_.fd = std::move(fd);
  clear();
}

void DescriptorStream::close() {
  if (!is_open()) {
    setstate(std::ios::failbit);
    return;
  }
  // errno is saved because closing the descriptor may overwrite the cause of a failed flush, which
  // the caller is meant to see.
  const bool flushed = buffer_.pubsync() == 0;
  const int cause = errno;
  const std::error_code closed = buffer_.fd.close();
  if (!flushed) errno = cause;
  if (!flushed || closed) setstate(std::ios::failbit);
}

}  // namespace qel
