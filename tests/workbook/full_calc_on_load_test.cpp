// A workbook whose writer asks for a full calculation on load saved
// placeholders for the formulas' results (one writer stores 0 for each):
// its formulas are calculated as formulas saved without a result. A
// workbook that does not ask keeps the results it saved, stale or not.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "numerics/vb_text.h"
#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

// Sheet S as that writer writes it: A1 5 and A2 2, each formula with the
// result 0; C1:C2 one shared formula.
const std::string kSheet =
    "<sheetData>"
    "<row r=\"1\"><c r=\"A1\"><v>5</v></c><c r=\"B1\"><f>1+2</f><v>0</v></c>"
    "<c r=\"C1\"><f t=\"shared\" ref=\"C1:C2\" si=\"0\">A1+1</f><v>0</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f>A1*2</f><v>0</v></c>"
    "<c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
    "<row r=\"3\"><c r=\"B3\"><f>B2+1</f><v>0</v></c></row>"
    "<row r=\"4\"><c r=\"B4\" t=\"str\"><f>\"x\"&amp;A1</f><v>0</v></c></row>"
    "<row r=\"5\"><c r=\"B5\" t=\"e\"><f>A1/A2</f><v>#DIV/0!</v></c></row>"
    "</sheetData>";

TEST(FullCalcOnLoad, FormulasAreCalculatedWhenTheWorkbookAsksAndKeepTheirSavedResultsOtherwise) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  struct Case {
    const char* name;
    std::string calcPr;  // the workbook's <calcPr>, if any
    bool calculated;
  };
  const Case cases[] = {
      {"asked with 1", "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>", true},
      {"asked with true", "<calcPr fullCalcOnLoad=\"true\"/>", true},
      {"not asked", "<calcPr calcId=\"124519\"/>", false},
      {"asked not to", "<calcPr fullCalcOnLoad=\"0\"/>", false},
      {"no calculation properties", "", false},
  };
  struct Expected {
    Long row, column;
    const char* calculated;
    const char* saved;
  };
  const Expected cells[] = {
      {1, 2, "3", "0"},  {2, 2, "10", "0"}, {3, 2, "11", "0"},          {4, 2, "x5", "0"},
      {1, 3, "6", "0"},  {2, 3, "3", "0"},  {5, 2, "2.5", "#DIV/0!"},  {1, 1, "5", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / "placeholders.xlsx";
    WriteBytes(file, ZipBytes(XlsxEntries(kSheet, "", "worksheets/sheet1.xml", c.calcPr)));
    const WorkbookModel m = LoadWorkbookFile(file);
    std::string warnings;
    for (const std::string& w : m.warnings) warnings += w + "\n";
    for (const Expected& e : cells)
      EXPECT_EQ(ValueAt(m, e.row, e.column), c.calculated ? e.calculated : e.saved)
          << "row " << e.row << ", column " << e.column << "\n"
          << warnings;
    EXPECT_EQ(test::FormulaAt(m, 2, 2), "=A1*2");
    EXPECT_EQ(m.uncalculated.size(), 0u);
  }
}

}  // namespace
}  // namespace qel
