#include "workbook/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "workbook/bad_workbook.h"
#include "workbook/system_words.h"

namespace qel::wbfile {

ReadableFile::ReadableFile(const std::filesystem::path& file) {
  // Without blocking: a named pipe would wait for a writer at the open.
  fd_ = FileDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd_.valid()) throw BadWorkbook(errno == ENOENT ? "no such file" : SystemWords(errno));
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) throw BadWorkbook(SystemWords(errno));
  // A directory opens for reading; only its reads fail.
  if (S_ISDIR(st.st_mode)) throw BadWorkbook(SystemWords(EISDIR));
  if (!S_ISREG(st.st_mode)) throw BadWorkbook("it is not a file");
  size_ = static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadableFile::read(char* to, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_.get(), to, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw BadWorkbook(SystemWords(errno));
  }
}

}  // namespace qel::wbfile
