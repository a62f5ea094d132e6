// The read when no workbook is open: the prompt for a range with the
// "Run Demo" button, the wait on the window's events, and how each end of
// the wait goes on (a typed range, the demo workbook, the window closed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::LinkFixture;
using test::TempFolder;

constexpr const char* kPrompt =
    "Please enter the specification of the range of cells like \"=MAX(A2:C60)\" in the blue scroll textbox and  "
    "press the Enter Key.";

// No workbook named anywhere; the working folder is a folder of its own.
struct NoWorkbook {
  NoWorkbook() {
    f.shared.WorkDir = ToCp1252(dir.path().string());
    f.host.bundledDemo = QEL_DEMO_WORKBOOK;
  }
  TempFolder dir;
  LinkFixture f{std::nullopt};
};

TEST(RangeWait, EachEndOfTheWaitHidesThePromptAgainAndGoesOn) {
  enum class End { Demo, Opened, Closed };
  struct Case {
    const char* what;
    End end;
    int driverCalls;
  };
  const Case cases[] = {
      {"Run Demo pressed", End::Demo, 1},
      {"a workbook chosen with Open workbook", End::Opened, 1},
      {"the window closed", End::Closed, 0},
  };
  for (const Case& c : cases) {
    NoWorkbook w;
    LinkFixture& f = w.f;
    std::filesystem::copy_file(QEL_DEMO_WORKBOOK, w.dir / "chosen.xlsx");
    bool shownWhileWaiting = false, flagWhileWaiting = false, progressWhileWaiting = true;
    // The person acts at the third turn of the event loop.
    f.host.person = [&](int n) {
      shownWhileWaiting = f.host.promptShown;
      flagWhileWaiting = f.shared.UserSpecFlag == 1;
      progressWhileWaiting = f.host.progressVisible;
      if (n < 3) return true;
      if (c.end == End::Demo) f.host.demoMark = "demo";
      if (c.end == End::Opened) f.host.chosenWorkbook = w.dir / "chosen.xlsx";
      return c.end != End::Closed;
    };
    f.port.answerRepeatedly(MsgAnswer::OK);
    if (c.end == End::Closed) {
      EXPECT_THROW(CommExcel(f.cx), AbortRequested) << c.what;
    } else {
      CommExcel(f.cx);
    }
    EXPECT_EQ(f.host.specPrompt, kPrompt) << c.what;
    EXPECT_EQ(f.host.promptShows, 1) << c.what;
    EXPECT_TRUE(shownWhileWaiting) << c.what;
    EXPECT_FALSE(f.host.promptShown) << c.what;
    EXPECT_TRUE(flagWhileWaiting) << c.what;
    EXPECT_FALSE(progressWhileWaiting) << c.what;
    EXPECT_EQ(f.shared.UserSpecFlag, 1) << c.what;
    EXPECT_EQ(f.host.specFocus, 1) << c.what;
    EXPECT_EQ(f.host.eventWaits, 3) << c.what;
    EXPECT_EQ(f.driver.calls, c.driverCalls) << c.what;
  }
}

// A range typed with no workbook open is answered with one clear box, and
// the prompt with its buttons comes back: the wait goes on, and "Run Demo",
// "Open workbook…" or closing the window end it as before.
TEST(RangeWait, ARangeTypedWithNoWorkbookIsAnsweredAndThePromptComesBack) {
  enum class Then { Demo, Opened, Closed };
  for (const Then then : {Then::Demo, Then::Opened, Then::Closed}) {
    SCOPED_TRACE(static_cast<int>(then));
    NoWorkbook w;
    LinkFixture& f = w.f;
    std::filesystem::copy_file(QEL_DEMO_WORKBOOK, w.dir / "chosen.xlsx");
    bool shownAgain = false;
    f.host.person = [&](int n) {
      if (n == 1) {
        f.shared.UserSpec = "=MAX(A2:C60)";
        return true;
      }
      shownAgain = f.host.promptShown && f.host.promptShows == 2 && f.shared.UserSpec.empty();
      if (then == Then::Demo) f.host.demoMark = "demo";
      if (then == Then::Opened) f.host.chosenWorkbook = w.dir / "chosen.xlsx";
      return then != Then::Closed;
    };
    f.port.answer(MsgAnswer::OK);
    if (then == Then::Closed) {
      EXPECT_THROW(CommExcel(f.cx), AbortRequested);
    } else {
      CommExcel(f.cx);
    }
    ASSERT_EQ(f.port.prompts.size(), 1u);
    EXPECT_EQ(f.port.prompts[0].prompt,
              "No workbook is open, so the range \"=MAX(A2:C60)\" has no cells to read: open a workbook with "
              "\"Open workbook\x85\" or press \"Run Demo\".");
    EXPECT_EQ(f.port.prompts[0].title, "Workbook not read");
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(f.host.eventWaits, 2);
    EXPECT_FALSE(f.host.promptShown);
    EXPECT_EQ(f.driver.calls, then == Then::Closed ? 0 : 1);
    if (then == Then::Opened) {
      EXPECT_EQ(f.library.attachedWorkbook, w.dir / "chosen.xlsx");
    }
  }
}

// A workbook read to its end is remembered for the next session; a read
// that ends before (the file cannot be read) changes nothing.
TEST(RangeWait, TheWorkbookChosenIsRememberedOnceReadWithoutAFault) {
  NoWorkbook w;
  LinkFixture& f = w.f;
  std::ofstream(w.dir / "broken.xlsx") << "not a zip";
  f.host.person = [&](int) {
    f.host.chosenWorkbook = w.dir / "broken.xlsx";
    return true;
  };
  f.port.answer(MsgAnswer::Cancel);
  CommExcel(f.cx);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].title, "Workbook not read");
  EXPECT_EQ(f.settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, "unset"), "unset");

  std::filesystem::copy_file(QEL_DEMO_WORKBOOK, w.dir / "chosen.xlsx");
  f.layer.Open(w.dir / "chosen.xlsx");
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 1);
  EXPECT_EQ(f.settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, ""), (w.dir / "chosen.xlsx").string());
}

// "Run Demo" reads a copy of the demo workbook in the working folder (its
// result files go beside it), and the later reads of the session read it
// again without asking.
TEST(RangeWait, RunDemoReadsACopyOfTheDemoWorkbookInTheWorkingFolder) {
  NoWorkbook w;
  LinkFixture& f = w.f;
  f.host.person = [&](int) {
    f.host.demoMark = "demo";
    return true;
  };
  CommExcel(f.cx);
  EXPECT_TRUE(f.port.prompts.empty()) << FromCp1252(f.port.prompts[0].prompt);
  ASSERT_EQ(f.driver.calls, 1);
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 11);
  EXPECT_FALSE(f.driver.last.DatabaseTable(1, 1).empty());
  const std::filesystem::path copy = w.dir / "QelOmbixDemo" / "demo.xlsx";
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  EXPECT_EQ(f.out.WorkbookPath, ToCp1252((w.dir / "QelOmbixDemo").string() + "/"));
  EXPECT_EQ(f.library.attachedWorkbook, copy);

  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 2);
  EXPECT_EQ(f.host.promptShows, 1);
  EXPECT_EQ(f.host.eventWaits, 1);
}

TEST(RangeWait, RunDemoWithoutTheDemoWorkbookSaysSoAndComputesNothing) {
  NoWorkbook w;
  LinkFixture& f = w.f;
  f.host.bundledDemo = w.dir / "nowhere" / "demo.xlsx";
  f.host.person = [&](int) {
    f.host.demoMark = "demo";
    return true;
  };
  f.port.answer(MsgAnswer::OK);
  CommExcel(f.cx);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].prompt,
            "The demo workbook demo.xlsx that comes with the program was not found: no computation is done.");
  EXPECT_EQ(f.driver.calls, 0);
  EXPECT_FALSE(f.host.promptShown);
  EXPECT_EQ(f.shared.CommExcelBusy, 0);
}

// Only an open workbook that is missing makes the link wait: a last
// workbook whose file is gone counts as none, a file the environment names
// is read and its fault told.
TEST(RangeWait, WaitsWhenTheLastWorkbookIsGoneButNotForANamedFile) {
  {
    NoWorkbook w;
    w.f.settings.SaveSetting(kLastWorkbookSection, kLastWorkbookKey, (w.dir / "gone.xlsx").string());
    w.f.host.person = [&](int) { return false; };
    EXPECT_THROW(CommExcel(w.f.cx), AbortRequested);
    EXPECT_EQ(w.f.host.promptShows, 1);
  }
  {
    NoWorkbook w;
    w.f.workbookFile = (w.dir / "gone.xlsx").string();
    w.f.port.answer(MsgAnswer::Cancel);
    CommExcel(w.f.cx);
    EXPECT_EQ(w.f.host.promptShows, 0);
    ASSERT_EQ(w.f.port.prompts.size(), 1u);
    EXPECT_EQ(Left(w.f.port.prompts[0].prompt, 25), "cannot read the workbook ");
  }
}

}  // namespace
}  // namespace qel
