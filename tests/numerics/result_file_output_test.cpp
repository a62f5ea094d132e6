// Result files written anew, and the modification day of a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "numerics/format_pattern.h"
#include "numerics/result_file.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPort;

// Creating the file fails as if another program held it, a number of times.
class HeldOnCreate : public ResultFileSystem {
 public:
  int refusals = 0;
  std::error_code create(const fs::path& p, std::ofstream& out) override {
    if (refusals > 0 && refusals--) return std::make_error_code(std::errc::permission_denied);
    return ResultFileSystem::create(p, out);
  }
};

class ResultFileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qel_result_output_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    name = (dir / "Qelplot.xls").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string contents() const {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir;
  std::string name;
  LibraryState state;
};

TEST_F(ResultFileOutputTest, ReplacesTheEarlierContent) {
  std::ofstream(name, std::ios::binary) << "old\r\nlines\r\n";
  ScriptedPort port;
  ResultFileOutput file(port, state);
  EXPECT_TRUE(file.open(name));
  file.write("new\r\n");
  file.close();
  EXPECT_EQ("new\r\n", contents());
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
  EXPECT_TRUE(IsAttachedWorkbook(state, dir / "." / "Qelplot.xls"));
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
