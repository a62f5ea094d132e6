// A whole column reaches only the cells it holds: many formulas over the
// same column of saved errors or numbers are all calculated, and a column
// holding a few cells costs the bound on the cells reached no more than
// those few.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc/result_reading.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;

// Column B of sheet S holding `rows` cells from B1 down, each `cell`.
std::vector<CalcValueCell> ColumnB(std::int32_t rows, const CalcValueCell& cell) {
  std::vector<CalcValueCell> cells;
  cells.reserve(static_cast<std::size_t>(rows));
  for (std::int32_t r = 1; r <= rows; ++r) {
    CalcValueCell c = cell;
    c.row = r;
    c.column = 2;
    cells.push_back(c);
  }
  return cells;
}

// The formulas calculated down column A, what each reads (with why, for
// one not calculated).
std::vector<std::string> ReadsOf(const std::vector<std::string>& formulas, const std::vector<CalcValueCell>& cells,
                                 std::vector<std::string>& why) {
  calc_contract::CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S"};
  for (std::size_t k = 0; k < formulas.size(); ++k)
    q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 1, formulas[k]});
  const calc_contract::CalcResponse a = Calculate(q, cells);
  std::vector<std::string> reads;
  why.clear();
  for (const calc_contract::CalcResult& r : a.results) {
    reads.push_back(Read(r));
    why.push_back(r.reason < a.reasons.size() ? a.reasons[r.reason] : "");
  }
  return reads;
}

// 400,000 cells: ten formulas over them reach four million, beyond the
// bound on the cells reached were each column counted once per formula.
constexpr std::int32_t kHeld = 400'000;
static_assert(std::uint64_t{10} * kHeld > calc_contract::kMaxReachedCells);

// Disabled while the calculation counts a whole column's cells again for
// each formula over it: the sixth formula on is left out for the reach.
TEST(WholeColumnReach, TenFormulasOverTheSameColumnAreAllCalculated) {
  const std::string held = std::to_string(kHeld);
  struct Case {
    const char* name;
    CalcValueCell cell;
    std::vector<std::string> formulas, reads;
  };
  const Case cases[] = {
      {"saved errors",
       {0, 1, 2, CalcValueKind::Error, 0, "#N/A"},
       {"COUNTA(B:B)", "ISNA(MATCH(1,B:B,0))", "COUNTBLANK(B:B)", "COUNT(B:B)", "ISNA(VLOOKUP(1,B:B,1,FALSE))",
        "IFNA(SUM(B:B),-1)", "IFERROR(INDEX(B:B,1),7)", "ISNA(INDEX(B:B," + held + "))", "IFERROR(MAX(B:B),0)",
        "COUNTA(B:B)+1"},
       {held, "TRUE", std::to_string(calc_contract::kSheetRows - kHeld), "0", "TRUE", "-1", "7", "TRUE", "0", std::to_string(kHeld + 1)}},
      {"numbers",
       {0, 1, 2, CalcValueKind::Number, 2, ""},
       {"SUM(B:B)", "COUNT(B:B)", "COUNTA(B:B)", "AVERAGE(B:B)", "MAX(B:B)", "MIN(B:B)", "SUMPRODUCT(B:B)",
        "COUNTIF(B:B,2)", "SUMIF(B:B,\">1\")", "SUBTOTAL(9,B:B)"},
       {std::to_string(2 * kHeld), held, held, "2", "2", "2", std::to_string(2 * kHeld), held,
        std::to_string(2 * kHeld), std::to_string(2 * kHeld)}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> why;
    const std::vector<std::string> reads = ReadsOf(c.formulas, ColumnB(kHeld, c.cell), why);
    ASSERT_EQ(reads.size(), c.formulas.size()) << c.name;
    for (std::size_t k = 0; k < reads.size(); ++k) EXPECT_EQ(reads[k], c.reads[k]) << c.name << ": " << c.formulas[k] << " " << why[k];
  }
}

TEST(WholeColumnReach, AWholeColumnReachesOnlyWhatItHolds) {
  // A range of the bound on the cells reached less two, beside whole
  // columns holding two cells (at the top and at the foot of the sheet).
  const std::string bound = "SUM(C1:D" + std::to_string(calc_contract::kMaxReachedCells / 2 - 1) + ")";
  const std::vector<CalcValueCell> cells = {{0, 1, 2, CalcValueKind::Number, 3, ""},
                                            {0, calc_contract::kSheetRows, 2, CalcValueKind::Number, 4, ""},
                                            {0, 1, 3, CalcValueKind::Number, 1, ""}};
  struct Case {
    const char* name;
    std::vector<std::string> formulas, reads;
  };
  const Case cases[] = {
      {"a column of two cells", {"SUM(B:B)", "COUNTA(B:B)", "INDEX(B:B," + std::to_string(calc_contract::kSheetRows) + ")"},
       {"7", "2", "4"}},
      {"an empty column", {"SUM(E:E)", "COUNTA(E:E)", "COUNTBLANK(E:E)"}, {"0", "0", std::to_string(calc_contract::kSheetRows)}},
      {"beside a range at the bound", {bound, "SUM(B:B)"}, {"1", "7"}},
      // Written as cells from the sheet's first row to its last, or first
      // column to its last, as some writers of .ods save "B:B" and "1:1".
      {"a column written as its cells", {bound, "SUM(B$1:B$1048576)"}, {"1", "7"}},
      {"a row written as its cells", {bound, "SUM($A1048576:$XFD1048576)"}, {"1", "4"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> why;
    const std::vector<std::string> reads = ReadsOf(c.formulas, cells, why);
    ASSERT_EQ(reads.size(), c.formulas.size()) << c.name;
    for (std::size_t k = 0; k < reads.size(); ++k) EXPECT_EQ(reads[k], c.reads[k]) << c.name << ": " << c.formulas[k] << " " << why[k];
  }
}

}  // namespace
}  // namespace qel::calc
