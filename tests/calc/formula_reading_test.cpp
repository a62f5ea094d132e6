// Formulas as the helper's own reader reads them: every level of a
// spreadsheet's operator order, numbers in every saved form, and what is
// refused with its reason. The values are a spreadsheet's (checked with
// LibreOffice Calc).
#include "calc/formula_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/column_calculation.h"
#include "calc/formula_fault.h"
#include "calc_contract/calc_bounds.h"
#include "calc/function_table.h"

namespace qel::calc {
namespace {

// B1 = 1, B2 = 5; B9 empty.
const std::vector<CalcValueCell> kCells = {NumberAt(1, 2, 1), NumberAt(2, 2, 5)};

TEST(FormulaReading, OperatorsBindAsASpreadsheetBindsThem) {
  ExpectReads(
      {
          // Comparisons lowest, on either side of + - * &.
          {"IF(B2>B1+10,\"y\",\"n\")", "\"n\""},
          {"IF(B1<B2-10,\"y\",\"n\")", "\"n\""},
          {"5=2+3", "TRUE"},
          {"2+3=5", "TRUE"},
          {"2*3=6", "TRUE"},
          {"\"ab\"=\"A\"&\"B\"", "TRUE"},
          {"1&2=12", "FALSE"},
          {"3>2=TRUE", "TRUE"},
          // & below + and -.
          {"1+2&\"x\"", "\"3x\""},
          {"\"a\"&1+2", "\"a3\""},
          // Signs above ^, % above ^, ^ from the left.
          {"-2^2", "4"},
          {"-B1^2", "1"},
          {"2^3^2", "64"},
          {"2^-1", "0.5"},
          {"--B1", "1"},
          {"-B1%", "-0.01"},
          {"10%", "0.1"},
          {"+8/2/2", "2"},
          {"5-3-1", "1"},
          {"2*3+4*5", "26"},
          {"(1+2)*3", "9"},
          // Truth values stay truth values.
          {"1<2", "TRUE"},
          {"1=1", "TRUE"},
          {"TRUE+1", "2"},
      },
      kCells);
}

TEST(FormulaReading, NumbersInEveryFormASpreadsheetSavesThem) {
  ExpectReads(
      {
          {"1E-6*1E6", "1"},
          {"1e+3", "1000"},
          {"2.5E-3*1000", "2.5"},
          {".5+.25", "0.75"},
          {"B2*1E-6", "0.000005"},
          {"1E400", "#NUM!"},
      },
      kCells);
}

TEST(FormulaReading, EmptyCellsAndTextsInArithmeticReadAsASpreadsheetReadsThem) {
  ExpectReads(
      {
          {"1+B9", "1"},
          {"B9&\"x\"", "\"x\""},
          {"B9=0", "TRUE"},
          {"B9=\"\"", "TRUE"},
          {"\"1\"+1", "2"},
          {"\"x\"*2", "#VALUE!"},
          {"0^0", "1"},
          {"0^-1", "#NUM!"},
          {"1/0", "#DIV/0!"},
      },
      kCells);
}

// A quote inside a text is written twice.
TEST(FormulaReading, AQuoteInsideATextIsWrittenTwice) {
  ExpectReads(
      {
          {"\"x\"\"\"", "\"x\"\""},
          {"LEN(\"x\"\"\")", "2"},
          {"\"\"\"\"", "\"\"\""},
          {"LEN(\"a\"\"\"\"b\")", "4"},
          {"\"\"\"x\"&\"y\"", "\"\"xy\""},
      },
      kCells);
}

// Each refused text is refused alone, with its own reason; the formulas
// beside it read right.
TEST(FormulaReading, WhatIsNotCalculatedIsRefusedAloneWithItsReason) {
  const std::string deep = std::string(101, '(') + "1" + std::string(101, ')');
  const struct {
    std::string formula;
    const char* reason;  // part of the warning
  } cases[] = {
      {"SUM($)+1+1+1+1+1+1+1", "that the calculation cannot read"},
      {"SUM(B1)+'", "that the calculation cannot read"},
      {"1+", "that the calculation cannot read"},
      {"(1", "that the calculation cannot read"},
      {"\"open", "that the calculation cannot read"},
      {"B1 B2", "intersection or union of references"},
      {"SUM(B1:B3 B2:C2)", "intersection or union of references"},
      {"SUM((B1,B2))", "intersection or union of references"},
      {"B1:B2", "whose whole value is a range of several cells"},
      {"B1:B2+1", "a range of several cells where one value is wanted"},
      {"{1,2}", "an array written in braces"},
      {"FOO(1)", "FOO, a function the calculation does not have"},
      {"WAIT(1)", "calling a function that waits"},
      {"INDIRECT(\"B1\")", "makes its references as it runs"},
      {"Table1[Col]", "a reference to a table's columns"},
      {"[1]S!A1", "a reference to another workbook"},
      {deep, "nested more than 100 levels deep"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const std::vector<std::string> read =
        CalculateDownColumnA({{c.formula, ""}, {"B2*2", ""}, {"1/3&\"\"", ""}}, kCells, &warnings);
    EXPECT_EQ(read[0], "not calculated") << c.formula;
    EXPECT_EQ(read[1], "10") << c.formula;
    EXPECT_EQ(read[2], "\"0.333333333333333\"") << c.formula;
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    EXPECT_NE(all.find(c.reason), std::string::npos) << c.formula << "\n" << all;
  }
}

TEST(FormulaReading, LongChainsOfOperatorsAreNoNesting) {
  std::string divisions = "1";
  std::string powers = "1";
  for (int k = 0; k < 500; ++k) {
    divisions += "/1";
    powers += "^1";
  }
  ExpectReads({{divisions, "1"}, {powers, "1"}}, kCells);
}

TEST(FormulaReading, ANameNeitherDefinedNorAFunctionReadsNameError) {
  ExpectReads({{"nothing_defined*2", "#NAME?"}}, kCells);
}

// References as a spreadsheet writes them: marks, whole columns and rows,
// sheets quoted or not, letter case aside.
TEST(FormulaReading, ReferencesReadEveryWayTheyAreWritten) {
  const std::vector<std::string> sheets = {"S", "My sheet", "Ω1", "Σ1", "it's"};
  const struct {
    const char* text;
    TreeReference::Shape shape;
    std::uint32_t firstSheet, lastSheet;
    CellRange at;  // read from C5 of sheet 0
  } cases[] = {
      {"B1", TreeReference::Shape::Cells, 0, 0, {0, 0, 1, 1, 2, 2}},
      {"$B$1", TreeReference::Shape::Cells, 0, 0, {0, 0, 1, 1, 2, 2}},
      {"b1:$c$3", TreeReference::Shape::Cells, 0, 0, {0, 0, 1, 3, 2, 3}},
      {"'My sheet'!A1", TreeReference::Shape::Cells, 1, 1, {1, 1, 1, 1, 1, 1}},
      {"'Σ1'!A1", TreeReference::Shape::Cells, 3, 3, {3, 3, 1, 1, 1, 1}},
      {"Ω1!A1", TreeReference::Shape::Cells, 2, 2, {2, 2, 1, 1, 1, 1}},
      {"'it''s'!A1", TreeReference::Shape::Cells, 4, 4, {4, 4, 1, 1, 1, 1}},
      {"S:Ω1!A1", TreeReference::Shape::Cells, 0, 2, {0, 2, 1, 1, 1, 1}},
      {"'S:My sheet'!A1:A2", TreeReference::Shape::Cells, 0, 1, {0, 1, 1, 2, 1, 1}},
      {"A:B", TreeReference::Shape::WholeColumns, 0, 0, {0, 0, 1, calc_contract::kSheetRows, 1, 2}},
      {"$3:4", TreeReference::Shape::WholeRows, 0, 0, {0, 0, 3, 4, 1, calc_contract::kSheetColumns}},
  };
  for (const auto& c : cases) {
    const FormulaNode n = ParseFormula(c.text, ParseContext{sheets, 0, 5, 3, {}});
    ASSERT_EQ(n.kind, FormulaNode::Kind::Reference) << c.text;
    EXPECT_EQ(n.reference.shape, c.shape) << c.text;
    EXPECT_EQ(n.reference.firstSheet, c.firstSheet) << c.text;
    EXPECT_EQ(n.reference.lastSheet, c.lastSheet) << c.text;
    CellRange r;
    ASSERT_TRUE(ResolveReference(n.reference, 5, 3, calc_contract::kSheetRows, calc_contract::kSheetColumns, r)) << c.text;
    EXPECT_EQ(r, c.at) << c.text;
  }
  // A sheet the workbook lacks: a reference to no cell.
  EXPECT_EQ(ParseFormula("Nowhere!A1", ParseContext{sheets, 0, 1, 1, {}}).kind, FormulaNode::Kind::Error);
  // A function's name that looks like a cell is still the function.
  EXPECT_EQ(ParseFormula("LOG10(100)", ParseContext{sheets, 0, 1, 1, {}}).kind, FormulaNode::Kind::Call);
}

}  // namespace
}  // namespace qel::calc

namespace qel::calc {
namespace {

// The functions that look at errors see only the workbook's own: a number
// with an exponent, a double sign or a refusal is none of them.
TEST(FormulaReading, FunctionsThatLookAtErrorsSeeOnlyTheWorkbooksOwn) {
  ExpectReads(
      {
          {"IFERROR(B2*1E-6,0)", "0.000005"},
          {"ISERROR(1E-6)", "FALSE"},
          {"IFERROR(--B2,-1)", "5"},
          {"IFERROR(B2/0,-1)", "-1"},
          {"IFERROR(\"x\"*2,-1)", "-1"},
          {"ISERR(B9)", "FALSE"},
          {"IFERROR(FOO(1),0)", "not calculated"},
          {"ISERROR(INDIRECT(\"B1\"))", "not calculated"},
      },
      kCells);
}

// Truth values in summed and counted ranges: counted in an .ods, as the
// spreadsheet that writes it counts them; passed over in an .xlsx.
TEST(FormulaReading, TruthValuesInRangesAreCountedAsTheWorkbooksSpreadsheetCountsThem) {
  for (const bool ods : {false, true}) {
    calc_contract::CalcRequest q;
    q.resultTextBudget = 1 << 20;
    q.columns = 4;
    q.sheetNames = {"S"};
    q.kind = ods ? calc_contract::CalcWorkbookKind::Ods : calc_contract::CalcWorkbookKind::Xlsx;
    const char* formulas[] = {"SUM(B1:B3)", "COUNT(B1:B3)", "AVERAGE(B1:B3)", "SUM(B3,1)"};
    for (int k = 0; k < 4; ++k) q.pending.push_back({0, k + 1, 1, formulas[k]});
    const calc_contract::CalcResponse a = Calculate(
        q, {NumberAt(1, 2, 2), {0, 2, 2, CalcValueKind::Boolean, 1, ""}, {0, 3, 2, CalcValueKind::Boolean, 1, ""}});
    const std::vector<std::string> expected =
        ods ? std::vector<std::string>{"4", "3", "1.333333", "2"} : std::vector<std::string>{"2", "1", "2", "1"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Read(a.results[k]), expected[k]) << formulas[k] << (ods ? " .ods" : " .xlsx");
  }
}

}  // namespace
}  // namespace qel::calc

namespace qel::calc {
namespace {

// A 3-D range over sheets, as an .xlsx or an .ods (converted on reading)
// writes it: every sheet between its ends summed, none dropped; where one
// value is wanted it is refused with its reason.
TEST(FormulaReading, ThreeDimensionalRangesReachEverySheetBetweenTheirEnds) {
  calc_contract::CalcRequest q;
  q.resultTextBudget = 1 << 20;
  q.columns = 4;
  q.sheetNames = {"Jan", "Feb", "Mar", "Sum"};
  // Written last sheet first, the same sheets.
  const char* formulas[] = {"SUM(Jan:Mar!A1)", "SUM('Jan:Mar'!A1:A2)", "COUNT(Feb:Mar!A1)", "MAX(Jan:Feb!A1)",
                            "Jan:Mar!A1+1",    "SUM(Mar:Jan!A1)",      "SUM('Mar:Feb'!A1:A2)"};
  for (int k = 0; k < 7; ++k) q.pending.push_back({3, k + 1, 1, formulas[k]});
  std::vector<CalcValueCell> cells;
  for (std::uint32_t s = 0; s < 3; ++s) cells.push_back({s, 1, 1, CalcValueKind::Number, double(s + 1), ""});
  cells.push_back({1, 2, 1, CalcValueKind::Number, 10, ""});
  const calc_contract::CalcResponse a = Calculate(q, cells);
  const std::vector<std::string> expected = {"6", "16", "2", "2", "not calculated", "6", "15"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Read(a.results[k]), expected[k]) << formulas[k];
}

}  // namespace
}  // namespace qel::calc
