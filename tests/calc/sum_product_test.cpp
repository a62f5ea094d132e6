// SUMPRODUCT over ranges holding truth values, texts and empty cells: a
// truth value is the number 1 or 0 where the workbook's spreadsheet counts
// it (an .ods), nothing in an .xlsx; texts and empty cells are 0.
#include <gtest/gtest.h>

#include "calc/function_table.h"  // FunctionImpl, which the fake arguments use
#include "calc/functions.h"
#include "fake_call_arguments.h"

namespace qel::calc {
namespace {

using testing::B;
using testing::Call;
using testing::FakeCells;
using testing::N;
using testing::Ref;
using testing::T;

TEST(SumProduct, CountsTruthValuesOnlyInAnOds) {
  // A1:A4 TRUE, 2, "3", 4 (A5 empty); B1:B5 10, 20, 30, 40, 50.
  FakeCells cells{{{0, 1, 1}, B(true)}, {{0, 1, 2}, N(2)}, {{0, 1, 3}, T("3")}, {{0, 1, 4}, N(4)}};
  for (std::int32_t r = 1; r <= 5; ++r) cells[{0, 2, r}] = N(10.0 * r);
  const struct {
    const char* formula;
    std::vector<Value> args;
    double xlsx, ods;
  } cases[] = {
      {"SUMPRODUCT(A1:A5)", {Ref(1, 1, 5, 1)}, 6, 7},
      {"SUMPRODUCT(A1:A5,B1:B5)", {Ref(1, 1, 5, 1), Ref(1, 2, 5, 2)}, 200, 210},
      {"SUMPRODUCT(A1:A1,B5:B5)", {Ref(1, 1, 1, 1), Ref(5, 2, 5, 2)}, 0, 50},
      {"SUMPRODUCT(TRUE,B5:B5)", {B(true), Ref(5, 2, 5, 2)}, 0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(Call(functions::SumProduct, c.args, cells, false).number, c.xlsx) << "in an .xlsx";
    EXPECT_EQ(Call(functions::SumProduct, c.args, cells, true).number, c.ods) << "in an .ods";
  }
}

}  // namespace
}  // namespace qel::calc
