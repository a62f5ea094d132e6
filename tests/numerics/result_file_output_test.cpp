// Result files written anew, and the modification day of a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "numerics/format_pattern.h"
#include "numerics/result_file.h"
#include "numerics/result_name.h"
#include "result_folder_fixture.h"
#include "support/full_disk.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPort;

// Creating the file fails as if another program held it, a number of times.
class HeldOnCreate : public ResultFileSystem {
 public:
  int refusals = 0;
  std::error_code create(const fs::path& p, DescriptorStream& out) override {
    if (refusals > 0 && refusals--) return std::make_error_code(std::errc::permission_denied);
    return ResultFileSystem::create(p, out);
  }
};

// The disk fills up while the file is written; the place may be read-only.
class FullDisk : public ResultFileSystem {
 public:
  bool full = true;
  std::error_code refusal;  // what creating a file gives instead, when set
  WriteAccess access = WriteAccess::Writable;
  std::error_code create(const fs::path& p, DescriptorStream& out) override {
    if (refusal) return refusal;
    return full ? test::CreateOnFullDisk(p, out) : ResultFileSystem::create(p, out);
  }
  // A name taken on a full disk: the file is made, its writing fails.
  std::error_code createNew(const fs::path& p, FileDescriptor& fd) override {
    if (refusal) return refusal;
    const std::error_code ec = ResultFileSystem::createNew(p, fd);
    if (!ec && full) fd = test::FullDevice();
    return ec;
  }
  WriteAccess writeAccess(const fs::path&) override { return access; }
};

class ResultFileOutputTest : public test::ResultFolderTest {
 protected:
  ResultFileOutputTest() : ResultFolderTest("qel_result_output_", "Qelplot.xls") {}

  void expectOneFailureBox(const ScriptedPort& port, const Text& text) const {
    ASSERT_EQ(1u, port.prompts.size());
    EXPECT_EQ(text, port.prompts[0].prompt);
    EXPECT_EQ("", port.prompts[0].title);
    EXPECT_EQ(MsgButtons::OK, port.prompts[0].buttons);
    EXPECT_EQ(MsgIcon::Critical, port.prompts[0].icon);
  }
};

TEST_F(ResultFileOutputTest, ReplacesTheEarlierContent) {
  std::ofstream(name, std::ios::binary) << "old\r\nlines\r\n";
  ScriptedPort port;
  ResultFileOutput file(port, state);
  EXPECT_TRUE(file.open(name));
  file.write("new\r\n");
  EXPECT_TRUE(file.close());
  EXPECT_EQ("new\r\n", contents());
  EXPECT_EQ(std::set<std::string>{"Qelplot.xls"}, listing());  // no temporary left
  EXPECT_TRUE(port.prompts.empty());
}

// A held file asks once; OK tries again, Cancel (or a second failure) loses
// the content and the caller goes on.
TEST_F(ResultFileOutputTest, HeldFileAsksOnceBeforeTheSecondTry) {
  struct Case {
    int refusals;
    MsgAnswer answer;
    bool ask;
    bool written;
  };
  for (const Case& c : {Case{1, MsgAnswer::OK, true, true}, Case{1, MsgAnswer::Cancel, true, false},
                        Case{2, MsgAnswer::OK, true, false}, Case{1, MsgAnswer::OK, false, false}}) {
    fs::remove(name);
    ScriptedPort port;
    if (c.ask) port.answer(c.answer);
    HeldOnCreate files;
    files.refusals = c.refusals;
    ResultFileOutput file(port, state, &files);
    EXPECT_EQ(c.written, file.open(name, c.ask));
    file.write("block\r\n");
    file.close();
    EXPECT_EQ(c.written, fs::exists(name));
    ASSERT_EQ(c.ask ? 1u : 0u, port.prompts.size());
    if (c.ask) {
      EXPECT_EQ("The file " + name + " seems to be open. It should be closed now. Then you click on OK.",
                port.prompts[0].prompt);
      EXPECT_EQ("File open", port.prompts[0].title);
      EXPECT_EQ(MsgButtons::OKCancel, port.prompts[0].buttons);
    }
  }
}

TEST_F(ResultFileOutputTest, TheAttachedWorkbookIsNeverWritten) {
  std::ofstream(name, std::ios::binary) << "workbook";
  state.attachedWorkbook = name;
  ScriptedPort port;
  port.answer(MsgAnswer::OK);
  ResultFileOutput file(port, state);
  EXPECT_FALSE(file.open(name));
  file.write("block");
  file.close();
  EXPECT_EQ("workbook", contents());
  ASSERT_EQ(1u, port.prompts.size());
  EXPECT_EQ("The result file " + name + " is the workbook the program reads: nothing is written to it.",
            port.prompts[0].prompt);
  EXPECT_TRUE(IsAttachedWorkbook(state, dir / "." / "Qelplot.xls"));
}

// The disk fills up while the file is written: a few bytes that wait in the
// stream's buffer until the close, or a plot file's worth that fails on the
// way. The partial file goes, the earlier file stays byte for byte, and the
// box names the file and the reason; so too when the blocks are written in
// the background.
TEST_F(ResultFileOutputTest, FullDiskKeepsTheEarlierFileAndSaysSo) {
  struct Case {
    bool earlier;
    std::size_t bytes;
    bool background = false;
  };
  const std::string old = "old\r\nlines\r\n\xB0\r\n";
  for (const Case& c : {Case{true, 20}, Case{true, 164 * 1024}, Case{false, 20}, Case{false, 164 * 1024},
                        Case{true, 20, true}, Case{true, 3 << 20, true}, Case{false, 3 << 20, true}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + (c.earlier ? " over an earlier file" : " as a new file") +
                 (c.background ? " in the background" : ""));
    fs::remove(name);
    if (c.earlier) std::ofstream(name, std::ios::binary) << old;
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    FullDisk files;
    ResultFileOutput file(port, state, &files);
    ASSERT_TRUE(file.open(name));
    file.setWritesInBackground(c.background);
    EXPECT_TRUE(fs::exists(TemporaryPath(name)));  // the partial file, as the disk filled
    for (std::size_t n = 0; n < c.bytes; n += 10) file.write("0123456789");
    EXPECT_FALSE(file.close());
    EXPECT_FALSE(file.isOpen());
    if (c.earlier) {
      EXPECT_EQ(old, contents());
      EXPECT_EQ(std::set<std::string>{"Qelplot.xls"}, listing());
    } else {
      EXPECT_TRUE(listing().empty());
    }
    expectOneFailureBox(port, failure("no space is left on the disk", c.earlier));
  }
}

// A file whose name the run took stands there empty until it is written:
// when it cannot be written (the disk fills, the folder refuses the new
// file) the empty file goes too, and the box tells of no earlier content.
TEST_F(ResultFileOutputTest, ATakenNameThatCannotBeWrittenLeavesNoEmptyFile) {
  struct Case {
    const char* what;
    std::error_code refusal;
    Text reason;
  };
  const Case cases[] = {
      {"full disk", {}, "no space is left on the disk"},
      {"no room to create", std::make_error_code(std::errc::no_space_on_device), "no space is left on the disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(name);
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    FullDisk files;
    files.refusal = c.refusal;
    ResultFileOutput file(port, state, &files);
    if (file.openTaken(TakeResultName(port, files, name))) {
      file.write("0123456789");
      EXPECT_FALSE(file.close());
    }
    EXPECT_TRUE(listing().empty());
    expectOneFailureBox(port, failure(c.reason, false));
  }
  // Written whole, the file stands under the taken name.
  fs::remove(name);
  ScriptedPort port;
  ResultFileSystem files;
  ResultFileOutput file(port, state, &files);
  ASSERT_TRUE(file.openTaken(TakeResultName(port, files, name)));
  file.write("0123456789");
  EXPECT_TRUE(file.close());
  EXPECT_EQ(contents(), "0123456789");
  EXPECT_TRUE(port.prompts.empty());
}

// Blocks written in the background while the next ones are made: the file
// holds the bytes in the order written, whether the writing stays in the
// background to the close or comes back to the caller half-way, and a file
// left open is finished when the output goes.
TEST_F(ResultFileOutputTest, BackgroundBlocksKeepTheOrderOfTheBytes) {
  for (int turnOff : {0, 1, 2}) {
    SCOPED_TRACE(turnOff);
    std::string expected;
    {
      ScriptedPort port;
      ResultFileOutput file(port, state);
      ASSERT_TRUE(file.open(name));
      file.setWritesInBackground(true);
      for (int k = 0; k < 40000; ++k) {
        if (turnOff == 1 && k == 25000) file.setWritesInBackground(false);
        const std::string piece = "line " + std::to_string(k) + std::string(static_cast<std::size_t>(k % 97), 'x') +
                                  "\r\n";
        expected += piece;
        file.write(piece);
      }
      if (turnOff != 2) {
        EXPECT_TRUE(file.close());
      }
      EXPECT_TRUE(port.prompts.empty());
    }
    ASSERT_GT(expected.size(), std::size_t{2} << 20);
    EXPECT_TRUE(contents() == expected);
    EXPECT_EQ(std::set<std::string>{"Qelplot.xls"}, listing());
  }
}

// A read-only folder or file is no file "seems to be open": it is said so,
// without a question, and nothing is written.
TEST_F(ResultFileOutputTest, ReadOnlyPlaceIsSaidSoWithoutAQuestion) {
  struct Case {
    WriteAccess access;
    std::error_code refusal;
    const char* why;
  };
  const Case cases[] = {
      {WriteAccess::FolderReadOnly, {}, "its folder is read-only"},
      {WriteAccess::FileReadOnly, {}, "the file is read-only"},
      {WriteAccess::Writable, std::make_error_code(std::errc::read_only_file_system), "its folder is read-only"},
      {WriteAccess::Writable, std::make_error_code(std::errc::no_such_file_or_directory), "its folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::ofstream(name, std::ios::binary) << "old";
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    FullDisk files;
    files.full = false;
    files.access = c.access;
    files.refusal = c.refusal;
    ResultFileOutput file(port, state, &files);
    EXPECT_FALSE(file.open(name));
    file.write("new");
    EXPECT_TRUE(file.close());  // nothing open, nothing to finish
    EXPECT_EQ("old", contents());
    EXPECT_EQ(std::set<std::string>{"Qelplot.xls"}, listing());
    expectOneFailureBox(port, failure(c.why, true));
  }
}

// The same with a folder the file system itself refuses (mode 0555). The
// superuser writes there all the same, so the case says nothing under root.
TEST_F(ResultFileOutputTest, ReadOnlyFolderOnDisk) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  std::ofstream(name, std::ios::binary) << "old";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  ScriptedPort port;
  port.answer(MsgAnswer::OK);
  ResultFileOutput file(port, state);
  EXPECT_FALSE(file.open(name));
  file.close();
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ("old", contents());
  expectOneFailureBox(port, failure("its folder is read-only", true));
}

// A file left open when the writer ends (the caller unwinds from an error)
// is finished as the close does; a failure then goes to the warning log
// only, no box.
TEST_F(ResultFileOutputTest, FinishedWhenTheWriterEnds) {
  {
    ScriptedPort port;
    ResultFileOutput file(port, state);
    ASSERT_TRUE(file.open(name));
    file.write("whole\r\n");
  }
  EXPECT_EQ("whole\r\n", contents());
  ScriptedPort port;
  {
    FullDisk files;
    ResultFileOutput file(port, state, &files);
    ASSERT_TRUE(file.open(name));
    file.write("lost\r\n");
  }
  EXPECT_EQ("whole\r\n", contents());
  EXPECT_EQ(std::set<std::string>{"Qelplot.xls"}, listing());
  EXPECT_TRUE(port.prompts.empty());
  ASSERT_EQ(1u, port.warnings.size());
  EXPECT_EQ(failure("no space is left on the disk", true), port.warnings[0]);
}

TEST_F(ResultFileOutputTest, ModificationDayIsTheLocalCalendarDay) {
  std::ofstream(name, std::ios::binary) << "x";
  ResultFileSystem files;
  double day = 0;
  ASSERT_FALSE(files.modifiedDay(name, day));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Written a moment ago: today, or yesterday just after midnight.
  const double today = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  EXPECT_LE(today - 1, std::floor(day));
  EXPECT_GE(today, std::floor(day));
  EXPECT_TRUE(files.modifiedDay(dir / "missing.xls", day));
}

}  // namespace
}  // namespace qel
