// The layer that stands in for the spreadsheet application: reading the
// three file formats, the texts of cells, and the calls the link makes.
#include "workbook/workbook_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "fixture_workbook.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "support/scripted_port.h"
#include "workbook/automation.h"
#include "workbook/cell_text.h"
#include "workbook/workbook_file.h"

namespace qel {
namespace {

using test::FixtureSheet;
using test::ScriptedPort;
using test::TempFolder;
using test::WriteXlsx;

// The .ods sample stored in the test data folder.
const std::filesystem::path kCaseOds = std::filesystem::path(QEL_TEST_DATA) / "case.ods";

// Empty text for a cell the sheet does not store. Numbers are written with '.' as the decimal
// mark.
Text ValueText(const WorkbookModel& m, std::size_t sheet, Long row, Long col) {
  const CellContent* c = m.sheets.at(sheet).find(row, col);
  return c == nullptr ? Text() : CellValueText(*c, '.');
}

Text FormulaText(const WorkbookModel& m, std::size_t sheet, Long row, Long col) {
  const CellContent* c = m.sheets.at(sheet).find(row, col);
  return c == nullptr ? Text() : CellFormulaText(*c);
}

// Each number's shortest text that reads back to it, written with the given decimal mark. Past 15
// significant digits the text is rounded, so 0.1 + 0.2 (0.30000000000000004) gives "0.3".
// Exponents carry a sign and at least two digits.
TEST(CellNumberText, ShortestTextThatReadsBackWithTheLocaleMark) {
  struct Case {
    double v;
    char mark;
    const char* text;
  };
  const Case cases[] = {
      {0.1, '.', "0.1"},
      {0.1, ',', "0,1"},
      {-0.5, '.', "-0.5"},
      {12, '.', "12"},
      {1234567.25, ',', "1234567,25"},  // no grouping
      {0.1 + 0.2, '.', "0.3"},          // at most 15 significant digits
      {1.0 / 3, '.', "0.333333333333333"},
      {1e20, '.', "1E+20"},
      {1.5e-7, ',', "1,5E-07"},
      {0, '.', "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellNumberText(c.v, c.mark), c.text) << c.v;
}

// Two sheets, "First" and "Model". The final argument 1 matches the active sheet index asserted
// below. Model's saved cursor is row 4, column 3.
TEST(WorkbookFile, ReadsXlsxValuesFormulasAndTheSavedView) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file,
            {FixtureSheet("First").text(1, 1, "x"),
             FixtureSheet("Model")
                 .text(1, 1, "Qeldata \xC3\xA9t\xC3\xA9")  // UTF-8 "été"
                 .number(2, 1, 12.5)
                 .formula(3, 1, "=A2*2", 25)
                 // The writer asks for a calculation on load: its result is not taken.
                 .formula(4, 1, "=A2*3", 99)
                 .boolean(5, 1, true)
                 .active(4, 3)},
            1);
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 2u);
  EXPECT_EQ(m.activeSheet, 1u);
  EXPECT_EQ(m.sheets[1].name, "Model");
  EXPECT_EQ(m.sheets[1].activeRow, 4);
  EXPECT_EQ(m.sheets[1].activeColumn, 3);
  // A sheet saved with no active cell reads as row 1.
  EXPECT_EQ(m.sheets[0].activeRow, 1);
  EXPECT_EQ(ValueText(m, 1, 1, 1), "Qeldata \xC3\xA9t\xC3\xA9");  // kept as the file holds it
  EXPECT_EQ(ValueText(m, 1, 2, 1), "12.5");
  EXPECT_EQ(FormulaText(m, 1, 2, 1), "12.5");
  EXPECT_EQ(ValueText(m, 1, 3, 1), "25");
  EXPECT_EQ(FormulaText(m, 1, 3, 1), "=A2*2");
  // The saved 99 is not taken: 12.5 * 3 = 37.5.
  EXPECT_EQ(ValueText(m, 1, 4, 1), "37.5");
  EXPECT_EQ(ValueText(m, 1, 5, 1), "True");
  EXPECT_EQ(FormulaText(m, 1, 5, 1), "TRUE");
  // Row 6 was never written, so it has no cell and no formula text.
  EXPECT_EQ(FormulaText(m, 1, 6, 1), "");
}

// Only D4, saved without a result, is calculated. E4 keeps its saved 99.
TEST(WorkbookFile, ReadsOdsWithItsSavedViewAndCalculatesOnlyMissingResults) {
  const WorkbookModel m = LoadWorkbookFile(kCaseOds);
  ASSERT_EQ(m.sheets.size(), 2u);
  EXPECT_EQ(m.sheets[m.activeSheet].name, "Satellite");
  EXPECT_EQ(m.sheets[1].activeRow, 5);
  EXPECT_EQ(m.sheets[1].activeColumn, 3);
  EXPECT_EQ(ValueText(m, 1, 2, 2), "Qeldata Solar array");
  EXPECT_EQ(FormulaText(m, 1, 4, 4), "=E2*2");
  EXPECT_EQ(ValueText(m, 1, 4, 4), "6");   // saved without a result
  EXPECT_EQ(ValueText(m, 1, 4, 5), "99");  // saved with one
  // The literal is split after the \xA0 escape because a hex escape would otherwise swallow the
  // digit 1 that follows.
  EXPECT_EQ(ValueText(m, 1, 5, 3),
            "disc\xC2\xA0"
            "1 2");
}

// The sheet takes the file's stem, "plain". The quoted field keeps its comma as part of the text.
TEST(WorkbookFile, ReadsCsvAsOneSheetNamedAfterTheFile) {
  TempFolder dir;
  const auto file = dir / "plain.csv";
  std::ofstream(file) << "Qeldata,1.5\n\"a, b\",x\n";
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 1u);
  EXPECT_EQ(m.sheets[0].name, "plain");
  EXPECT_EQ(ValueText(m, 0, 1, 2), "1.5");
  EXPECT_EQ(ValueText(m, 0, 2, 1), "a, b");
  EXPECT_EQ(m.sheets[0].activeRow, 1);
}

// A missing file, an extension no reader takes, and an .xlsx that is not a zip all throw
// WorkbookFileError.
TEST(WorkbookFile, RefusesWhatItCannotRead) {
  TempFolder dir;
  EXPECT_THROW(LoadWorkbookFile(dir / "missing.xlsx"), WorkbookFileError);
  std::ofstream(dir / "notes.txt") << "x";
  EXPECT_THROW(LoadWorkbookFile(dir / "notes.txt"), WorkbookFileError);
  std::ofstream(dir / "broken.xlsx") << "not a zip";
  EXPECT_THROW(LoadWorkbookFile(dir / "broken.xlsx"), WorkbookFileError);
}

// A layer over one workbook file named by the environment.
struct LayerFixture {
  // The first separator is the decimal mark the layer writes numbers with.
  // TheDecimalTestFormulasFollowTheLocaleMark varies it.
  explicit LayerFixture(std::optional<std::string> environment) : env(std::move(environment)) {
    port.separators = {".", ","};
  }
  ScriptedPort port;
  MemorySettingsStore settings;
  std::optional<std::string> env;
  // Declared after port, settings and env, so these exist before the layer is built. The lambda
  // reads env at each call, so a later change to env counts at the next Attach.
  WorkbookLayer layer{settings, port, [this] { return env; }};
};

// Whichever is found first is attached: a workbook opened in the session, then the environment's
// path when not empty, then the last workbook saved in the settings. With none of these, attaching
// fails with err::CannotAttach.
TEST(WorkbookLayer, FindsTheFileByEnvironmentThenSettingsThenNone) {
  TempFolder dir;
  WriteXlsx(dir / "env.xlsx", {FixtureSheet("E")});
  WriteXlsx(dir / "last.xlsx", {FixtureSheet("L")});
  LayerFixture f(std::nullopt);
  // The inner handler checks the error number, then rethrows so that EXPECT_THROW still sees a
  // VbError.
  EXPECT_THROW(
      {
        try {
          f.layer.Attach();
        } catch (const VbError& e) {
          EXPECT_EQ(e.number(), err::CannotAttach);
          throw;
        }
      },
      VbError);
  f.settings.SaveSetting(kLastWorkbookSection, kLastWorkbookKey, (dir / "last.xlsx").string());
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().ActiveSheetName(), "L");
  f.env = (dir / "env.xlsx").string();
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().ActiveSheetName(), "E");
  // An empty variable falls back to the settings, as an unset one does.
  f.env = "";  // an empty variable does not count
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().ActiveSheetName(), "L");
  // A workbook opened in the session (chosen in the window) comes before
  // the one the environment named at start.
  WriteXlsx(dir / "opened.xlsx", {FixtureSheet("O")});
  f.layer.Open(dir / "opened.xlsx");
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().ActiveSheetName(), "O");
  f.env = (dir / "env.xlsx").string();
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().ActiveSheetName(), "O");
  EXPECT_FALSE(f.layer.NoWorkbookOpen());
}

// The workbook held is remembered as an absolute path, and the next
// session finds it there when the environment names none; nothing held,
// nothing written.
TEST(WorkbookLayer, RemembersTheWorkbookHeldForTheNextSession) {
  // The folder's name is UTF-8, so the path must stay whole through the settings store.
  TempFolder dir;
  const std::filesystem::path folder = dir / "caf\xC3\xA9 \xE6\x97\xA5";  // UTF-8 in the folder's name
  std::filesystem::create_directories(folder);
  WriteXlsx(folder / "case.xlsx", {FixtureSheet("C")});
  LayerFixture f(std::nullopt);
  // Nothing attached yet, so nothing may be written; "unset" is the default returned for a missing
  // key.
  f.layer.RememberAsLast();
  EXPECT_EQ(f.settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, "unset"), "unset");

  const std::filesystem::path before = std::filesystem::current_path();
  // The environment path below is relative and holds a "." segment. It resolves against dir, and
  // the remembered path must be the absolute folder / "case.xlsx" without the ".".
  std::filesystem::current_path(dir.path());
  f.env = (std::filesystem::path("caf\xC3\xA9 \xE6\x97\xA5") / "." / "case.xlsx").string();
  f.layer.Attach();
  f.layer.RememberAsLast();
  // The working directory is restored before the checks, so a failing check cannot leave it
  // changed for later tests.
  std::filesystem::current_path(before);
  EXPECT_EQ(f.settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, ""), (folder / "case.xlsx").string());

  LayerFixture next(std::nullopt);
  // The new session gets only the copied settings, and no environment.
  next.settings = f.settings;
  EXPECT_EQ(next.layer.Attach().ActiveWorkbook().ActiveSheetName(), "C");
}

// A saved path to a deleted file counts as no workbook open and explains itself through
// AttachFailure. A path the environment names counts as a workbook named, even when the file is
// gone.
TEST(WorkbookLayer, NoWorkbookIsOpenWhenNoneIsNamedOrTheLastOneIsGone) {
  TempFolder dir;
  LayerFixture f(std::nullopt);
  EXPECT_THROW(f.layer.Attach(), VbError);
  EXPECT_TRUE(f.layer.NoWorkbookOpen());
  f.settings.SaveSetting(kLastWorkbookSection, kLastWorkbookKey, (dir / "gone.xlsx").string());
  EXPECT_THROW(f.layer.Attach(), VbError);
  EXPECT_TRUE(f.layer.NoWorkbookOpen());
  EXPECT_EQ(f.layer.AttachFailure(), "the workbook last opened, " + (dir / "gone.xlsx").string() +
                                         ", is gone: set QELOMBIX_WORKBOOK or open one");
  f.env = (dir / "gone.xlsx").string();
  EXPECT_THROW(f.layer.Attach(), VbError);
  EXPECT_FALSE(f.layer.NoWorkbookOpen());
}

// Both attaches fail, but only one warning is logged, and its text starts with "_".
TEST(WorkbookLayer, AnUnreadableFileCannotBeAttachedAndIsLoggedOnce) {
  TempFolder dir;
  std::ofstream(dir / "broken.xlsx") << "not a zip";
  LayerFixture f((dir / "broken.xlsx").string());
  EXPECT_THROW(f.layer.Attach(), VbError);
  EXPECT_THROW(f.layer.Attach(), VbError);
  ASSERT_EQ(f.port.warnings.size(), 1u);
  EXPECT_EQ(f.port.warnings[0][0], '_');
}

// The model stays in memory between attaches until the file's stamp changes. Only then is it read
// anew, and the cursor set by Select is lost.
TEST(WorkbookLayer, KeepsTheWorkbookInMemoryUntilTheFileIsSavedAnew) {
  TempFolder dir;
  const auto file = dir / "book.xlsx";
  WriteXlsx(file, {FixtureSheet("S").text(1, 1, "old")});
  LayerFixture f(file.string());
  ExcelApplication app = f.layer.Attach();
  app.Cells(3, 3).Select();
  const Text stamp = app.ActiveWorkbook().Windows(1).ChangeStamp();
  // Attaching again finds the same application, active cell included.
  EXPECT_EQ(f.layer.Attach().ActiveWorkbook().Windows(1).ActiveCell().Row(), 3);

  WriteXlsx(file, {FixtureSheet("S").text(1, 1, "new, longer")});
  // The rewrite is moved 2 s ahead, so the change shows even within the same second.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  ExcelApplication again = f.layer.Attach();
  EXPECT_EQ(again.Cells(1, 1).Value(), "new, longer");
  // The rewritten sheet sets no cursor, so the active cell goes back to row 1.
  EXPECT_EQ(again.ActiveWorkbook().Windows(1).ActiveCell().Row(), 1);
  EXPECT_NE(again.ActiveWorkbook().Windows(1).ChangeStamp(), stamp);
}

// A refused file stays refused for the watch until its stamp changes: a
// new modification time (within the same second too: a file rewritten at
// once with the same size), a new size, or another file renamed over it
// with the same time and size. The link's own read reads it again.
TEST(WorkbookLayer, TheWatchReadsARefusedFileAgainOnlyWhenItsStampChanges) {
  // An hour back and rounded down to a whole second, so adding 300 ms changes the time yet stays
  // within that second.
  TempFolder dir;
  const auto file = dir / "book.xlsx";
  const auto fixed = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now() -
                                                              std::chrono::hours(1));
  // Writes the bytes and pins the modification time to fixed. Both files of the "inode" case then
  // share the time and, at 9 bytes each, the size.
  const auto writeRefused = [&](const std::filesystem::path& p, const char* bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(p, fixed);
  };
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"modification time", [&] { std::filesystem::last_write_time(file, fixed + std::chrono::seconds(5)); }},
      {"modification time within its second",
       [&] { std::filesystem::last_write_time(file, fixed + std::chrono::milliseconds(300)); }},
      {"size", [&] { writeRefused(file, "not a zip, longer"); }},
      {"inode",
       [&] {
         writeRefused(dir / "other.xlsx", "not a zip");
         std::filesystem::rename(dir / "other.xlsx", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    writeRefused(file, "not a zip");
    LayerFixture f(file.string());
    // SetFileReader wraps the real reader, so every read of the file is counted.
    int reads = 0;
    f.layer.SetFileReader([&reads](const std::filesystem::path& p) {
      ++reads;
      return LoadWorkbookFile(p);
    });
    EXPECT_THROW(f.layer.Attach(RefusedFile::LeaveUntilChanged), VbError);
    const std::string reason = f.layer.AttachFailure();
    // A second attach with the same stamp throws again without reading, and keeps the first
    // reason.
    EXPECT_THROW(f.layer.Attach(RefusedFile::LeaveUntilChanged), VbError);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(f.layer.AttachFailure(), reason);
    // A plain Attach reads the refused file regardless of its stamp.
    EXPECT_THROW(f.layer.Attach(), VbError);
    EXPECT_EQ(reads, 2);
    c.make();
    // After the change, LeaveUntilChanged reads once more: the third read.
    EXPECT_THROW(f.layer.Attach(RefusedFile::LeaveUntilChanged), VbError);
    EXPECT_EQ(reads, 3);
  }
}

// Members are built in declaration order: dir, then file inside it, then the layer over file. The
// constructor body writes the workbook before attaching, so app is attached only to a file that
// exists.
class AttachedCase : public ::testing::Test {
 protected:
  AttachedCase() {
    WriteXlsx(file, {FixtureSheet("Sheet A")
                         .text(1, 1, "top qeldata")  // lower case: Find ignores case
                         .text(2, 2, "first")
                         .text(4, 1, "Qeldata model")
                         .text(4, 2, "tab\there")
                         .number(4, 3, 0.5)
                         .text(5, 2, "two\r\nlines")
                         .active(2, 2)});
    app = f.layer.Attach();
  }
  TempFolder dir;
  std::filesystem::path file = dir / "case.xlsx";
  LayerFixture f{file.string()};
  ExcelApplication app;
};

// One window over the file. Its caption and the workbook's name are the file name, and the path is
// its folder. Asking for window 2 throws.
TEST_F(AttachedCase, WorkbookAndWindowAnswerAsOneWindowOverTheFile) {
  ExcelWorkbook wb = app.ActiveWorkbook();
  EXPECT_EQ(wb.Name(), "case.xlsx");
  EXPECT_EQ(wb.WindowsCount(), 1);
  EXPECT_EQ(wb.Windows(1).Caption(), "case.xlsx");
  EXPECT_EQ(wb.ActiveSheetName(), "Sheet A");
  EXPECT_EQ(wb.Path(), dir.path().string());
  EXPECT_EQ(wb.Windows(1).ActiveCell().Formula(), "first");
  EXPECT_THROW(wb.Windows(2), VbError);
}

// Rows run from 1 to kSheetRows and columns from 1 to kSheetColumns. Anything outside throws
// err::ApplicationRefused, while the last cell itself answers with an empty formula.
TEST_F(AttachedCase, CellsOutsideTheSheetAreRefused) {
  const std::pair<Long, Long> outside[] = {
      {0, 1}, {1, 0}, {-3, 2}, {calc_contract::kSheetRows + 1, 1}, {1, calc_contract::kSheetColumns + 1}};
  for (const auto& [row, col] : outside) {
    try {
      app.Cells(row, col);
      ADD_FAILURE() << row << "," << col;
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), err::ApplicationRefused);
    }
  }
  EXPECT_EQ(app.Cells(calc_contract::kSheetRows, calc_contract::kSheetColumns).Formula(), "");
}

// Find starts after the start cell, goes row by row, and wraps round, ignoring case. From B2 it
// meets A4 before wrapping to A1. From A4 it wraps and meets A1.
TEST_F(AttachedCase, FindSearchesFormulasRowByRowAfterTheStartAndWrapsRound) {
  ExcelCell fromActive =
      app.ActiveWorkbook().Windows(1).ActiveCell().Cells().Find("QELDATA", kLookInFormulas, kLookAtPart);
  EXPECT_EQ(fromActive.Row(), 4);  // after B2: row 4 comes before the wrap to A1
  ExcelCell fromTop = app.Cells().Find("Qeldata", kLookInFormulas, kLookAtPart);
  EXPECT_EQ(fromTop.Row(), 4);  // A1 itself is searched last
  EXPECT_EQ(app.Cells(4, 1).Cells().Find("qeldata", kLookInFormulas, kLookAtPart).Row(), 1);
  // The number 0.5 is matched as its text "0.5", in column 3.
  EXPECT_EQ(app.Cells().Find("0.5", kLookInFormulas, kLookAtPart).Column(), 3);  // constants as text

  ExcelCell nothing = app.Cells().Find("absent", kLookInFormulas, kLookAtPart);
  EXPECT_TRUE(nothing.isNothing());
  try {
    nothing.Activate();
    ADD_FAILURE();
  } catch (const VbError& e) {
    // A Find that finds nothing gives an empty cell object, and any call on it throws
    // err::ObjectMissing.
    EXPECT_EQ(e.number(), err::ObjectMissing);
  }
}

// The active cell moves in memory only, by Activate and by Select alike.
TEST_F(AttachedCase, SelectAndActivateMoveTheActiveCellInMemory) {
  app.Cells(7, 5).Activate();
  EXPECT_EQ(app.ActiveWorkbook().Windows(1).ActiveCell().Column(), 5);
  app.Cells(2, 1).Select();
  EXPECT_EQ(app.ActiveWorkbook().Windows(1).ActiveCell().Row(), 2);
}

// Row 3 is empty, so it gives two TABs between three empty cells. The tab inside B4 becomes one
// blank. The CR and LF of B5 become one blank each, giving "two  lines".
TEST_F(AttachedCase, CopyPutsTabsBetweenCellsAndCrLfAfterEveryRow) {
  app.Range("A3:C5").Copy();
  // The cell texts' own TABs and line breaks become blanks.
  EXPECT_EQ(f.layer.Clipboard(), "\t\t\r\nQeldata model\ttab here\t0.5\r\n\ttwo  lines\t\r\n");
  app.Range("B2").Copy();
  EXPECT_EQ(f.layer.Clipboard(), "first\r\n");
  // "2B" is no reference, so Range throws.
  EXPECT_THROW(app.Range("2B"), VbError);
}

TEST_F(AttachedCase, TheDecimalTestFormulasFollowTheLocaleMark) {
  // Each mark gets its own fixture over the same file. The formulas then run with that decimal
  // mark.
  for (const char* mark : {".", ","}) {
    LayerFixture g(file.string());
    g.port.separators = {mark, ""};
    ExcelApplication a = g.layer.Attach();
    a.Cells(10, 1).SetFormulaR1C1("=1/10");
    EXPECT_EQ(a.Cells(10, 1).Value(), Text("0") + mark + "1");
    // SEARCH fails, and ISERR is true, only when the text above holds no comma, which is when the
    // mark is ".".
    a.Cells(11, 1).SetFormulaR1C1("=ISERR(SEARCH(\",\",+R[-1]C))");
    EXPECT_EQ(a.Cells(11, 1).ValueIsTrue(), Text(mark) == ".") << mark;
  }
  // This formula gives "#NAME?".
  app.Cells(12, 1).SetFormulaR1C1("=SUM(R1C1:R2C2)");
  EXPECT_EQ(app.Cells(12, 1).Value(), "#NAME?");
  // B2 holds "first", which is no truth value.
  EXPECT_THROW(app.Cells(2, 2).ValueIsTrue(), VbError);  // a text that is no truth value
}

// SetValue changes only the model in memory; the file's modification time stays as it was. Setting
// "" empties the cell's formula too.
TEST_F(AttachedCase, ValuesAreWrittenAsTextAndTheFileIsNeverTouched) {
  const auto before = std::filesystem::last_write_time(file);
  app.Cells(2, 2).SetValue("12.5");
  EXPECT_EQ(app.Cells(2, 2).Value(), "12.5");
  app.Cells(2, 2).SetValue("");
  EXPECT_EQ(app.Cells(2, 2).Formula(), "");
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST_F(AttachedCase, AfterQuitTheApplicationNoLongerAnswers) {
  // A copy of the application shares its connection, so Quit stops answering through the copy as
  // well.
  ExcelApplication kept = app;
  app.Quit();
  try {
    kept.Cells(1, 1).Value();
    ADD_FAILURE();
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::Disconnected);
  }
  // After Quit, a new Attach reads the file again and finds its original A1.
  EXPECT_EQ(f.layer.Attach().Cells(1, 1).Formula(), "top qeldata");  // read anew
}

}  // namespace
}  // namespace qel
