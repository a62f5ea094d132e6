// The cells the helper asks the program for: the rectangles that the
// references of the formulas within their bounds reach (the same ones as
// the bound on the cells reached counts), each once, those of a column
// met one by one as one; every cell when they are too many to list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc/result_reading.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

using calc_contract::CalcRectangle;

calc_contract::CalcRequest RequestOf(const std::vector<std::string>& formulas) {
  calc_contract::CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  // Down column Z of sheet S, away from what they refer to.
  for (std::size_t k = 0; k < formulas.size(); ++k)
    q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 26, formulas[k]});
  return q;
}

TEST(CalculationReach, HoldsTheRectanglesTheAdmittedFormulasReach) {
  struct Case {
    const char* name;
    std::vector<std::string> formulas;
    std::vector<calc_contract::CalcRectangle> reach;
  };
  const Case cases[] = {
      {"cells", {"A1+B2"}, {{0, 0, 1, 1, 1, 1}, {0, 0, 2, 2, 2, 2}}},
      {"a column's cells one by one", {"SUM(A1:A3)+A4", "A2"}, {{0, 0, 1, 4, 1, 1}}},
      {"a whole column", {"SUM(C:C)"}, {{0, 0, 1, calc_contract::kSheetRows, 3, 3}}},
      // Of the same first column but not the same last: two rectangles.
      {"a row and its first column's next cell", {"SUM(A1:C1)+A2"}, {{0, 0, 2, 2, 1, 1}, {0, 0, 1, 1, 1, 3}}},
      {"beyond the workbook's columns", {"AMK1+B1"}, {{0, 0, 1, 1, 2, 2}}},
      {"a whole row, to the model's last column", {"SUM(2:2)"}, {{0, 0, 2, 2, 1, 1024}}},
      {"a relative reference from its cell", {"1", "B1"}, {{0, 0, 1, 1, 2, 2}}},
      {"another sheet", {"T!B3*2"}, {{1, 1, 3, 3, 2, 2}}},
      {"no reference", {"1+1", ""}, {}},
      // Beyond the bound on the cells reached: not calculated, nothing asked.
      {"beyond the reach", {"SUM(A1:AMJ3000)", "D4"}, {{0, 0, 4, 4, 4, 4}}},
      {"a refused function", {"WAIT()+E5"}, {}},
  };
  for (const Case& c : cases) {
    const calc_contract::CalcRequest q = RequestOf(c.formulas);
    Calculation calculation(q);
    const calc_contract::CalcReach reach = calculation.reach();
    EXPECT_FALSE(reach.everyCell) << c.name;
    EXPECT_EQ(reach.rectangles, c.reach) << c.name;
  }
}

// Sent only the cells within the rectangles it asks for, the calculation
// reads what it reads given every cell: the cells a range made by the
// range operator spans, and the cells SUMIF and AVERAGEIF read from their
// third argument at their first's shape, are among those asked.
TEST(CalculationReach, AsksForEveryCellItReads) {
  const std::vector<std::string> formulas = {
      "SUMIF(B1:B8,\">1\",D5)",
      "SUMIF(D1:D8,\">6\",B1)",
      "SUMIF(B1:B12,\">1\",E1)",
      "AVERAGEIF(C1:C8,\">2\",E3:E4)",
      "AVERAGEIF(B1:C4,\">2\",CHOOSE(2,B1,E2))",
      "SUMIF(B1:B5,\">0\",INDEX(E1:F2,2,2))",
      "SUM(INDEX(C1:D5,1,1):INDEX(C1:D5,5,2))",
      "SUM(B1:INDEX(C1:F9,5,4))",
      "SUM(INDEX(B1:B12,2):F3)",
      "SUM(INDEX(B1:B3,2):INDEX(F7:F9,3))",
      "COUNTA(INDEX(B1:F9,0,4))",
  };
  std::vector<calc_contract::CalcValueCell> every;
  for (std::int32_t row = 1; row <= 12; ++row)
    for (std::int32_t column = 2; column <= 6; ++column)
      every.push_back({0, row, column, calc_contract::CalcValueKind::Number, double(row * 10 + column), ""});
  // Each alone, so that no other formula's reach holds what it reads.
  for (const std::string& formula : formulas) {
    SCOPED_TRACE(formula);
    const calc_contract::CalcRequest q = RequestOf({formula});
    Calculation calculation(q);
    const calc_contract::CalcReach reach = calculation.reach();
    ASSERT_FALSE(reach.everyCell);
    std::vector<calc_contract::CalcValueCell> asked;
    for (const calc_contract::CalcValueCell& c : every)
      for (const CalcRectangle& r : reach.rectangles)
        if (c.sheet >= r.firstSheet && c.sheet <= r.lastSheet && c.row >= r.firstRow && c.row <= r.lastRow &&
            c.column >= r.firstColumn && c.column <= r.lastColumn) {
          asked.push_back(c);
          break;
        }
    calculation.take(asked);
    const std::string got = Read(calculation.finish().results.at(0));
    const std::string want = Read(Calculate(q, every).results.at(0));
    EXPECT_NE(want, "not calculated");
    EXPECT_EQ(got, want);
  }
}

// 67 formulas of 1,000 references each to every other row of column A:
// more rectangles than are listed, so every cell is asked for.
TEST(CalculationReach, AsksForEveryCellBeyondTheRectanglesItLists) {
  std::vector<std::string> formulas;
  std::int32_t row = 2;
  for (int f = 0; f < 67; ++f) {
    std::string text = "0";
    for (int k = 0; k < 1000; ++k, row += 2) text += "+A" + std::to_string(row);
    formulas.push_back(text);
  }
  const calc_contract::CalcRequest q = RequestOf(formulas);
  Calculation calculation(q);
  const calc_contract::CalcReach reach = calculation.reach();
  EXPECT_TRUE(reach.everyCell);
  EXPECT_TRUE(reach.rectangles.empty());
}

}  // namespace
}  // namespace qel::calc
