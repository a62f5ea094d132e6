// Formulas read as a spreadsheet reads them where a reader or evaluator of
// its own goes easily astray: a condition that is neither 0 nor 1, a
// leading "+", a "%", parentheses up to the bound on nesting, and a range
// holding a saved error counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/column_calculation.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

using calc_contract::CalcResultKind;

CalcValueCell ErrorAt(std::int32_t row, std::int32_t column, std::string error) {
  return {0, row, column, CalcValueKind::Error, 0, std::move(error)};
}

// B1 = 8, B2 = 0.5, B3 = -1.
std::vector<CalcValueCell> Numbers() { return {NumberAt(1, 2, 8), NumberAt(2, 2, 0.5), NumberAt(3, 2, -1)}; }

TEST(SpreadsheetReadings, AConditionIsTrueWhenItIsNotZero) {
  ExpectReads({{"IF(-1,10,20)", "10"},
               {"IF(0.5,10,20)", "10"},
               {"IF(-0.5,10,20)", "10"},
               {"IF(1E-300,10,20)", "10"},
               {"IF(0,10,20)", "20"},
               {"IF(B2,10,20)", "10"},  // from cells
               {"IF(B3,10,20)", "10"},
               {"IF(B9,10,20)", "20"},  // empty
               {"IF(B2-0.5,10,20)", "20"}},
              Numbers());
}

TEST(SpreadsheetReadings, ALeadingPlusChangesNothing) {
  ExpectReads({{"+8/2/2", "2"},
               {"+B1", "8"},
               {"+-B1", "-8"},
               {"-+B1", "-8"},
               {"++8/2/2", "2"},
               {"2*+B1", "16"},
               {"+(1+2)*3", "9"}},
              Numbers());
}

TEST(SpreadsheetReadings, APercentDividesByAHundred) {
  ExpectReads({{"50%*B1", "4"},
               {"B1*50%", "4"},
               {"200%", "2"},
               {"B1%", "0.08"},
               {"-50%", "-0.5"},
               {"(1+1)%", "0.02"},
               {"2^200%", "4"},  // the percent binds before the power
               {"B1%%", "0.0008"}},
              Numbers());
}

std::string Nested(std::size_t levels, const std::string& inner) {
  return std::string(levels, '(') + inner + std::string(levels, ')');
}

// Parentheses beyond the bound on nesting: refused with why, the others
// calculated.
TEST(SpreadsheetReadings, ParenthesesNestedBeyondTheBoundAreRefused) {
  const std::vector<Expected> formulas = {{Nested(calc_contract::kMaxFormulaNesting + 1, "1+B1"), "not calculated"},
                                          {Nested(calc_contract::kMaxFormulaNesting + 1, "1"), "not calculated"},
                                          {Nested(calc_contract::kMaxFormulaNesting + 20, "1"), "not calculated"},
                                          {Nested(10, "1+B1"), "9"}};
  std::vector<std::string> warnings;
  const std::vector<std::string> read = CalculateDownColumnA(formulas, Numbers(), &warnings);
  ASSERT_EQ(read.size(), formulas.size());
  for (std::size_t k = 0; k < formulas.size(); ++k) EXPECT_EQ(read[k], formulas[k].reads) << "A" << k + 1;
  EXPECT_EQ(warnings, std::vector<std::string>{"its 3 formulas saved without a result nested more than 100 levels "
                                               "deep (the first cell A1 of sheet S) are not calculated and read "
                                               "#VALUE!"});
}

// As many levels as the bound: calculated. Disabled while the reader
// counts the formula itself and each operator's right side as levels of
// their own, which refuses 100 parentheses around a number.
TEST(SpreadsheetReadings, ParenthesesNestedUpToTheBoundAreCalculated) {
  std::vector<std::string> warnings;
  const std::vector<std::string> read =
      CalculateDownColumnA({{Nested(calc_contract::kMaxFormulaNesting, "1"), "1"},
                            {Nested(calc_contract::kMaxFormulaNesting, "1+B1"), "9"},
                            {Nested(calc_contract::kMaxFormulaNesting - 1, "LEN(\"ab\")"), "2"}},
                           Numbers(), &warnings);
  EXPECT_EQ(read, (std::vector<std::string>{"1", "9", "2"}));
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

// B1 = 1, B2 = #N/A saved, B3 = "x", B4 = TRUE, B5 empty, B6 = #DIV/0!.
TEST(SpreadsheetReadings, ARangeHoldingASavedErrorIsCountedByCountaAndSkippedByCount) {
  const std::vector<CalcValueCell> cells = {NumberAt(1, 2, 1), ErrorAt(2, 2, "#N/A"), TextAt(3, 2, "x"),
                                            {0, 4, 2, CalcValueKind::Boolean, 1, ""}, ErrorAt(6, 2, "#DIV/0!")};
  ExpectReads({{"COUNTA(B1:B6)", "5"},
               {"COUNT(B1:B6)", "1"},
               {"COUNTA(B1:B2)", "2"},
               {"COUNT(B1:B2)", "1"},
               {"COUNTA(B2)", "1"},
               {"COUNT(B2:B2)", "0"},
               {"COUNTBLANK(B1:B6)", "1"},
               {"SUM(B1:B2)", "#N/A"}},  // a sum meets it
              cells);
}

// A shared formula's follower is written as its master is, its relative
// references moved. Disabled while the helper writes parentheses around
// every operation but the outermost.
TEST(SpreadsheetReadings, AFollowerIsWrittenAsItsMaster) {
  calc_contract::CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S"};
  q.sharedTextBudget = 1000;
  q.masters = {{0, 1, 1, "B1+B1*2+$B$1"}};
  q.followers = {{0, 2, 1}};
  const calc_contract::CalcResponse a = Calculate(q, {});
  EXPECT_EQ(a.followerFormulas, std::vector<std::string>{"B2+B2*2+$B$1"});
}

}  // namespace
}  // namespace qel::calc
