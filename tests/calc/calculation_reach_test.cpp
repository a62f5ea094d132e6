// The cells the helper asks the program for: the rectangles that the
// references of the formulas within their bounds reach (the same ones as
// the bound on the cells reached counts), each once, those of a column
// met one by one as one; every cell when they are too many to list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

using calc_contract::CellRange;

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
    std::vector<calc_contract::CellRange> reach;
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
