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
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) throw BadWorkbook(errno == ENOENT ? "no such file" : SystemWords(errno));
  auto refuse = [&](const std::string& why) {
    ::close(fd_);
    throw BadWorkbook(why);
  };
  struct stat st {};
  if (::fstat(fd_, &st) != 0) refuse(SystemWords(errno));
  // A directory opens for reading; only its reads fail.
  if (S_ISDIR(st.st_mode)) refuse(SystemWords(EISDIR));
  if (!S_ISREG(st.st_mode)) refuse("it is not a file");
  size_ = static_cast<std::uint64_t>(st.st_size);
}

ReadableFile::~ReadableFile() { ::close(fd_); }

std::size_t ReadableFile::read(char* to, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_, to, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw BadWorkbook(SystemWords(errno));
  }
}

}  // namespace qel::wbfile
