// The functions that look a value up, each case a formula whose value the
// spreadsheet gave on the cells below; a range not in the order asked
// refuses, naming its function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_fault.h"
#include "calc/function_table.h"  // FunctionImpl, which the fake arguments use
#include "calc/functions.h"
#include "calc/range_index.h"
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
using testing::B;
using testing::Ref;

const ErrorValue kNA = ErrorValue::NA;

// F1:F6 the keys 1 2 4 8 16 32 (ascending), G1:G6 texts, H1:H6 numbers;
// J1:J4 the keys 9 5 3 1 (descending).
constexpr std::int32_t kF = 6, kG = 7, kH = 8, kJ = 10;
const Value kKeys = Ref(1, kF, 6, kF), kTable = Ref(1, kF, 6, kH), kDown = Ref(1, kJ, 4, kJ),
            kTexts = Ref(1, kG, 6, kG);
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
      // An index past the table's columns reads nothing beside it.
      {"VLOOKUP(1,F1:G6,3,FALSE)", fn::VLookup, {N(1), Ref(1, kF, 6, kG), N(3), B(false)}, E(ErrorValue::Value)},
      {"VLOOKUP(1,F1:G6,0,FALSE)", fn::VLookup, {N(1), Ref(1, kF, 6, kG), N(0), B(false)}, E(ErrorValue::Value)},
      // Exact lookups of texts: letter case aside, wildcards read.
      {"MATCH(\"C\",G1:G6,0)", fn::Match, {T("C"), kTexts, N(0)}, N(3)},
      {"MATCH(\"C*\",G1:G6,0)", fn::Match, {T("C*"), kTexts, N(0)}, N(3)},
      {"MATCH(\"?\",G1:G6,0)", fn::Match, {T("?"), kTexts, N(0)}, N(1)},
      {"MATCH(\"~?\",G1:G6,0)", fn::Match, {T("~?"), kTexts, N(0)}, E(kNA)},
      {"VLOOKUP(\"E*\",G1:H6,2,FALSE)", fn::VLookup, {T("E*"), Ref(1, kG, 6, kH), N(2), B(false)}, N(50)},
      {"VLOOKUP(\"b\",G1:H6,2,FALSE)", fn::VLookup, {T("b"), Ref(1, kG, 6, kH), N(2), B(false)}, N(20)},
      {"VLOOKUP(32,F1:H6,2,FALSE)", fn::VLookup, {N(32), kTable, N(2), B(false)}, T("f")},
  };
  const FakeCells cells = Sheet();
  // Each case walked, then through one index kept from case to case.
  RangeIndexes indexes;
  for (RangeIndexes* shared : {static_cast<RangeIndexes*>(nullptr), &indexes}) {
    for (const LookupCase& c : cases) {
      SCOPED_TRACE(std::string(c.formula) + (shared ? " through the index" : " walked"));
      FakeCallArguments args(c.args, cells);
      args.shareIndexes(shared);
      const Value got = Call(c.f, args);
      ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(c.want.kind));
      if (c.want.kind == Value::Kind::Error)
        EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(c.want.error));
      else if (c.want.kind == Value::Kind::Text)
        EXPECT_EQ(got.text, c.want.text);
      else
        EXPECT_EQ(got.number, c.want.number);
    }
  }
}

// The exact lookups through the index find what the plain walk finds, in
// any order of calls and over lines of any length from one start: the
// first of duplicates, numbers equal within their last bits, texts equal
// letter case aside, truth values, never an error or an empty cell.
TEST(LookupFunctions, TheIndexFindsAsThePlainWalk) {
  const Value line[] = {T("b"),  N(0.3), Value{}, E(kNA), T("B"),  B(true), N(0.1 + 0.2), N(7),
                        T("é"),  N(7),   B(false), N(-0.0), T(""), T("x"), N(4503599627370497.0)};
  const std::int32_t n = 15;
  FakeCells cells;
  for (std::int32_t k = 0; k < n; ++k)
    if (line[k].kind != Value::Kind::Empty) {
      cells[{0, 1, k + 1}] = line[k];  // down A1:A15
      cells[{1, k + 1, 1}] = line[k];  // along row 1 of the second sheet
      cells[{0, 2, k + 1}] = N(100 + k);
      cells[{1, k + 1, 2}] = N(100 + k);
    }
  const std::vector<Value> looked{N(7),    T("B"),   N(0.3),  B(false), T("É"), N(0),
                                  T(""),   N(4503599627370496.0), N(4503599627370497.0), T("x"),
                                  B(true), N(0.1 + 0.2), T("zz"), N(-7)};
  // Lines growing and shrinking, so that the index is asked both before
  // and beyond what it has read; with room for every value and for few.
  for (const std::uint64_t room : {kMaxIndexEntries, std::uint64_t{5}}) {
    RangeIndexes indexes(room);
    for (const std::int32_t rows : {3, 15, 8, 1, 30, 12}) {
      for (std::size_t i = 0; i < looked.size(); ++i) {
        const Value& v = looked[(i * 5 + static_cast<std::size_t>(rows)) % looked.size()];
        SCOPED_TRACE(std::to_string(rows) + " cells, " +
                     (v.kind == Value::Kind::Text ? v.text : std::to_string(v.number)));
        const std::vector<std::pair<FunctionImpl, std::vector<Value>>> calls{
            {fn::Match, {v, Ref(1, 1, rows, 1), N(0)}},
            {fn::VLookup, {v, Ref(1, 1, rows, 2), N(2), B(false)}},
            {fn::Match, {v, Ref(1, 1, 1, rows, 1), N(0)}},
            {fn::HLookup, {v, Ref(1, 1, 2, rows, 1), N(2), B(false)}},
        };
        for (const auto& [f, args] : calls) {
          FakeCallArguments plain(args, cells), indexed(args, cells);
          indexed.shareIndexes(&indexes);
          const Value want = Call(f, plain), got = Call(f, indexed);
          ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind));
          EXPECT_EQ(got.number, want.number);
          EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(want.error));
        }
      }
    }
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
