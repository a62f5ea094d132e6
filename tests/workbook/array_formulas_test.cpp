// Array formulas saved without their results (tests/data/array_formulas.xlsx,
// as openpyxl writes them: the formula and its range on the first cell, the
// other cells absent). The calculation gives a formula one value: every
// cell of an array of several reads #VALUE!, with one warning naming the
// array's cells; none reads empty. A one-cell array is a formula like any
// other.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

std::size_t WarningsNaming(const WorkbookModel& m, const std::string& what) {
  std::size_t n = 0;
  for (const std::string& w : m.warnings) n += w.find(what) != std::string::npos ? 1 : 0;
  return n;
}

TEST(ArrayFormulas, EveryCellOfAnArraySavedWithoutResultsReadsAnErrorWithOneWarning) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  // A1:A5 1..5, B1:B5 10..50; C1:C5 {=A1:A5*2}, D1:E2 {=A1:B2>15},
  // F1 {=SUM(A1:A5)} of one cell, G1 =A1*2.
  const WorkbookModel m = LoadWorkbookFile(std::filesystem::path(QEL_TEST_DATA) / "array_formulas.xlsx");
  const struct {
    const char* range;
    const char* formula;
    Long row1, column1, row2, column2;
  } arrays[] = {
      {"C1:C5", "=A1:A5*2", 1, 3, 5, 3},
      {"D1:E2", "=A1:B2>15", 1, 4, 2, 5},
  };
  for (const auto& a : arrays) {
    SCOPED_TRACE(a.range);
    EXPECT_EQ(WarningsNaming(m, " over " + std::string(a.range) + " "), 1u);
    for (Long r = a.row1; r <= a.row2; ++r)
      for (Long c = a.column1; c <= a.column2; ++c) {
        EXPECT_EQ(ValueAt(m, r, c), "#VALUE!") << r << "," << c;
        EXPECT_EQ(test::FormulaAt(m, r, c), a.formula) << r << "," << c;
        const std::string* why = m.uncalculated.why(0, r, c);
        ASSERT_NE(why, nullptr) << r << "," << c;
        EXPECT_NE(why->find(a.range), std::string::npos) << *why;
      }
  }
  EXPECT_EQ(ValueAt(m, 3, 4), "");  // below the array D1:E2
  EXPECT_EQ(ValueAt(m, 1, 6), "15");
  EXPECT_EQ(ValueAt(m, 1, 7), "2");
  EXPECT_EQ(m.uncalculated.size(), 9u);
}

// A range that does not start at its cell is no array of it: the formula is
// calculated as any other. A range over the whole sheet is refused as the
// cells it would fill are.
TEST(ArrayFormulas, AnArrayIsTakenOnlyFromItsFirstCellAndWithinTheCellBudget) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  TempFolder dir;
  const auto elsewhere = dir / "elsewhere.xlsx";
  WriteBytes(elsewhere,
             ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c>"
                                  "<c r=\"B1\"><f t=\"array\" ref=\"B2:B3\">A1*2</f></c></row></sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(elsewhere);
  EXPECT_EQ(ValueAt(m, 1, 2), "8");
  EXPECT_EQ(ValueAt(m, 2, 2), "");

  const auto whole = dir / "whole.xlsx";
  WriteBytes(whole, ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"array\" "
                                         "ref=\"A1:XFD1048576\">1</f></c></row></sheetData>")));
  EXPECT_THROW(LoadWorkbookFile(whole), WorkbookFileError);
}

}  // namespace
}  // namespace qel
