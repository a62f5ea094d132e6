#include "numerics/result_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "numerics/vb_text.h"
#include "result_folder_fixture.h"
#include "support/full_disk.h"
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

// The disk fills up while one file is written (the file itself, or the
// temporary its merge goes to); the place may be read-only.
class FullDisk : public ResultFileSystem {
 public:
  fs::path fullAt;
  std::error_code renameRefusal;
  WriteAccess access = WriteAccess::Writable;
  std::error_code create(const fs::path& p, DescriptorStream& out) override {
    return p == fullAt ? test::CreateOnFullDisk(p, out) : ResultFileSystem::create(p, out);
  }
  std::error_code rename(const fs::path& from, const fs::path& to) override {
    return renameRefusal ? renameRefusal : ResultFileSystem::rename(from, to);
  }
  WriteAccess writeAccess(const fs::path&) override { return access; }
};

class ResultFileTest : public test::ResultFolderTest {
 protected:
  ResultFileTest() : ResultFolderTest("qel_result_file_", "QelTraceResults.txt") {}

  void put(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
  bool leftover() const { return fs::exists(name + "previous"); }

  // One run: a block of lines, newest first.
  void run(ScriptedPort& port, const Text& block, Long openLimit, Long closeLimit = 0) {
    ResultFileOpenClose file(port, state);
    file.command(" open ", name, openLimit);
    file.write(block);
    file.command("Close", name, closeLimit);
  }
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
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::AbortRetryIgnoreRetryFirst);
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

// The disk fills up while the block or the merged file is written: the file
// keeps its earlier content byte for byte under its own name, the partial
// file and the "previous" file are gone, the box says which file and why,
// and the next run goes on from the earlier content.
TEST_F(ResultFileTest, FullDiskPutsTheEarlierContentBack) {
  struct Case {
    const char* where;
    std::string fullAt;
    bool earlier;
  };
  const Case cases[] = {{"block", name, true}, {"merge", TemporaryPath(name).string(), true}, {"block of a new file", name, false}};
  const std::string old = "old1\r\nold2 \xB0\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fs::remove(name);
    if (c.earlier) put(name, old);
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    FullDisk files;
    files.fullAt = c.fullAt;
    ResultFileOpenClose file(port, state, &files);
    file.open(name, 10);
    file.writeLine("new");
    file.close();
    if (c.earlier) {
      EXPECT_EQ(old, contents(name));
      EXPECT_EQ(std::set<std::string>{"QelTraceResults.txt"}, listing());
    } else {
      EXPECT_TRUE(listing().empty());
    }
    ASSERT_EQ(1u, port.prompts.size());
    EXPECT_EQ(failure("no space is left on the disk", c.earlier), port.prompts[0].prompt);
    EXPECT_EQ("", port.prompts[0].title);
    EXPECT_EQ(MsgButtons::OK, port.prompts[0].buttons);
    EXPECT_EQ(MsgIcon::Critical, port.prompts[0].icon);

    run(port, "next\r\n", 10);
    EXPECT_EQ("next\r\n" + (c.earlier ? old : ""), contents(name));
  }
}

// A folder that cannot be written is no file "maybe open": the box says it
// is read-only, nothing is asked, nothing is moved.
TEST_F(ResultFileTest, ReadOnlyFolderIsSaidSoWithoutAQuestion) {
  struct Case {
    std::error_code refusal;
    WriteAccess access;
  };
  const Case cases[] = {{std::make_error_code(std::errc::read_only_file_system), WriteAccess::Writable},
                        {std::make_error_code(std::errc::permission_denied), WriteAccess::FolderReadOnly}};
  for (const Case& c : cases) {
    put(name, "old\r\n");
    ScriptedPort port;
    port.answer(MsgAnswer::OK);
    FullDisk files;
    files.renameRefusal = c.refusal;
    files.access = c.access;
    ResultFileOpenClose file(port, state, &files);
    file.open(name, 10);
    EXPECT_FALSE(file.isOpen());
    file.writeLine("new");
    file.close();
    EXPECT_EQ("old\r\n", contents(name));
    EXPECT_EQ(std::set<std::string>{"QelTraceResults.txt"}, listing());
    ASSERT_EQ(1u, port.prompts.size());
    EXPECT_EQ(failure("its folder is read-only", true), port.prompts[0].prompt);
    EXPECT_EQ(MsgButtons::OK, port.prompts[0].buttons);
  }
}

// The same with a folder of mode 0555 on disk (the superuser writes there
// all the same).
TEST_F(ResultFileTest, ReadOnlyFolderOnDisk) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  put(name, "old\r\n");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  ScriptedPort port;
  port.answer(MsgAnswer::OK);
  run(port, "new\r\n", 10);
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ("old\r\n", contents(name));
  ASSERT_EQ(1u, port.prompts.size());
  EXPECT_EQ(failure("its folder is read-only", true), port.prompts[0].prompt);
}

// No file named (a run without a working folder): nothing is written and
// nothing is said, by either writer.
TEST_F(ResultFileTest, AnEmptyNameWritesNothingAndSaysNothing) {
  ScriptedPort port;
  ResultFileOpenClose growing(port, state);
  growing.command("OPEN", "", 10);
  growing.writeLine("lost");
  growing.command("CLOSE", "", 10);
  ResultFileOutput file(port, state);
  EXPECT_FALSE(file.open(""));
  file.write("lost");
  EXPECT_TRUE(file.close());
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_TRUE(listing().empty());
}

// A file reads back byte for byte, whatever its size and bytes; a missing
// one is an error and reads as nothing.
TEST(ResultFileSystemRead, ReadsBackEveryByte) {
  const fs::path dir = fs::temp_directory_path() / ("qel_read_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Text large;
  for (int n = 0; n < 300000; ++n) large += static_cast<char>(n % 251);
  for (const Text& bytes : {Text(), Text("a\r\nb\0\xB0\r\n", 8), large}) {
    const fs::path p = dir / "file.txt";
    {
      std::ofstream out(p, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ResultFileSystem files;
    Text read = "left over";
    EXPECT_FALSE(files.read(p, read));
    EXPECT_EQ(bytes, read) << bytes.size() << " bytes";
  }
  ResultFileSystem files;
  Text read = "left over";
  EXPECT_TRUE(files.read(dir / "missing.txt", read));
  EXPECT_TRUE(read.empty());
  fs::remove_all(dir);
}

// A whole replacement that fails says which step did (a message names it),
// removes its temporary and leaves the file as it was; one that succeeds
// leaves the step as it was.
TEST(ResultFileSystemReplace, AFailureNamesItsStepAndLeavesTheFileAsItWas) {
  const fs::path dir = fs::temp_directory_path() / ("qel_replace_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* what;
    fs::path target;
    std::function<void(FullDisk&)> prepare;
    std::optional<ReplaceStep> failed;
  };
  const Case cases[] = {
      {"written", dir / "image.bmp", [&](FullDisk&) { std::ofstream(dir / "image.bmp") << "old"; }, std::nullopt},
      {"no folder", dir / "missing" / "image.bmp", [](FullDisk&) {}, ReplaceStep::Create},
      {"disk full", dir / "image.bmp",
       [&](FullDisk& files) {
         std::ofstream(dir / "image.bmp") << "old";
         files.fullAt = TemporaryPath(dir / "image.bmp");
       },
       ReplaceStep::Write},
      {"a folder at the name", dir / "image.bmp",
       [&](FullDisk&) {
         fs::create_directory(dir / "image.bmp");
         std::ofstream(dir / "image.bmp" / "inside") << "old";
       },
       ReplaceStep::Rename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk files;
    c.prepare(files);
    const auto listing = [&] { return std::set<fs::path>{fs::directory_iterator(dir), fs::directory_iterator()}; };
    const std::set<fs::path> before = listing();
    // A value no case gives, to see it left alone on success.
    ReplaceStep failed = static_cast<ReplaceStep>(-1);
    const std::error_code ec = files.replace(c.target, "new", failed);
    EXPECT_EQ(static_cast<bool>(ec), c.failed.has_value()) << ec.message();
    EXPECT_EQ(failed, c.failed.value_or(static_cast<ReplaceStep>(-1)));
    if (!c.failed) {
      std::ifstream in(c.target, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "new");
    } else {
      // Nothing added beside it, the file or folder there untouched.
      EXPECT_EQ(listing(), before);
      if (fs::is_regular_file(c.target)) {
        std::ifstream in(c.target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old");
      }
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::remove_all(dir);
}

// A replacement written in pieces through the temporary's descriptor: the
// pieces reach the file in their order, and an error of the writer's is
// the write step's, the file kept as it was.
TEST(ResultFileSystemReplace, AWriterPutsItsPiecesInOrderOrFailsTheWrite) {
  const fs::path dir = fs::temp_directory_path() / ("qel_replace_pieces_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path target = dir / "image.bmp";
  std::ofstream(target) << "old";
  const auto contents = [&] {
    std::ifstream in(target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // A piece larger than the stream's buffer between two small ones.
  const std::string head = "BM", tail = "end";
  std::string body(200000, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 253);
  ResultFileSystem files;
  ReplaceStep failed = static_cast<ReplaceStep>(-1);
  const auto piece = [](int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); };
  EXPECT_FALSE(files.replace(
      target,
      [&](int fd) {
        const std::string* const pieces[] = {&head, &body, &tail};
        for (const std::string* p : pieces)
          if (const std::error_code ec = piece(fd, *p)) return ec;
        return std::error_code();
      },
      failed));
  EXPECT_EQ(failed, static_cast<ReplaceStep>(-1));
  EXPECT_EQ(contents(), head + body + tail);

  const std::error_code refused = std::make_error_code(std::errc::no_space_on_device);
  EXPECT_EQ(files.replace(
                target,
                [&](int fd) {
                  piece(fd, head);
                  return refused;
                },
                failed),
            refused);
  EXPECT_EQ(failed, ReplaceStep::Write);
  EXPECT_EQ(contents(), head + body + tail);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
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
