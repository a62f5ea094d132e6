#pragma once
// The one owner of an open file descriptor: the files the program writes
// and reads, the lock on a results folder, and the calculation helper's
// socket and process handle are all closed through it, on every way out.
#include <system_error>

namespace qel {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  // The system's error of the close (a write it had deferred), if any.
  std::error_code close();

 private:
  int fd_ = -1;
};

}  // namespace qel
