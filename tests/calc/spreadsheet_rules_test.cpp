// The rules by which the two spreadsheets differ, calculated in a workbook
// of each kind: an .ods reads what the spreadsheet that writes .ods gives
// (checked on real files), an .xlsx the same where the two agree and the
// .xlsx spreadsheet's documented rule where they differ, said beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/column_calculation.h"

namespace qel::calc {
namespace {

struct Case {
  const char* formula;
  const char* ods;
  const char* xlsx;
};

// B1:B4 TRUE, 1, FALSE, 0; C1:C4 "x", 2, "y", 3.
std::vector<CalcValueCell> TruthsAndNumbers() {
  return {{0, 1, 2, CalcValueKind::Boolean, 1, ""}, NumberAt(2, 2, 1), {0, 3, 2, CalcValueKind::Boolean, 0, ""},
          NumberAt(4, 2, 0), TextAt(1, 3, "x"), NumberAt(2, 3, 2), TextAt(3, 3, "y"), NumberAt(4, 3, 3)};
}

void ExpectBothKinds(const std::vector<Case>& cases) {
  std::vector<Expected> ods, xlsx;
  for (const Case& c : cases) {
    ods.push_back({c.formula, c.ods});
    xlsx.push_back({c.formula, c.xlsx});
  }
  {
    SCOPED_TRACE("in an .ods");
    ExpectReads(ods, TruthsAndNumbers(), true);
  }
  {
    SCOPED_TRACE("in an .xlsx");
    ExpectReads(xlsx, TruthsAndNumbers(), false);
  }
}

// A truth value made a text: "1" or "0" in an .ods; the .xlsx spreadsheet
// writes TRUE or FALSE.
TEST(SpreadsheetRules, ATruthValueMadeATextReadsAsADigitInAnOds) {
  ExpectBothKinds({
      {"\"a\"&TRUE()", "\"a1\"", "\"aTRUE\""},
      {"\"a\"&B3", "\"a0\"", "\"aFALSE\""},
      {"TRUE()&FALSE()", "\"10\"", "\"TRUEFALSE\""},
      {"CONCATENATE(TRUE(),\"x\")", "\"1x\"", "\"TRUEx\""},
      {"CONCAT(B1:B4)", "\"1100\"", "\"TRUE1FALSE0\""},
      {"TEXTJOIN(\",\",TRUE(),TRUE(),FALSE())", "\"1,0\"", "\"TRUE,FALSE\""},
      {"TEXTJOIN(\",\",TRUE(),B1:B4)", "\"1,1,0,0\"", "\"TRUE,1,FALSE,0\""},
      {"LEN(TRUE())", "1", "4"},
      {"UPPER(B1)", "\"1\"", "\"TRUE\""},
      {"EXACT(TRUE(),\"1\")", "TRUE", "FALSE"},
      {"\"a\"&1", "\"a1\"", "\"a1\""},  // a number alike in both
  });
}

// A truth value is the number 1 or 0 to lookups, ISNUMBER and a value given
// to SUMPRODUCT in an .ods; the .xlsx spreadsheet keeps it a kind of its
// own there (MATCH(1,…) passes over TRUE, ISNUMBER(TRUE()) is FALSE,
// SUMPRODUCT takes it as no number).
TEST(SpreadsheetRules, ATruthValueIsANumberInAnOds) {
  ExpectBothKinds({
      {"MATCH(1,B1:B2,0)", "1", "2"},
      {"MATCH(TRUE(),B1:B2,0)", "1", "1"},
      {"MATCH(0,B3:B4,0)", "1", "2"},
      {"VLOOKUP(1,B1:C2,2,FALSE())", "\"x\"", "2"},
      {"VLOOKUP(TRUE(),B2:C2,2,FALSE())", "2", "#N/A"},
      {"HLOOKUP(1,B1:B2,2,FALSE())", "1", "#N/A"},
      {"ISNUMBER(TRUE())", "TRUE", "FALSE"},
      {"ISNUMBER(B1)", "TRUE", "FALSE"},
      {"ISNUMBER(B2)", "TRUE", "TRUE"},
      {"ISLOGICAL(B1)", "TRUE", "TRUE"},
      {"SUMPRODUCT(TRUE(),2)", "2", "0"},
  });
}

// A formula that reads an empty cell (A1 = Z99, and those that pass it on)
// is 0 to the program in both; in an .ods it compares equal to "" and is no
// number to ISNUMBER, CONCAT and TEXTJOIN pass over it, and it is 0 to
// everything else. The .xlsx spreadsheet makes it the number 0.
TEST(SpreadsheetRules, AFormulaReadingAnEmptyCellComparesEqualToEmptyTextInAnOds) {
  ExpectBothKinds({
      {"Z99", "0", "0"},
      {"A1", "0", "0"},
      {"IF(TRUE(),Z98)", "0", "0"},
      {"INDEX(Z1:Z9,3)", "0", "0"},
      {"A1=\"\"", "TRUE", "FALSE"},
      {"ISNUMBER(A1)", "FALSE", "TRUE"},
      {"A2=\"\"", "TRUE", "FALSE"},
      {"A3=\"\"", "TRUE", "FALSE"},
      {"A4=\"\"", "TRUE", "FALSE"},
      {"ISNUMBER(A4)", "FALSE", "TRUE"},
      {"IF(A1=\"\",\"empty\",\"zero\")", "\"empty\"", "\"zero\""},
      {"A1=0", "TRUE", "TRUE"},
      {"A1<1", "TRUE", "TRUE"},
      {"A1>\"\"", "FALSE", "FALSE"},
      {"A1=\"0\"", "FALSE", "FALSE"},
      {"A1+1", "1", "1"},
      {"LEN(A1)", "1", "1"},
      {"\"x\"&A1", "\"x0\"", "\"x0\""},
      {"ISBLANK(A1)", "FALSE", "FALSE"},
      {"COUNT(A1:A2)", "2", "2"},
      {"COUNTIF(A1:A4,\"\")", "0", "0"},
      {"MATCH(\"\",A1:A4,0)", "#N/A", "#N/A"},
      {"SWITCH(A1,\"\",1,2)", "2", "2"},
      {"EXACT(A1,\"\")", "FALSE", "FALSE"},
      // CONCAT and TEXTJOIN take it for an empty cell.
      {"CONCAT(TRUE(),A1)", "\"1\"", "\"TRUE0\""},
      {"TEXTJOIN(\",\",TRUE(),A1,A1)", "\"\"", "\"0,0\""},
      {"TEXTJOIN(\",\",TRUE(),A1:A2,\"x\")", "\"x\"", "\"0,0,x\""},
  });
}

}  // namespace
}  // namespace qel::calc
