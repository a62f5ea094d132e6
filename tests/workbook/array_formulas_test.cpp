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

// An array's cells as the file saves them (A1:A3 4, 5, 6; C1 the array's
// formula over its range, saved without its result): a range of
// one cell is a formula like any other; a cell of a larger array with a
// saved result keeps it, and the warning counts the cells that read #VALUE!.
TEST(ArrayFormulas, EachCellKeepsWhatTheFileSavedAndTheWarningCountsTheRest) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  struct Case {
    const char* name;
    const char* range;
    const char* formula;
    const char* c2;          // the result the file saves in C2, or nullptr
    const char* c3;          // in C3
    const char* values[3];   // C1:C3 as read
    const char* warning;     // what the one warning says of the cells; nullptr: none
  };
  const Case cases[] = {
      {"one cell written as a range", "C1:C1", "MAX(A1:A3)*2", nullptr, nullptr, {"12", "", ""}, nullptr},
      {"no cell saved", "C1:C3", "A1:A3*2", nullptr, nullptr, {"#VALUE!", "#VALUE!", "#VALUE!"},
       "is saved without its results: its 3 cells read #VALUE!"},
      {"one cell saved", "C1:C3", "A1:A3*2", "10", nullptr, {"#VALUE!", "10", "#VALUE!"},
       "is saved without some of its results: 2 of its 3 cells read #VALUE! (the others keep the results saved)"},
      {"all but the first saved", "C1:C3", "A1:A3*2", "10", "12", {"#VALUE!", "10", "12"},
       "is saved without some of its results: 1 of its 3 cells reads #VALUE! (the others keep the results saved)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto saved = [](const char* cell, const char* value) {
      return value == nullptr ? std::string() : "<c r=\"" + std::string(cell) + "\"><v>" + value + "</v></c>";
    };
    TempFolder dir;
    const auto file = dir / "array.xlsx";
    WriteBytes(file, ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c><c r=\"C1\"><f "
                                          "t=\"array\" ref=\"" + std::string(c.range) + "\">" + c.formula + "</f></c></row>"
                                          "<row r=\"2\"><c r=\"A2\"><v>5</v></c>" + saved("C2", c.c2) + "</row>"
                                          "<row r=\"3\"><c r=\"A3\"><v>6</v></c>" + saved("C3", c.c3) +
                                          "</row></sheetData>")));
    const WorkbookModel m = LoadWorkbookFile(file);
    std::size_t errors = 0;
    for (Long r = 1; r <= 3; ++r) {
      EXPECT_EQ(ValueAt(m, r, 3), c.values[r - 1]) << "C" << r;
      const bool error = std::string(c.values[r - 1]) == "#VALUE!";
      errors += error ? 1 : 0;
      EXPECT_EQ(m.uncalculated.why(0, r, 3) != nullptr, error) << "C" << r;
    }
    EXPECT_EQ(m.uncalculated.size(), errors);
    if (c.warning == nullptr) {
      EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
      continue;
    }
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0], "the workbook " + file.string() + ": the array formula =A1:A3*2 over C1:C3 of sheet S " +
                                 c.warning + ", as the calculation gives a formula one value, not an array of them");
  }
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
