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
  // The file is chosen, refused and given up; back at the prompt, the
  // window is closed.
  f.host.person = [&](int n) {
    if (n == 1) f.host.chosenWorkbook = w.dir / "broken.xlsx";
    return n == 1;
  };
  f.port.answer(MsgAnswer::Cancel);
  EXPECT_THROW(CommExcel(f.cx), AbortRequested);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].title, "Workbook not read");
  EXPECT_EQ(f.host.promptShows, 2);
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
    int promptsAtFirstWait = -1;
    w.f.host.person = [&](int) {
      promptsAtFirstWait = static_cast<int>(w.f.port.prompts.size());
      return false;
    };
    w.f.port.answer(MsgAnswer::Cancel);
    EXPECT_THROW(CommExcel(w.f.cx), AbortRequested);
    // The box first; the wait only once it was cancelled.
    EXPECT_EQ(promptsAtFirstWait, 1);
    EXPECT_EQ(w.f.host.promptShows, 1);
    ASSERT_EQ(w.f.port.prompts.size(), 1u);
    EXPECT_EQ(Left(w.f.port.prompts[0].prompt, 25), "cannot read the workbook ");
  }
}

// The settings' last workbook found gone is said once in the warnings, with
// its file, however often the link looks for it.
TEST(RangeWait, ALastWorkbookGoneIsSaidOnceInTheWarnings) {
  NoWorkbook w;
  const std::filesystem::path gone = w.dir / "gone case.xlsx";
  w.f.settings.SaveSetting(kLastWorkbookSection, kLastWorkbookKey, gone.string());
  // A range typed with no workbook, answered, then the window closed.
  w.f.host.person = [&](int n) {
    if (n == 1) w.f.shared.UserSpec = "=MAX(A2:C60)";
    return n == 1;
  };
  w.f.port.answer(MsgAnswer::OK);
  EXPECT_THROW(CommExcel(w.f.cx), AbortRequested);
  EXPECT_EQ(w.f.host.promptShows, 2);
  EXPECT_EQ(w.f.port.warnings, std::vector<Text>{ToCp1252("The workbook last opened, " + gone.string() +
                                                          ", is gone: open a workbook or press \"Run Demo\".")});
}

// Cancel in the box about the workbook named at start (by the environment
// or remembered), before anything was read in the session, gives the
// workbook up: the prompt comes back with its buttons, even after a range
// typed earlier, and a workbook opened there is read. Retry reads the named
// file again first.
TEST(RangeWait, CancelOnTheWorkbookNamedAtStartBringsThePromptBack) {
  struct Case {
    const char* what;
    bool byEnvironment;
    bool rangeTyped;
    int retries;
  };
  const Case cases[] = {
      {"named by the environment", true, false, 0},
      {"remembered", false, false, 0},
      {"named, a range typed before", true, true, 0},
      {"remembered, retried twice", false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NoWorkbook w;
    LinkFixture& f = w.f;
    const std::filesystem::path broken = w.dir / "broken.xlsx";
    std::ofstream(broken) << "not a zip";
    std::filesystem::copy_file(QEL_DEMO_WORKBOOK, w.dir / "chosen.xlsx");
    if (c.byEnvironment) {
      f.workbookFile = broken.string();
    } else {
      f.settings.SaveSetting(kLastWorkbookSection, kLastWorkbookKey, broken.string());
    }
    if (c.rangeTyped) {
      f.shared.UserSpec = "=MAX(A2:C60)";
      f.shared.UserSpecFlag = 1;
    }
    bool buttonsAtWait = false, rangeCleared = false;
    f.host.person = [&](int) {
      buttonsAtWait = f.host.promptShown;
      rangeCleared = f.shared.UserSpec.empty();
      f.host.chosenWorkbook = w.dir / "chosen.xlsx";
      return true;
    };
    for (int r = 0; r < c.retries; ++r) f.port.answer(MsgAnswer::Retry);
    f.port.answer(MsgAnswer::Cancel);
    CommExcel(f.cx);
    ASSERT_EQ(f.port.prompts.size(), static_cast<std::size_t>(c.retries + 1));
    for (const auto& p : f.port.prompts) {
      EXPECT_EQ(p.title, "Workbook not read");
      EXPECT_EQ(Left(p.prompt, 25), "cannot read the workbook ");
    }
    EXPECT_EQ(f.host.promptShows, 1);
    EXPECT_TRUE(buttonsAtWait);
    EXPECT_TRUE(rangeCleared);
    EXPECT_FALSE(f.host.promptShown);
    EXPECT_EQ(f.driver.calls, 1);
    EXPECT_EQ(f.library.attachedWorkbook, w.dir / "chosen.xlsx");
  }
}

}  // namespace
}  // namespace qel
