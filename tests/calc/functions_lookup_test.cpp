// The functions that look a value up, each case a formula whose value the
// spreadsheet gave on the cells below; a range not in the order asked
// refuses, naming its function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_fault.h"
#include "calc/function_table.h"  // FunctionImpl, which the fake arguments use
#include "calc/functions.h"
#include "fake_call_arguments.h"

namespace qel::calc {
namespace {

namespace fn = functions;
using testing::N;
using testing::T;
using testing::E;
using testing::Call;
using testing::FakeCallArguments;
using testing::FakeCells;
using testing::Ref;

const ErrorValue kNA = ErrorValue::NA;

// F1:F6 the keys 1 2 4 8 16 32 (ascending), G1:G6 texts, H1:H6 numbers;
// J1:J4 the keys 9 5 3 1 (descending).
constexpr std::int32_t kF = 6, kG = 7, kH = 8, kJ = 10;
const Value kKeys = Ref(1, kF, 6, kF), kTable = Ref(1, kF, 6, kH), kDown = Ref(1, kJ, 4, kJ);
FakeCells Sheet() {
  const double keys[] = {1, 2, 4, 8, 16, 32}, numbers[] = {10, 20, 30, 40, 50, 60}, down[] = {9, 5, 3, 1};
  const char* texts[] = {"a", "b", "c", "d", "e", "f"};
  FakeCells cells;
  for (std::int32_t k = 0; k < 6; ++k) {
    cells[{0, kF, k + 1}] = N(keys[k]);
    cells[{0, kG, k + 1}] = T(texts[k]);
    cells[{0, kH, k + 1}] = N(numbers[k]);
  }
  for (std::int32_t k = 0; k < 4; ++k) cells[{0, kJ, k + 1}] = N(down[k]);
  return cells;
}

struct LookupCase {
  const char* formula;
  FunctionImpl f;
  std::vector<Value> args;
  Value want;
};

TEST(LookupFunctions, GiveTheSpreadsheetsValues) {
  const std::vector<LookupCase> cases{
      {"MATCH(4,F1:F6)", fn::Match, {N(4), kKeys}, N(3)},
      {"MATCH(5,F1:F6,1)", fn::Match, {N(5), kKeys, N(1)}, N(3)},
      {"MATCH(0,F1:F6,1)", fn::Match, {N(0), kKeys, N(1)}, E(kNA)},
      {"MATCH(16,F1:F6,0)", fn::Match, {N(16), kKeys, N(0)}, N(5)},
      {"MATCH(4,J1:J4,-1)", fn::Match, {N(4), kDown, N(-1)}, N(2)},
      {"MATCH(1,J1:J4,-1)", fn::Match, {N(1), kDown, N(-1)}, N(4)},
      {"MATCH(10,J1:J4,-1)", fn::Match, {N(10), kDown, N(-1)}, E(kNA)},
      {"VLOOKUP(5,F1:H6,3)", fn::VLookup, {N(5), kTable, N(3)}, N(30)},
      {"VLOOKUP(5,F1:H6,2,FALSE)", fn::VLookup, {N(5), kTable, N(2), Value::Bool(false)}, E(kNA)},
      {"VLOOKUP(#N/A,F1:H6,2)", fn::VLookup, {E(kNA), kTable, N(2)}, E(kNA)},
  };
  const FakeCells cells = Sheet();
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.formula);
    const Value got = Call(c.f, c.args, cells);
    ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(c.want.kind));
    if (c.want.kind == Value::Kind::Error)
      EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(c.want.error));
    else
      EXPECT_EQ(got.number, c.want.number);
  }
}

// A sorted lookup in cells out of that order: the spreadsheet's halving
// search gives an answer that depends on where the halves fall.
TEST(LookupFunctions, RefuseARangeNotInTheOrderAsked) {
  struct Refused {
    const char* formula;
    FunctionImpl f;
    std::vector<Value> args;
    const char* detail;
  };
  const std::vector<Refused> cases{
      {"MATCH(1,F1:F6,-1)", fn::Match, {N(1), kKeys, N(-1)}, "MATCH in a range not sorted in descending order"},
      {"MATCH(3,J1:J4)", fn::Match, {N(3), kDown}, "MATCH in a range not sorted in ascending order"},
      {"VLOOKUP(3,J1:J4,1)", fn::VLookup, {N(3), kDown, N(1)}, "VLOOKUP in a range not sorted in ascending order"},
  };
  const FakeCells cells = Sheet();
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.formula);
    try {
      Call(c.f, c.args, cells);
      ADD_FAILURE() << "not refused";
    } catch (const FormulaRefused& e) {
      EXPECT_EQ(e.fault, FormulaFault::Unevaluated);
      EXPECT_EQ(e.detail, c.detail);
    }
  }
}

}  // namespace
}  // namespace qel::calc
