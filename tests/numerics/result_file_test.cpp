#include "numerics/result_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "numerics/vb_text.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPort;

// A file system in which a file can be "held by another program" for a
// number of attempts.
class HeldFiles : public ResultFileSystem {
 public:
  int renameRefusals = 0;
  int replaceRefusals = 0;
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    if (renameRefusals > 0 && renameRefusals--) return std::make_error_code(std::errc::permission_denied);
    return ResultFileSystem::rename(from, to);
  }
  std::error_code replace(const fs::path& p, const Text& bytes) override {
    if (replaceRefusals > 0 && replaceRefusals--) return std::make_error_code(std::errc::permission_denied);
    return ResultFileSystem::replace(p, bytes);
  }
};

class ResultFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qel_result_file_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    name = (dir / "QelTraceResults.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void put(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
  bool leftover() const { return fs::exists(name + "previous"); }

  // One run: a block of lines, newest first.
  void run(ScriptedPort& port, const Text& block, Long openLimit, Long closeLimit = 0) {
    ResultFileOpenClose file(port, state);
    file.command(" open ", name, openLimit);
    file.write(block);
    file.command("Close", name, closeLimit);
  }

  fs::path dir;
  std::string name;
  LibraryState state;
};

TEST_F(ResultFileTest, NewestFirstWithinTheLineLimit) {
  ScriptedPort port;
  run(port, "run1\r\n", 2);
  EXPECT_EQ(contents(name), "run1\r\n");
  EXPECT_FALSE(leftover());
  run(port, "run2\r\n", 2);
  run(port, ToCp1252("run3 °") + "\xA0\r\n", 2);
  EXPECT_EQ(contents(name), "run3 \xB0\xA0\r\nrun2\r\nrun1\r\n");  // two earlier lines: within the limit
  run(port, "run4\r\n", 0, 2);                                     // the limit given at close holds
  EXPECT_EQ(contents(name), "run4\r\nrun3 \xB0\xA0\r\nrun2\r\n");
  run(port, "run5a\r\nrun5b\r\n", -1);  // no limit: everything is kept
  EXPECT_EQ(contents(name), "run5a\r\nrun5b\r\nrun4\r\nrun3 \xB0\xA0\r\nrun2\r\n");
  EXPECT_FALSE(leftover());
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(ResultFileTest, OtherCommandsAndAnEmptyEarlierFileChangeNothingElse) {
  ScriptedPort port;
  ResultFileOpenClose file(port, state);
  file.command("APPEND", name, 2);
  EXPECT_FALSE(fs::exists(name));
  EXPECT_FALSE(file.isOpen());

  put(name, "");
  file.open(name, 2);
  EXPECT_TRUE(file.isOpen());
  EXPECT_TRUE(leftover());  // the earlier content waits aside until the close
  file.writeLine("only");
  file.close();
  EXPECT_EQ(contents(name), "only\r\n");
  EXPECT_FALSE(leftover());
}

TEST_F(ResultFileTest, RunThatEndedBeforeItsCloseLosesNoHistory) {
  ScriptedPort port;
  put(name, "old1\r\nold2\r\n");
  {
    ResultFileOpenClose file(port, state);
    file.open(name, 10);
    file.writeLine("partial");
  }  // ended without its close
  EXPECT_EQ(contents(name), "partial\r\n");
  EXPECT_EQ(contents(name + "previous"), "old1\r\nold2\r\n");

  run(port, "new\r\n", 10);
  EXPECT_EQ(contents(name), "new\r\npartial\r\nold1\r\nold2\r\n");
  EXPECT_FALSE(leftover());

  // Ended between moving the file aside and starting it anew: no file at all.
  fs::rename(name, name + "previous");
  run(port, "newer\r\n", 3);
  EXPECT_EQ(contents(name), "newer\r\nnew\r\npartial\r\nold1\r\n");
  EXPECT_FALSE(leftover());
}

TEST_F(ResultFileTest, FileHeldElsewhereIsRetriedOnRequest) {
  ScriptedPort port;
  HeldFiles files;
  put(name, "old\r\n");
  files.renameRefusals = 1;
  port.answer(MsgAnswer::Retry);
  ResultFileOpenClose file(port, state, &files);
  file.open(name, 0);
  file.writeLine("new");
  file.close();
  EXPECT_EQ(contents(name), "new\r\nold\r\n");
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].prompt, "Error file " + name + " is maybe open, please close it and Retry");
  EXPECT_EQ(port.prompts[0].title, "");
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::AbortRetryIgnore);
}

TEST_F(ResultFileTest, AbortOrIgnoreEndTheCallAndTheNextOpenRecovers) {
  ScriptedPort port;
  HeldFiles files;
  put(name, "old\r\n");

  // Held at the open: Ignore ends it before the file is moved; the block is lost.
  files.renameRefusals = 1;
  port.answer(MsgAnswer::Ignore);
  ResultFileOpenClose file(port, state, &files);
  file.open(name, 0);
  EXPECT_FALSE(file.isOpen());
  file.writeLine("lost");
  file.close();
  EXPECT_EQ(contents(name), "old\r\n");

  // Held at the close: Abort ends it with the earlier lines still aside.
  files.replaceRefusals = 1;
  port.answer(MsgAnswer::Abort);
  file.open(name, 0);
  file.writeLine("kept");
  file.close();
  EXPECT_EQ(contents(name), "kept\r\n");
  EXPECT_TRUE(leftover());

  run(port, "next\r\n", 0);
  EXPECT_EQ(contents(name), "next\r\nkept\r\nold\r\n");
  EXPECT_FALSE(leftover());
  EXPECT_EQ(port.prompts.size(), 2u);
}

TEST(UserFolder, PathComesBackUnchanged) {
  EXPECT_EQ(UserFolder("/home/user/QelOmbix/images/"), "/home/user/QelOmbix/images/");
}

// The workbook the link reads is never moved aside nor truncated, whichever
// name reaches it, nor overwritten as the file the earlier content waits in.
TEST_F(ResultFileTest, TheAttachedWorkbookIsRefusedWithOneMessage) {
  const std::string book = (dir / "case.xlsx").string();
  const std::string other = (dir / "case.xls").string();
  struct Case {
    std::string target, workbook;
  };
  const Case cases[] = {{book, book}, {(dir / "." / "case.xlsx").string(), book}, {other, other + "previous"}};
  for (const Case& c : cases) {
    put(book, "PK workbook");
    put(other, "x");
    put(other + "previous", "PK other workbook");
    state.attachedWorkbook = c.workbook;
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    ResultFileOpenClose file(port, state);
    file.command("OPEN", c.target, 10);
    EXPECT_FALSE(file.isOpen()) << c.target;
    file.writeLine("result");
    file.command("CLOSE", c.target, 10);
    ASSERT_EQ(port.prompts.size(), 1u) << c.target;
    EXPECT_EQ(port.prompts[0].prompt,
              "The result file " + c.target + " is the workbook the program reads: nothing is written to it.");
    EXPECT_EQ(contents(book), "PK workbook");
    EXPECT_EQ(contents(other), "x");
    EXPECT_EQ(contents(other + "previous"), "PK other workbook");
    EXPECT_FALSE(fs::exists(book + "previous"));
  }
}

}  // namespace
}  // namespace qel
