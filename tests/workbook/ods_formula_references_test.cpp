// An .ods formula's references in the A1 notation the .xlsx formulas use:
// a 3-D reference keeps its first and last sheets ("Jan:Mar!A1"), quoted
// together where a name needs it, with its absolute and relative marks.
#include <gtest/gtest.h>

#include <string>

#include "numerics/vb_text.h"
#include "workbook/odf_formula.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

TEST(OdsFormulaReferences, EachReferenceReadsInA1WithAllItsSheets) {
  const struct {
    const char* name;
    const char* odf;
    const char* a1;
  } cases[] = {
      {"a 3-D range over three sheets", "of:=SUM([$Jan.A1:$Mar.A1])", "=SUM(Jan:Mar!A1:A1)"},
      {"a 3-D range of several cells", "of:=SUM([$Jan.$A$1:$Mar.B$2])", "=SUM(Jan:Mar!$A$1:B$2)"},
      {"relative sheets", "of:=SUM([Jan.A1:Mar.$B2])", "=SUM(Jan:Mar!A1:$B2)"},
      {"a one-sheet range, its sheet written once", "of:=SUM([$Jan.A1:.B2])", "=SUM(Jan!A1:B2)"},
      {"a one-sheet range, its sheet written twice", "of:=SUM([$Jan.A1:$Jan.B2])", "=SUM(Jan!A1:B2)"},
      {"the formula's own sheet", "of:=[.A1]+[.$B$2]", "=A1+$B$2"},
      {"names with spaces", "of:=SUM([$'Jan 1'.A1:$'Mar 1'.A1])", "=SUM('Jan 1:Mar 1'!A1:A1)"},
      {"one name with a space", "of:=SUM([$Jan.A1:$'Mar 1'.A1])", "=SUM('Jan:Mar 1'!A1:A1)"},
      {"apostrophes", "of:=SUM([$'It''s'.A1:$'Mar''s'.A1])", "=SUM('It''s:Mar''s'!A1:A1)"},
      {"a quoted sheet alone", "of:=[$'My sheet'.A1]*2", "='My sheet'!A1*2"},
      {"an apostrophe alone", "of:=[$'It''s'.B3]", "='It''s'!B3"},
      {"names a cell's name would read as", "of:=SUM([$Q1.A1:$Q4.A1])", "=SUM('Q1:Q4'!A1:A1)"},
      {"a name with a digit", "of:=SUM([$Sheet1.A1:$Sheet3.A1])", "=SUM(Sheet1:Sheet3!A1:A1)"},
      {"arguments and a text", "of:=IF([$Jan.A1]>0;\"[$Jan.A1:$Mar.A1]\";1)", "=IF(Jan!A1>0,\"[$Jan.A1:$Mar.A1]\",1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(wbfile::OdfFormulaToA1(c.odf), c.a1) << c.name;
}

// As a spreadsheet saves it: three months and a sum over them, with its
// result and without.
TEST(OdsFormulaReferences, AThreeDimensionalSumReachesEverySheet) {
  const auto table = [](const std::string& name, const std::string& cells) {
    return "<table:table table:name=\"" + name + "\"><table:table-row>" + cells + "</table:table-row></table:table>";
  };
  const auto number = [](int v) {
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(v) + "\"/>";
  };
  const std::string sums =
      "<table:table-cell table:formula=\"of:=SUM([$Jan.A1:$Mar.A1])\" office:value-type=\"float\" "
      "office:value=\"6\"/>"
      "<table:table-cell table:formula=\"of:=SUM([$'Q 1'.A1:$Mar.A1])\"/>";
  TempFolder dir;
  const auto file = dir / "months.ods";
  WriteBytes(file, ZipBytes(test::OdsEntries(table("Sum", sums) + table("Q 1", number(1)) + table("Jan", number(1)) +
                                             table("Feb", number(2)) + table("Mar", number(3)))));
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 5u);
  const CellContent* saved = m.sheets[0].find(1, 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->formula, "=SUM(Jan:Mar!A1:A1)");
  EXPECT_EQ(CellValueText(*saved, '.'), "6");
  // Sent to the calculation as a formula over the four sheets.
  const CellContent* pending = m.sheets[0].find(1, 2);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->formula, "=SUM('Q 1:Mar'!A1:A1)");
}

}  // namespace
}  // namespace qel
