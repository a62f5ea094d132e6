#pragma once
// Files the program writes are made new and written through the descriptor
// that made them: a name that already stands is never opened for writing.
// A link planted at the name (anyone who may write in a shared results
// folder could plant one) would otherwise take the bytes to its target, and
// a FIFO would hold the writer until someone read it.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "numerics/file_descriptor.h"

namespace qel {

// Makes p, empty and open for writing (and reading too when asked), where
// no name stands: file_exists when anything does (a file, a link even to
// nowhere, a FIFO).
std::error_code CreateNewFile(const std::filesystem::path& p, FileDescriptor& fd, bool readable = false);

// Whether the name p stands for the file open as fd (a link there does not).
bool NameLeadsTo(const std::filesystem::path& p, int fd);

// Copies the whole content of the file open as from (read from its start)
// to the descriptor to.
std::error_code CopyContent(int from, int to);

// Writes every byte through fd, going on after interrupted or short writes;
// errno keeps the cause of a failure.
std::error_code WriteAll(int fd, const char* data, std::size_t size);

// The name a file is written under until it is complete, beside it: first
// "<p>.<pid>.qeltmp", this process's own; when that name stands (left over,
// or planted), attempts from 1 on add an unpredictable tag:
// "<p>.<pid>-<tag>.qeltmp".
std::filesystem::path TemporaryPath(const std::filesystem::path& p, int attempt = 0);

// How many temporary names are tried before giving up.
inline constexpr int kTemporaryAttempts = 16;

// An output stream that writes through a descriptor it owns.
class DescriptorStream : public std::ostream {
 public:
  DescriptorStream();
  ~DescriptorStream() override;
  DescriptorStream(const DescriptorStream&) = delete;
  DescriptorStream& operator=(const DescriptorStream&) = delete;

  // Writes through fd from now on, the stream's state cleared; a descriptor
  // still attached is closed first.
  void attach(FileDescriptor fd);
  bool is_open() const { return buffer_.fd.valid(); }
  int descriptor() const { return buffer_.fd.get(); }
  // Writes what is buffered and closes the descriptor; failbit when either
  // fails, errno then says why.
  void close();

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    FileDescriptor fd;

   protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    bool flushBuffered();
    std::vector<char> space_;
  };
  Buffer buffer_;
};

}  // namespace qel
