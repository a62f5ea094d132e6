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
  enum class End { Typed, Demo, Closed };
  struct Case {
    const char* what;
    End end;
    int driverCalls;
  };
  const Case cases[] = {
      {"a range typed", End::Typed, 0},
      {"Run Demo pressed", End::Demo, 1},
      {"the window closed", End::Closed, 0},
  };
  for (const Case& c : cases) {
    NoWorkbook w;
    LinkFixture& f = w.f;
    bool shownWhileWaiting = false, flagWhileWaiting = false, progressWhileWaiting = true;
    // The person acts at the third turn of the event loop.
    f.host.person = [&](int n) {
      shownWhileWaiting = f.host.promptShown;
      flagWhileWaiting = f.shared.UserSpecFlag == 1;
      progressWhileWaiting = f.host.progressVisible;
      if (n < 3) return true;
      if (c.end == End::Typed) f.shared.UserSpec = "=MAX(A2:C60)";
      if (c.end == End::Demo) f.host.demoMark = "demo";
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

TEST(RangeWait, ARangeTypedWithNoWorkbookIsAnsweredWithOneClearMessage) {
  NoWorkbook w;
  LinkFixture& f = w.f;
  f.host.person = [&](int) {
    f.shared.UserSpec = "=MAX(A2:C60)";
    return true;
  };
  f.port.answer(MsgAnswer::OK);
  CommExcel(f.cx);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].prompt,
            "No workbook is open, so the range \"=MAX(A2:C60)\" has no cells to read: set QELOMBIX_WORKBOOK to a "
            "workbook file and start the program again. No computation is done.");
  EXPECT_EQ(f.port.prompts[0].title, "Workbook not read");
  EXPECT_EQ(f.driver.calls, 0);
  EXPECT_EQ(f.shared.CommExcelBusy, 0);
  EXPECT_FALSE(f.host.progressVisible);
  // The next read asks no more: the box that says no workbook is named.
  f.port.answer(MsgAnswer::Cancel);
  CommExcel(f.cx);
  EXPECT_EQ(f.host.promptShows, 1);
  ASSERT_EQ(f.port.prompts.size(), 2u);
  EXPECT_EQ(f.port.prompts[1].prompt, "no workbook named: set QELOMBIX_WORKBOOK or open one");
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
