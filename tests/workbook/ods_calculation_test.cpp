// What the kind of a file decides in its calculation, read from real files:
// the reader sends the kind, and the helper follows the rules of the
// spreadsheet that writes it (an .ods sums and counts the truth values of
// ranges, joins them as 1 and 0, finds 1 where they are TRUE, and keeps a
// formula's read of an empty cell equal to ""; an .xlsx does none of
// these); an .ods keeps the results its formulas were saved with only when
// the spreadsheet that writes .ods saved it, and another writer's
// placeholders are calculated afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

std::string OdsTable(const std::string& rows) {
  return "<table:table table:name=\"S\">" + rows + "</table:table>";
}
std::string OdsRow(const std::string& cells) { return "<table:table-row>" + cells + "</table:table-row>"; }
std::string OdsNumber(int v) {
  return "<table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(v) + "\"/>";
}
const std::string kOdsTrue = "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>";
// A formula cell; with a saved result when `saved` is given.
std::string OdsFormula(const std::string& formula, const std::string& saved = "") {
  return "<table:table-cell table:formula=\"of:=" + formula + "\"" +
         (saved.empty() ? "" : " office:value-type=\"float\" office:value=\"" + saved + "\"") + "/>";
}

TEST(OdsCalculation, EachRuleThatDiffersFollowsTheKindOfTheFile) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  // A1 TRUE, A2 2, A3 3; each formula in column B, saved without a result
  // (B9 reads an empty cell, B10 compares it).
  const struct {
    const char* xlsx;
    const char* ods;
    const char* inOds;
    const char* inXlsx;
  } cases[] = {
      {"SUM(A1:A3)", "SUM([.A1:.A3])", "6", "5"},
      {"COUNT(A1:A3)", "COUNT([.A1:.A3])", "3", "2"},
      {"AVERAGE(A1:A3)", "AVERAGE([.A1:.A3])", "2", "2.5"},
      {"SUBTOTAL(9,A1:A3)", "SUBTOTAL(9;[.A1:.A3])", "6", "5"},
      {"SUMPRODUCT(A1:A3)", "SUMPRODUCT([.A1:.A3])", "6", "5"},
      {"\"a\"&amp;A1", "&quot;a&quot;&amp;[.A1]", "a1", "aTRUE"},
      {"MATCH(1,A1:A2,0)", "MATCH(1;[.A1:.A2];0)", "1", "#N/A"},
      {"ISNUMBER(A1)", "ISNUMBER([.A1])", "True", "False"},
      {"Z99", "[.Z99]", "0", "0"},
      {"B9=\"\"", "[.B9]=&quot;&quot;", "True", "False"},
  };
  std::string odsRows, xlsxRows;
  const std::string odsValues[] = {kOdsTrue, OdsNumber(2), OdsNumber(3)};
  const std::string xlsxValues[] = {"<c r=\"A1\" t=\"b\"><v>1</v></c>", "<c r=\"A2\"><v>2</v></c>",
                                    "<c r=\"A3\"><v>3</v></c>"};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string r = std::to_string(k + 1);
    odsRows += OdsRow((k < 3 ? odsValues[k] : "<table:table-cell/>") + OdsFormula(cases[k].ods));
    xlsxRows += "<row r=\"" + r + "\">" + (k < 3 ? xlsxValues[k] : "") + "<c r=\"B" + r + "\"><f>" +
                cases[k].xlsx + "</f></c></row>";
  }
  TempFolder dir;
  WriteBytes(dir / "truth.ods", ZipBytes(test::OdsEntries(OdsTable(odsRows))));
  WriteBytes(dir / "truth.xlsx", ZipBytes(XlsxEntries("<sheetData>" + xlsxRows + "</sheetData>")));
  const WorkbookModel ods = LoadWorkbookFile(dir / "truth.ods");
  const WorkbookModel xlsx = LoadWorkbookFile(dir / "truth.xlsx");
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Long row = static_cast<Long>(k + 1);
    EXPECT_EQ(ValueAt(ods, row, 2), cases[k].inOds) << cases[k].ods;
    EXPECT_EQ(ValueAt(xlsx, row, 2), cases[k].inXlsx) << cases[k].xlsx;
  }
  // The same bytes given to the reader by name read by the name's kind.
  const std::string bytes = ZipBytes(test::OdsEntries(OdsTable(odsRows)));
  const WorkbookModel named = LoadWorkbookBytes(bytes.data(), bytes.size(), "Truth.ODS");
  EXPECT_EQ(ValueAt(named, 1, 2), "6");
}

TEST(OdsCalculation, SavedResultsStandOnlyWhenTheSpreadsheetThatWritesOdsSavedThem) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  // A1 2, A2 3; B1 =A1+A2 saved as 0, B2 =A1*A2 saved as 0, B3 =B1*10 saved
  // without a result, C1 a number without a formula.
  const std::string table = OdsTable(OdsRow(OdsNumber(2) + OdsFormula("[.A1]+[.A2]", "0") + OdsNumber(7)) +
                                     OdsRow(OdsNumber(3) + OdsFormula("[.A1]*[.A2]", "0")) +
                                     OdsRow("<table:table-cell/>" + OdsFormula("[.B1]*10")));
  const struct {
    const char* name;
    std::string generator;  // meta.xml's, none written when empty
    bool calculated;
  } cases[] = {
      {"saved by the spreadsheet", test::kOdsSavedBySpreadsheet, false},
      {"saved by the suite it grew from", "OpenOffice/4.1.13$Linux OpenOffice.org_project/4113m4$Build-9813", false},
      {"another spreadsheet", "gnumeric/1.12.55", true},
      {"a library", "odfpy/1.4.2", true},
      {"a product whose name only holds the spreadsheet's", "NotLibreOffice/1.0", true},
      {"no generator", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteBytes(dir / "placeholders.ods", ZipBytes(test::OdsEntries(table, "", c.generator)));
    const WorkbookModel m = LoadWorkbookFile(dir / "placeholders.ods");
    EXPECT_EQ(ValueAt(m, 1, 2), c.calculated ? "5" : "0");
    EXPECT_EQ(ValueAt(m, 2, 2), c.calculated ? "6" : "0");
    EXPECT_EQ(ValueAt(m, 3, 2), c.calculated ? "50" : "0");
    EXPECT_EQ(ValueAt(m, 1, 3), "7");
    EXPECT_EQ(test::FormulaAt(m, 2, 2), "=A1*A2");
    EXPECT_EQ(m.uncalculated.size(), 0u);
  }
}

// The files saved by real programs: the spreadsheet's own results stand,
// another's formulas are calculated, and both read the same.
TEST(OdsCalculation, RealFilesOfTwoWritersReadTheSameFormulaResults) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  const auto real = std::filesystem::path(QEL_TEST_DATA) / "real";
  const WorkbookModel saved = LoadWorkbookFile(real / "libreoffice.ods");
  const WorkbookModel other = LoadWorkbookFile(real / "gnumeric.ods");
  std::size_t formulas = 0;
  for (const auto& [place, cell] : saved.sheets.at(saved.activeSheet).cells) {
    if (cell.formula.empty()) continue;
    ++formulas;
    EXPECT_EQ(ValueAt(other, place.row, place.column), ValueAt(saved, place.row, place.column))
        << "row " << place.row << ", column " << place.column << ": " << cell.formula;
  }
  EXPECT_GT(formulas, 0u);
  EXPECT_EQ(other.uncalculated.size(), 0u);
}

}  // namespace
}  // namespace qel
