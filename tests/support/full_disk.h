#pragma once
// A disk that fills up part-way through a file, for the result-file tests:
// the file is made on disk with a few bytes in it, as a writer that ran out
// of space leaves it, and the stream writes to /dev/full, where every write
// that reaches the device fails with "No space left on device".
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "numerics/new_file.h"

namespace qel::test {

constexpr char kPartialBytes[] = "partial";

inline FileDescriptor FullDevice() { return FileDescriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)); }

inline std::error_code CreateOnFullDisk(const std::filesystem::path& p, DescriptorStream& out) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << kPartialBytes;
  out.attach(FullDevice());
  return out.is_open() ? std::error_code() : std::make_error_code(std::errc::io_error);
}

}  // namespace qel::test
