// Files that cannot be opened or read: each says why in the operating
// system's words, whatever its format, and a .csv that cannot be read is
// never taken for an empty workbook.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixture_workbook.h"
#include "fixture_zip.h"
#include "read_failure.h"
#include "watchdog.h"

namespace qel {
namespace {

using test::OdsEntries;
using test::ReadFailure;
using test::TempFolder;
using test::WriteBytes;
using test::XlsxEntries;
using test::ZipBytes;

const char* const kFormats[] = {".xlsx", ".ods", ".csv"};

// These fail for the superuser too.
TEST(UnopenableFiles, EachSaysWhyInTheSystemsWords) {
  // A named pipe opened as if it were a file waits for a writer for ever.
  const test::Watchdog watchdog(std::chrono::seconds(60), "the read of a named pipe waits for a writer");
  TempFolder dir;
  WriteBytes(dir / "plain", "Qeldata,1\n");
  for (const char* ext : kFormats) {
    const std::string name = std::string("case") + ext;
    std::filesystem::create_directories(dir / ("folder" + std::string(ext)));
    std::filesystem::create_symlink(name, dir / name);  // a link to itself
    ASSERT_EQ(::mkfifo((dir / ("pipe" + std::string(ext))).c_str(), 0600), 0);
    struct Case {
      std::filesystem::path file;
      std::string message;  // after "cannot read the workbook <file>: "
    };
    const Case cases[] = {
        {dir / ("folder" + std::string(ext)), "is a directory"},
        {dir / "plain" / name, "not a directory"},  // its folder is a file
        {dir / name, "too many levels of symbolic links"},
        {dir / "missing" / name, "no such file"},
        {dir / ("pipe" + std::string(ext)), "it is not a file"},  // and the read does not wait for a writer
    };
    for (const Case& c : cases)
      EXPECT_EQ(ReadFailure(c.file), "cannot read the workbook " + c.file.string() + ": " + c.message) << c.file;
  }
}

// A read that fails after the file opened refuses the file: the system's
// memory file of this process opens, claims no size and fails at the first
// read (the address 0 is never mapped).
TEST(UnopenableFiles, ACsvThatCannotBeReadIsRefused) {
  TempFolder dir;
  const auto file = dir / "memory.csv";
  std::filesystem::create_symlink("/proc/self/mem", file);
  EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": input/output error");
}

TEST(UnopenableFiles, AFileWithoutReadPermissionSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads a file without read permission";
  TempFolder dir;
  const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
  WriteBytes(dir / "locked.xlsx", ZipBytes(XlsxEntries(sheet)));
  WriteBytes(dir / "locked.ods", ZipBytes(OdsEntries("<table:table table:name=\"T\"/>")));
  WriteBytes(dir / "locked.csv", "Qeldata,1\n");
  for (const char* ext : kFormats) {
    const auto file = dir / ("locked" + std::string(ext));
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": permission denied") << ext;
  }
}

}  // namespace
}  // namespace qel
