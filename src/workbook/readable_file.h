#pragma once
// A workbook file opened for reading, and why one cannot be, in the
// operating system's words ("permission denied", "is a directory").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "numerics/file_descriptor.h"

namespace qel::wbfile {

// A regular file open for reading. The constructor throws BadWorkbook with
// the reason when there is none: "no such file", "it is not a file" (a
// device, a pipe), else the system's words.
class ReadableFile {
 public:
  explicit ReadableFile(const std::filesystem::path& file);
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // The size the file had when it was opened.
  std::uint64_t size() const { return size_; }
  // Up to `count` bytes into `to`; 0 only at the end of the file. A read
  // that fails throws BadWorkbook in the system's words: a file cut short
  // by a failing disk is never taken for a shorter file.
  std::size_t read(char* to, std::size_t count);

 private:
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
};

}  // namespace qel::wbfile
