// Finding the model keyword cell, counting the model lines and reading the
// model block.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "link_fixture.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::FixtureSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

struct WalkCase {
  const char* what;
  int startRow, startCol;
  std::vector<std::tuple<int, int, std::string>> texts;
  int keywordRow, keywordCol;
};

// Each case puts its texts in a fresh sheet whose active cell is the start cell, then runs the
// reading steps in order: ReadWorkbookState must answer Go before FindModelKeyword is asked. The
// found cell lands in KeywordRow and KeywordCol, and the active cell moves to its row.
TEST(FindModelKeyword, FindsTheCellByTheStartCellTheWalksOrFind) {
  // A decoy that Find meets first after the start cell D5 tells Find's
  // answers from the walks'.
  const std::tuple<int, int, std::string> decoy{6, 1, "Qeldata decoy"};
  // The decoy at A6 is the first cell Find meets after D5, so an expected (6, 1) means the walks
  // found nothing. In the capitals case neither "QELDATA x" nor "qeldata y" is taken by the walks,
  // yet Find returns A6's lowercase text.
  const WalkCase cases[] = {
      {"two cells left, an empty cell between", 5, 4, {{5, 2, "Qeldata a"}, decoy}, 5, 2},
      {"two empty cells between: Find", 5, 4, {{5, 1, "Qeldata a"}, decoy}, 6, 1},
      {"left in the row above, behind an empty cell", 5, 4, {{4, 2, "Qeldata a"}, decoy}, 4, 2},
      {"above the start cell", 5, 4, {{4, 4, "spec"}, {3, 4, "Qeldata a"}, decoy}, 3, 4},
      {"above, two columns left", 5, 4, {{4, 2, "spec"}, {3, 2, "Qeldata a"}, decoy}, 3, 2},
      {"start cell A1: Find", 1, 1, {{3, 3, "Qeldata a"}}, 3, 3},
      {"capitals are not the keyword to the walks", 5, 4, {{5, 2, "QELDATA x"}, {6, 1, "qeldata y"}}, 6, 1},
  };
  for (const WalkCase& c : cases) {
    TempFolder dir;
    const auto file = dir / "walk.xlsx";
    FixtureSheet sheet("Walk");
    for (const auto& [r, col, t] : c.texts) sheet.text(r, col, t);
    sheet.active(c.startRow, c.startCol);
    WriteXlsx(file, {sheet});
    LinkFixture f(file.string());
    AttachApplication(f.cx);
    ExcelWorkbook wb;
    ASSERT_EQ(ReadWorkbookState(f.cx, wb), ReadFlow::Go);
    ASSERT_EQ(FindModelKeyword(f.cx, wb), ReadFlow::Go) << c.what;
    EXPECT_EQ(f.comm.KeywordRow, c.keywordRow) << c.what;
    EXPECT_EQ(f.comm.KeywordCol, c.keywordCol) << c.what;
    // Only the row of the moved active cell is checked, not its column.
    EXPECT_EQ(wb.Windows(1).ActiveCell().Row(), c.keywordRow) << c.what;
  }
}

// A6 holds a decoy that Find would return, so an answer of D5 shows the start cell's formula is
// taken before any walk or Find.
TEST(FindModelKeyword, AFormulaHoldingTheKeywordInTheStartCellIsTakenAtOnce) {
  TempFolder dir;
  const auto file = dir / "walk.xlsx";
  WriteXlsx(file, {FixtureSheet("Walk").formula(5, 4, "=\"Qeldata \"&A1", 0).text(6, 1, "Qeldata decoy").active(5, 4)});
  LinkFixture f(file.string());
  AttachApplication(f.cx);
  ExcelWorkbook wb;
  ASSERT_EQ(ReadWorkbookState(f.cx, wb), ReadFlow::Go);
  ASSERT_EQ(FindModelKeyword(f.cx, wb), ReadFlow::Go);
  EXPECT_EQ(f.comm.KeywordRow, 5);
  EXPECT_EQ(f.comm.KeywordCol, 4);
}

// The count stops at the first empty cell. A cell of two blanks counts as a line, so CaseSheet(2)
// with B5 of blanks gives 3. One CommExcel call drives the driver exactly once.
TEST(ModelBlock, CountsTheLinesDownToTheFirstEmptyCell) {
  struct Case {
    FixtureSheet sheet;
    int lines;
  };
  const Case cases[] = {
      {CaseSheet(0), 0}, {CaseSheet(3), 3}, {CaseSheet(2).text(5, 2, "  "), 3},  // blanks are not empty
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {c.sheet});
    LinkFixture f(file.string());
    CommExcel(f.cx);
    ASSERT_EQ(f.driver.calls, 1);
    EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), c.lines);
    // The table's first dimension ends ten past the line count: 3 lines give an upper bound of 13.
    EXPECT_EQ(f.driver.last.ModelTable.ubound(1), c.lines + 10);
  }
}

// Texts c1 to c5 fill the sheet's last five columns, and table column j maps to sheet column
// KeywordCol + j - 1. So j = 5 is the sheet's last column, and j = 6 to 11 fall beyond it and stay
// "".
TEST(ModelBlock, ACellThatCannotBeReadStaysEmpty) {
  // The keyword four columns from the sheet's last one: the model block's
  // last six columns lie beyond it.
  TempFolder dir;
  const auto file = dir / "edge.xlsx";
  FixtureSheet sheet("Edge");
  for (int k = 0; k < 5; ++k) sheet.text(3, calc_contract::kSheetColumns - 4 + k, "c" + std::to_string(k + 1));
  WriteXlsx(file, {sheet});
  LinkFixture f(file.string());
  AttachApplication(f.cx);
  // KeywordCol and a one-row block at row 3 are set directly, so FindModelKeyword is not run.
  f.comm.KeywordCol = calc_contract::kSheetColumns - 4;
  f.comm.ModelFirstRow = 3;
  f.comm.ModelLastRow = 3;
  LinkTables tables;
  tables.ModelTable.redim(Bounds(0, 11), Bounds(1, 11));
  ReadModelBlock(f.cx, tables);
  EXPECT_EQ(tables.ModelTable(1, 5), "c5");
  for (int j = 6; j <= 11; ++j) EXPECT_EQ(tables.ModelTable(1, j), "") << j;
  EXPECT_EQ(f.comm.LastErrorNumber, err::ApplicationRefused);  // passed over without a word
}

// The keyword word is dropped wherever it stands: "Qeldata Solar array" keeps "Solar array",
// "Model Qeldata" keeps "Model". The remaining text leads the name, which is padded to 96
// characters.
TEST(ModelName, TakesTheKeywordCellTheCellAboveAndTheTenCellsRight) {
  struct Case {
    const char* keywordCell;
    const char* name;
  };
  const Case cases[] = {
      {"Qeldata Solar array", "Solar array Mission A opts rev 3"},
      {"Model Qeldata", "Model Mission A opts rev 3"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {CaseSheet(1, "opts").text(2, 2, c.keywordCell)});
    LinkFixture f(file.string());
    CommExcel(f.cx);
    EXPECT_EQ(f.out.ModelName, FixedText(c.name, 96)) << c.keywordCell;
  }
}

}  // namespace
}  // namespace qel
