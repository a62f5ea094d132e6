// A whole read of a workbook: what the driver receives, the state a run
// leaves, and the ways a read ends without a computation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::FixtureSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

// Reads the whole file as raw bytes so a test can compare the workbook before and after a read and
// show the read leaves it unchanged; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts tab characters; 20 tabs in a database line means 21 tab-separated fields.
int CountTabs(const Text& t) { return static_cast<int>(std::count(t.begin(), t.end(), '\t')); }

// The keyword looked for, then the sheet as file\sheet.
const Text kKeywordNotFound =
    "Keyword not found in the current Excel sheet: \"Qeldata\"\r\"case.xlsx\\Case\"\rPlease select an other sheet "
    "or other workbook, and click on OK, or End the program";

// The Notes sheet also holds a cell that starts with the keyword, yet every expected table below
// comes from the twelve lines of CaseSheet(12).
TEST(CommExcel, ReadsASheetOfTwelveModelLinesAndCallsTheDriverOnce) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {FixtureSheet("Notes").text(1, 1, "Qeldata elsewhere"), CaseSheet(12)}, 1);
  const std::string bytes = FileBytes(file);
  LinkFixture f(file.string());

  CommExcel(f.cx);

  ASSERT_EQ(f.driver.calls, 1);
  const LinkTables& t = f.driver.last;
  EXPECT_EQ(t.ModelLineCount.toDouble(), 12);
  ASSERT_EQ(t.ModelTable.lbound(1), 0);
  // The model table has rows 0 to 22 for 12 model lines, so row 0 and rows 13 to 22 exist but must
  // stay empty, as the loop below checks.
  ASSERT_EQ(t.ModelTable.ubound(1), 22);
  ASSERT_EQ(t.ModelTable.lbound(2), 1);
  ASSERT_EQ(t.ModelTable.ubound(2), 11);
  // Each of the 11 columns is checked in row 0 and in every row past the twelfth model line.
  for (int j = 1; j <= 11; ++j) {
    EXPECT_EQ(t.ModelTable(0, j), "");
    for (int r = 13; r <= 22; ++r) EXPECT_EQ(t.ModelTable(r, j), "") << r;
  }
  EXPECT_EQ(t.ModelTable(1, 1), "Al");
  EXPECT_EQ(t.ModelTable(1, 2), "rect 1 2");
  EXPECT_EQ(t.ModelTable(1, 3), "-5");  // the minus sign joined to its number
  EXPECT_EQ(t.ModelTable(12, 11), "1212");

  // Six database rows: row 1 holds the table name with its inner blanks kept, row 5 has an empty
  // first field, and row 6 fills all 21 fields.
  EXPECT_EQ(t.DbRowCount.toDouble(), 6);
  ASSERT_EQ(t.DatabaseTable.ubound(1), 6);
  ASSERT_EQ(t.DatabaseTable.ubound(2), 21);
  EXPECT_EQ(t.DatabaseTable(1, 1), "Table      1");
  EXPECT_EQ(t.DatabaseTable(1, 2), "x");
  EXPECT_EQ(t.DatabaseTable(2, 1), "12.5");
  // The joined line keeps the blanks around 12.5 that the cell field in DatabaseTable(2, 1) does
  // not have.
  EXPECT_EQ(Left(t.DatabaseLines(2), 6), " 12.5 ");
  EXPECT_EQ(t.DatabaseTable(5, 1), "");
  EXPECT_EQ(t.DatabaseTable(6, 1), "b");
  EXPECT_EQ(t.DatabaseTable(6, 21), "last");
  // Every database line, including the one with the empty first field, keeps all its field
  // separators.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(CountTabs(t.DatabaseLines(k)), 20) << k;
  // Row 0 of the lines and cell (0, 0) of the table exist but are never filled.
  EXPECT_EQ(t.DatabaseLines(0), "");
  EXPECT_EQ(t.DatabaseTable(0, 0), "");

  EXPECT_EQ(t.OptionValues(0).toDouble(), 2);
  // The option text also appears inside ModelName below; the second number after Rotation is the
  // value expected in AutoRotEnd.
  EXPECT_EQ(t.OptionLineText, "Rotation 0 180 5 Haccuracy 1");
  EXPECT_EQ(f.out.options.AutoRotEnd, 180);
  EXPECT_EQ(f.out.options.Physics.elemCharge, 1.60218e-19);

  // The state a run leaves.
  EXPECT_EQ(f.out.UpdateRequested, 0);
  EXPECT_EQ(f.host.redrawSpeed, 9);
  EXPECT_FALSE(f.host.progressVisible);
  // The busy flag is back at 0 after a complete read, so a later call is not refused as one made
  // during a computation.
  EXPECT_EQ(f.shared.CommExcelBusy, 0);
  EXPECT_EQ(f.shared.ExcelLinkState, 1);
  EXPECT_EQ(f.shared.MainKeyword, "Qeldata");
  EXPECT_EQ(f.library.excelDecimalComma, 0);
  EXPECT_EQ(f.out.RunStartTime, 0.5);
  EXPECT_EQ(f.out.RunEndTime, 0.5);
  EXPECT_EQ(f.out.TraceResultsFile, "/home/user/work/QelTraceResults.txt");
  const Text folder = dir.path().string() + "/";
  // The workbook path keeps its trailing separator, and the caption joins file and sheet with a
  // backslash before the folder, as in the keyword message.
  EXPECT_EQ(f.out.WorkbookPath, folder);
  EXPECT_EQ(f.out.WorkbookCaption, FixedText("case.xlsx\\Case    Path:" + folder, 128));
  EXPECT_EQ(f.out.KeywordCellText, FixedText("Qeldata Solar array", 64));
  EXPECT_EQ(f.out.ModelName, FixedText("Solar array Mission A Rotation 0 180 5 Haccuracy 1 rev 3", 96));
  EXPECT_EQ(f.out.DatabaseName, FixedText("Test base Beta 2024", 96));

  // The user's cell is active again, the decimal-test cells are empty again,
  // and the file is as it was.
  ExcelApplication app = f.layer.Attach();
  // After the read the active cell is on row 2 again, the row the user had selected.
  EXPECT_EQ(app.ActiveWorkbook().Windows(1).ActiveCell().Row(), 2);
  EXPECT_EQ(app.Cells(15, 2).Formula(), "");
  EXPECT_EQ(app.Cells(16, 2).Formula(), "");
  // The read leaves the file byte for byte as it was written.
  EXPECT_EQ(FileBytes(file), bytes);
}

TEST(CommExcel, ReadsTheOdsWorkbook) {
  // The .ods workbook comes from the test data folder rather than from WriteXlsx, and must also be
  // left unchanged.
  const auto file = std::filesystem::path(QEL_TEST_DATA) / "case.ods";
  const std::string bytes = FileBytes(file);
  LinkFixture f(file.string());
  CommExcel(f.cx);
  ASSERT_EQ(f.driver.calls, 1);
  const LinkTables& t = f.driver.last;
  EXPECT_EQ(f.comm.KeywordRow, 2);  // by the upward walk from C5
  EXPECT_EQ(t.ModelLineCount.toDouble(), 3);
  EXPECT_EQ(t.ModelTable(1, 3), "-5");
  EXPECT_EQ(t.ModelTable(2, 3), "6");   // calculated on reading
  EXPECT_EQ(t.ModelTable(2, 4), "99");  // as saved
  EXPECT_EQ(t.ModelTable(3, 2), "disc 1 2");
  EXPECT_EQ(t.DbRowCount.toDouble(), 4);
  EXPECT_EQ(t.DatabaseTable(2, 1), "12.5");
  EXPECT_EQ(t.DatabaseTable(4, 1), "a");
  EXPECT_EQ(f.out.options.Silent, 1);
  EXPECT_EQ(FileBytes(file), bytes);
}

// The locale's decimal mark comes from the first separator of the scripted port: "." sets
// excelDecimalComma to 0 and "," sets it to 1.
TEST(CommExcel, TheDecimalTestFollowsTheLocaleAndPutsTheCellsBack) {
  struct Case {
    const char* mark;
    int decimalComma;
    const char* restored;
  };
  for (const Case& c : {Case{".", 0, "0.25"}, Case{",", 1, "0,25"}}) {
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {CaseSheet(3).number(7, 2, 0.25)});
    LinkFixture f(file.string());
    // The second separator is left empty; only the first decides the case.
    f.port.separators = {c.mark, ""};
    CommExcel(f.cx);
    EXPECT_EQ(f.library.excelDecimalComma, c.decimalComma) << c.mark;
    ExcelApplication app = f.layer.Attach();
    // The temporary test cell is empty again, and the number in (7, 2) reads back with the
    // locale's mark.
    EXPECT_EQ(app.Cells(6, 2).Formula(), "");
    EXPECT_EQ(app.Cells(7, 2).Value(), c.restored);
  }
}

// With either launch flag set, the read throws AbortRequested before any attach, yet still sets
// the trace file and the done time.
TEST(CommExcel, LaunchModeEndsBeforeTheWorkbookIsTouched) {
  for (int mode = 0; mode < 2; ++mode) {
    LinkFixture f("/nowhere/case.xlsx");
    (mode == 0 ? f.shared.FileArgFlag : f.shared.NoExcelFlag) = 1;
    // "/w" and "/w/" both give "/w/QelTraceResults.txt", so a separator is added only when the
    // folder lacks one.
    f.shared.WorkDir = mode == 0 ? "/w" : "/w/";
    EXPECT_THROW(CommExcel(f.cx), AbortRequested);
    EXPECT_EQ(f.out.TraceResultsFile, "/w/QelTraceResults.txt");
    EXPECT_EQ(f.attachLookups, 0);
    EXPECT_EQ(f.out.RunDoneTime, 0.5);
    EXPECT_EQ(f.driver.calls, 0);
  }
}

// A re-plot reuses the tables of the earlier read: the driver runs again with the value 5, nothing
// is attached, and the progress bar changes once.
TEST(CommExcel, ARePlotCallsTheDriverWithTheLastTablesAndNoSpreadsheetCall) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(2)});
  LinkFixture f(file.string());
  CommExcel(f.cx);
  const int lookups = f.attachLookups;
  const std::size_t progressChanges = f.host.progressChanges.size();

  f.replot = 5.0;
  f.shared.FileArgFlag = 1;  // launch mode does not stop a re-plot
  // Removing the file shows that the re-plot does not read the workbook.
  std::filesystem::remove(file);
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 2);
  EXPECT_EQ(f.driver.replotted, 5);
  EXPECT_EQ(f.attachLookups, lookups);
  EXPECT_EQ(f.driver.last.ModelTable(2, 2), "rect 2 2");
  EXPECT_EQ(f.host.progressChanges.size(), progressChanges + 1);  // hidden at the end only
  EXPECT_FALSE(f.host.progressVisible);
  EXPECT_EQ(f.shared.CommExcelBusy, 0);
}

// Retry then Cancel gives two identical Retry/Cancel boxes, with an attach for each.
TEST(CommExcel, KeywordNotFoundAsksRetryOrCancel) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {FixtureSheet("Case").text(3, 3, "no keyword here")});
  LinkFixture f(file.string());
  f.port.answer(MsgAnswer::Retry).answer(MsgAnswer::Cancel);
  EXPECT_THROW(CommExcel(f.cx), AbortRequested);
  ASSERT_EQ(f.port.prompts.size(), 2u);
  for (const auto& p : f.port.prompts) {
    EXPECT_EQ(p.prompt, kKeywordNotFound);
    EXPECT_EQ(p.buttons, MsgButtons::RetryCancel);
  }
  EXPECT_EQ(f.attachLookups, 2);  // Retry attaches anew
  EXPECT_EQ(f.driver.calls, 0);
}

// The sheet name keeps its leading, inner and trailing blanks inside the quotes, and the box has
// no title.
TEST(CommExcel, KeywordNotFoundNamesTheKeywordAndTheSheetWithItsBlanks) {
  TempFolder dir;
  const auto file = dir / "my case.xlsx";
  WriteXlsx(file, {FixtureSheet(" Case  B ").text(3, 3, "no keyword here")});
  LinkFixture f(file.string());
  f.port.answer(MsgAnswer::Cancel);
  EXPECT_THROW(CommExcel(f.cx), AbortRequested);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].prompt,
            "Keyword not found in the current Excel sheet: \"Qeldata\"\r\"my case.xlsx\\ Case  B \"\rPlease select an "
            "other sheet or other workbook, and click on OK, or End the program");
  // The keyword box carries an empty title, unlike the workbook boxes that use "Workbook not
  // read".
  EXPECT_EQ(f.port.prompts[0].title, "");
}

// No workbook to read after a good read of the session: one box says which
// file and what is wrong with it (or that none is named), with Retry and
// Cancel; no keyword prompt follows, and Cancel keeps the earlier tables.
TEST(CommExcel, WithoutAWorkbookOneBoxSaysTheFileAndWhatIsWrong) {
  TempFolder dir;
  // An empty file and a folder, both named with .xlsx, each give their own reason in the box.
  std::ofstream(dir / "empty.xlsx").close();
  std::filesystem::create_directories(dir / "folder.xlsx");
  struct Case {
    const char* what;
    std::optional<std::string> workbook;
    std::string message;
  };
  const Case cases[] = {
      {"none named", std::nullopt, "no workbook named: set QELOMBIX_WORKBOOK or open one"},
      {"missing", (dir / "gone.xlsx").string(),
       "cannot read the workbook " + (dir / "gone.xlsx").string() + ": no such file"},
      {"empty", (dir / "empty.xlsx").string(),
       "cannot read the workbook " + (dir / "empty.xlsx").string() + ": the file is empty"},
      {"a folder", (dir / "folder.xlsx").string(),
       "cannot read the workbook " + (dir / "folder.xlsx").string() + ": is a directory"},
  };
  for (const Case& c : cases) {
    LinkFixture f(c.workbook);
    // The range prompt was answered once already: no wait, the box.
    f.shared.UserSpecFlag = 1;
    // Gives the shared tables a size, as after a good read earlier in the session.
    f.comm.tables.ModelTable.redim({0, 1}, {1, 11});
    f.host.keywordBox = "  Model key ";
    // Cancel twice: the next read in the same state asks again.
    f.port.answer(MsgAnswer::Cancel).answer(MsgAnswer::Cancel);
    // Two reads, each answered with Cancel, give one box each and never reach the keyword prompt.
    CommExcel(f.cx);
    CommExcel(f.cx);
    EXPECT_EQ(f.shared.MainKeyword, "Model key") << c.what;  // the keyword box's text, trimmed
    ASSERT_EQ(f.port.prompts.size(), 2u) << c.what;
    for (const auto& p : f.port.prompts) {
      EXPECT_EQ(p.prompt, c.message) << c.what;
      EXPECT_EQ(p.title, "Workbook not read") << c.what;
      EXPECT_EQ(p.buttons, MsgButtons::RetryCancel) << c.what;
    }
    EXPECT_EQ(f.driver.calls, 0) << c.what;
    EXPECT_EQ(f.shared.CommExcelBusy, 0) << c.what;
    EXPECT_FALSE(f.host.progressVisible) << c.what;
    // Eight changes across two calls: each call shows and hides the progress bar twice, and the
    // bar ends hidden.
    EXPECT_EQ(f.host.progressChanges, (std::vector<bool>{true, false, true, false, true, false, true, false}))
        << c.what;
  }
}

// The file does not exist at first and is written just before Retry is pressed, so one box, two
// attaches and one driver call are expected.
TEST(CommExcel, RetryReadsTheWorkbookAgain) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  LinkFixture f(file.string());
  // The person saves the workbook while the box is up, then presses Retry.
  f.port.beforeAnswer = [&](const Text&) { WriteXlsx(file, {CaseSheet(1)}); };
  f.port.answer(MsgAnswer::Retry);
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 1);
  EXPECT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.attachLookups, 2);
}

TEST(CommExcel, CancelKeepsTheTablesOfTheLastGoodRead) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(3)});
  LinkFixture f(file.string());
  CommExcel(f.cx);
  ASSERT_EQ(f.driver.calls, 1);
  // Overwriting the file with plain text makes it unreadable as a workbook after a good read.
  std::ofstream(file, std::ios::trunc) << "cut short";
  f.port.answer(MsgAnswer::Cancel);
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 1);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  // 25 is the length of the "cannot read the workbook " prefix; the file name and reason follow
  // it.
  EXPECT_EQ(Left(f.port.prompts[0].prompt, 25), "cannot read the workbook ");
  // A re-plot computes on the tables of the good read.
  f.replot = 5.0;
  CommExcel(f.cx);
  ASSERT_EQ(f.driver.calls, 2);
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 3);
  EXPECT_EQ(f.driver.last.ModelTable(3, 2), "rect 3 2");
}

TEST(CommExcel, AMissingDatabasePartEndsTheReadWithAMessageAndNoComputation) {
  struct Case {
    const char* what;
    FixtureSheet sheet;
    const char* messageStart;
  };
  // Each case breaks one part of the database block on CaseSheet(2): the database keyword, the
  // last table name, the first table name, or the order of the first and last table.
  const Case cases[] = {
      {"no database keyword", CaseSheet(2).text(2, 14, "Database"),
       "Keyword not found in the current Excel sheet: \"DatabaseQelOmbix\""},
      {"no last table", CaseSheet(2).text(6, 14, "Table 9"),
       "Keyword not found in the current Excel sheet: \"Table      9\""},
      {"no first table", CaseSheet(2).text(4, 14, "Table 1"), "Database block not found"},
      {"last table above the first",
       CaseSheet(2).text(4, 14, "").text(3, 14, "Table      9").text(30, 14, "Table      1"),
       "The database block is empty"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {c.sheet});
    LinkFixture f(file.string());
    // One OK answers the single message, and the read ends without a computation, with the busy
    // flag cleared and the progress bar hidden.
    f.port.answer(MsgAnswer::OK);
    CommExcel(f.cx);
    EXPECT_EQ(f.driver.calls, 0) << c.what;
    ASSERT_EQ(f.port.prompts.size(), 1u) << c.what;
    EXPECT_EQ(Left(f.port.prompts[0].prompt, std::string(c.messageStart).size()), c.messageStart) << c.what;
    EXPECT_EQ(f.shared.CommExcelBusy, 0);
    EXPECT_FALSE(f.host.progressVisible);
  }
}

// The block's last table lies on the sheet's final row, kSheetRows, so reading past it fails each
// time the block is read.
TEST(CommExcel, TheDatabaseBlockIsReadAtMostThreeTimesBeforeTheReadEnds) {
  // A block at the foot of the sheet ends past its last row: every copy of
  // it is refused and its first field stays empty.
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  const int last = calc_contract::kSheetRows;
  WriteXlsx(file, {FixtureSheet("Case")
                       .text(2, 2, "Qeldata")
                       .text(3, 2, "Al")
                       .text(last - 6, 14, "DatabaseQelOmbix")
                       .text(last - 4, 14, "Table      1")
                       .text(last, 14, "Table      9")
                       .active(2, 2)});
  LinkFixture f(file.string());
  // Every box is answered OK, so the read goes through all of its retries before it ends.
  f.port.answerRepeatedly(MsgAnswer::OK);
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 0);
  int reDoOnce = 0, reDoLoop = 0;
  // Counts the automatic redo boxes and the loop boxes; the last box reports that the first field
  // stayed empty after 3 reads.
  for (const Text& t : f.port.boxTexts()) {
    reDoOnce += InStr(t, "To re do once automatically") > 0;
    reDoLoop += t == "Comm Excel : Syncho with Excel malfunction. To re do loop ";
  }
  EXPECT_EQ(reDoOnce, 3);
  EXPECT_EQ(reDoLoop, 2);
  EXPECT_GT(InStr(f.port.boxTexts().back(), "stays empty after 3 reads"), 0u);
  EXPECT_EQ(f.shared.CommExcelBusy, 0);
}

// Runs once with no earlier read and once as a re-plot of 5 after a first read; in both, nested
// calls made while the driver computes must do nothing.
TEST(CommExcel, ACallDuringAComputationIsRefused) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(2)});
  for (int plot : {0, 5}) {
    LinkFixture f(file.string());
    if (plot != 0) CommExcel(f.cx);
    const ReplotAsk asked = plot != 0 ? ReplotAsk(plot) : ReplotAsk();
    f.replot = asked;
    const int before = f.driver.calls;
    int lookupsDuring = -1;
    // While the driver runs, CommExcel and WatchExcel are called again; neither may attach, and
    // the driver count rises by the outer call alone.
    f.driver.during = [&] {
      const int lookups = f.attachLookups;
      // Clearing the re-plot request makes the nested call a full read, which must still be
      // refused; the request is set back afterwards.
      f.replot.reset();
      CommExcel(f.cx);
      WatchExcel(f.cx);
      lookupsDuring = f.attachLookups - lookups;
      f.replot = asked;
    };
    CommExcel(f.cx);
    EXPECT_EQ(f.driver.calls, before + 1) << plot;
    EXPECT_EQ(lookupsDuring, 0) << plot;
  }
}

// A Spectrum case sheet raises a warning box first: Cancel ends the read with no driver call, and
// OK lets the driver run once.
TEST(CommExcel, CancellingASpectrumOnlyRunEndsTheRead) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(2, "Spectrum")});
  for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
    LinkFixture f(file.string());
    f.port.answer(answer);
    CommExcel(f.cx);
    EXPECT_EQ(f.port.prompts.at(0).title, "Warning for special case");
    EXPECT_EQ(f.driver.calls, answer == MsgAnswer::OK ? 1 : 0);
    EXPECT_EQ(f.shared.CommExcelBusy, 0);
  }
}

}  // namespace
}  // namespace qel
