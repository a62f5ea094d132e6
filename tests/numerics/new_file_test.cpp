// Files made new where no name stands, and the stream that writes through
// the descriptor that made them.
#include "numerics/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "numerics/result_file.h"
#include "result_folder_fixture.h"
#include "workbook/watchdog.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class NewFileTest : public ResultFolderTest {
 protected:
  NewFileTest() : ResultFolderTest("qel_new_file_", "QelforTables_.xls") {}
};

// Whatever stands at the name makes the creation fail with file_exists, and
// is left as it was: a link's target is neither made nor written, a FIFO
// is not opened.
TEST_F(NewFileTest, MadeOnlyWhereNoNameStands) {
  const Watchdog watchdog(std::chrono::seconds(60), "a FIFO at the name was opened");
  const fs::path target = dir / "target.txt";
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool made;
  };
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"a file", [&] { std::ofstream(name) << "earlier"; }, false},
      {"a link to a file", [&] { fs::create_symlink(target, name); }, false},
      {"a link to nowhere", [&] { fs::create_symlink(dir / "nowhere", name); }, false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); }, false},
      {"a folder", [&] { fs::create_directory(name); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(name);
    std::ofstream(target, std::ios::binary) << "target";
    c.plant();
    const fs::file_type before = fs::symlink_status(name).type();
    FileDescriptor fd;
    const std::error_code ec = CreateNewFile(name, fd);
    EXPECT_EQ(!ec, c.made) << ec.message();
    EXPECT_EQ(fd.valid(), c.made);
    if (c.made) {
      EXPECT_EQ(fs::symlink_status(name).type(), fs::file_type::regular);
      EXPECT_EQ(fs::file_size(name), 0u);
      EXPECT_TRUE(NameLeadsTo(name, fd.get()));
    } else {
      EXPECT_EQ(ec, std::errc::file_exists);
      EXPECT_EQ(fs::symlink_status(name).type(), before);
    }
    EXPECT_EQ(contents(target.string()), "target");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
  }
}

// The process's own temporary name first; when it stands (here the first
// one made), names with an unpredictable tag, each made new.
TEST_F(NewFileTest, TemporaryBesideATargetPassesOverANameThatStands) {
  const std::string pid = std::to_string(::getpid());
  ResultFileSystem files;
  fs::path temp;
  DescriptorStream out;
  ASSERT_FALSE(CreateTemporary(files, name, temp, out));
  EXPECT_EQ(temp, fs::path(name + "." + pid + ".qeltmp"));

  fs::path tagged;
  DescriptorStream second;
  ASSERT_FALSE(CreateTemporary(files, name, tagged, second));
  EXPECT_TRUE(std::regex_match(tagged.filename().string(),
                               std::regex("QelforTables_\\.xls\\." + pid + "-[0-9a-f]{8}\\.qeltmp")))
      << tagged;
  EXPECT_EQ(fs::symlink_status(temp).type(), fs::file_type::regular);
  EXPECT_TRUE(NameLeadsTo(tagged, second.descriptor()));
  std::set<fs::path> tags;
  for (int attempt = 1; attempt <= 8; ++attempt) tags.insert(TemporaryPath(name, attempt));
  EXPECT_GT(tags.size(), 1u);
}

// The bytes reach the file as written, whatever the sizes of the writes
// beside the stream's buffer; a device that refuses them fails the stream
// with the system's reason.
TEST_F(NewFileTest, TheStreamWritesTheBytesAsGiven) {
  std::string expected;
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{200000}, std::size_t{3}}) {
    std::string block(size, '\0');
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<char>("ab\r\n\xB0\xA0\x80\xFF"[i % 8]);
    expected += block;
  }
  FileDescriptor fd;
  ASSERT_FALSE(CreateNewFile(name, fd));
  DescriptorStream out;
  out.attach(std::move(fd));
  ASSERT_TRUE(out.is_open());
  std::size_t at = 0;
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{200000}, std::size_t{3}}) {
    out.write(expected.data() + at, static_cast<std::streamsize>(size));
    at += size;
  }
  out.close();
  EXPECT_FALSE(out.fail());
  EXPECT_FALSE(out.is_open());
  EXPECT_EQ(contents(), expected);

  for (std::size_t size : {std::size_t{10}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    DescriptorStream full;
    full.attach(FileDescriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)));
    errno = 0;
    full.write(expected.data(), static_cast<std::streamsize>(size));
    full.close();
    EXPECT_TRUE(full.fail());
    EXPECT_EQ(errno, ENOSPC);
  }
}

}  // namespace
}  // namespace qel::test
