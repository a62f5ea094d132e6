// The functions of truth values and of what a value is, each case a
// formula whose value the spreadsheet that writes .ods gave; the cells
// are those of the sheet the cases were checked on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/case_sheet.h"
#include "calc/formula_fault.h"
#include "calc/function_table.h"  // FunctionImpl, which the fake arguments use
#include "calc/functions.h"
#include "fake_call_arguments.h"

namespace qel::calc {
namespace {

namespace fn = functions;
using testing::N;
using testing::T;
using testing::B;
using testing::E;
using testing::Call;
using testing::FakeCallArguments;
using testing::FakeCells;
using testing::Missing;
using testing::Ref;

const Value kEmpty{};
const ErrorValue kValue = ErrorValue::Value, kDiv0 = ErrorValue::Div0, kNA = ErrorValue::NA;

// Column Y (25), rows 1 to 9; Z1 stays empty.
constexpr std::int32_t kY = 25, kZ = 26;
Value Y(std::int32_t row) { return Ref(row, kY, row, kY); }
Value Ys(std::int32_t first, std::int32_t last) { return Ref(first, kY, last, kY); }
const Value kZ1 = Ref(1, kZ, 1, kZ);
FakeCells Sheet() {
  const std::vector<Value> column{T(""),      B(true),   T("abc"), N(2.5), T("3"),
                                  E(kDiv0),   E(kNA),    T("TRUE"), N(-2)};
  FakeCells cells;
  for (std::size_t k = 0; k < column.size(); ++k) cells[{0, kY, static_cast<std::int32_t>(k + 1)}] = column[k];
  return cells;
}

struct LogicCase {
  const char* formula;
  FunctionImpl f;
  std::vector<Value> args;
  Value want;
};

void ExpectSame(const Value& got, const Value& want) {
  ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind));
  switch (want.kind) {
    case Value::Kind::Error:
      EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(want.error));
      break;
    case Value::Kind::Text:
      EXPECT_EQ(got.text, want.text);
      break;
    case Value::Kind::Range:
      EXPECT_EQ(got.range, want.range);
      break;
    default:
      EXPECT_EQ(got.number, want.number);
  }
}

void RunTable(const std::vector<LogicCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    ExpectSame(Call(c.f, c.args, Sheet()), c.want);
  }
}

TEST(FunctionsLogic, IfEvaluatesOnlyTheBranchItTakes) {
  FakeCallArguments taken({B(true), N(10), E(kDiv0)});
  ExpectSame(Call(fn::If, taken), N(10));
  EXPECT_EQ(taken.evaluated(1), 1);
  EXPECT_EQ(taken.evaluated(2), 0);

  FakeCallArguments other({N(0), E(kNA), T("no")});
  ExpectSame(Call(fn::If, other), T("no"));
  EXPECT_EQ(other.evaluated(1), 0);
  EXPECT_EQ(other.evaluated(2), 1);
}

TEST(FunctionsLogic, IfReadsItsConditionAsATruthValue) {
  RunTable({
      {"IF(TRUE,1,2)", fn::If, {B(true), N(1), N(2)}, N(1)},
      {"IF(-1,10,20)", fn::If, {N(-1), N(10), N(20)}, N(10)},
      {"IF(0.5,10,20)", fn::If, {N(0.5), N(10), N(20)}, N(10)},
      {"IF(0,10,20)", fn::If, {N(0), N(10), N(20)}, N(20)},
      {"IF(\"TRUE\",1,2)", fn::If, {T("TRUE"), N(1), N(2)}, N(1)},
      {"IF(\"true\",1,2)", fn::If, {T("true"), N(1), N(2)}, N(1)},
      {"IF(\" TRUE \",1,2)", fn::If, {T(" TRUE "), N(1), N(2)}, N(1)},
      {"IF(\"FALSE\",1,2)", fn::If, {T("FALSE"), N(1), N(2)}, N(2)},
      {"IF(\"1\",1,2)", fn::If, {T("1"), N(1), N(2)}, N(1)},
      {"IF(\"0\",1,2)", fn::If, {T("0"), N(1), N(2)}, N(2)},
      {"IF(\"\",1,2)", fn::If, {T(""), N(1), N(2)}, E(kValue)},
      {"IF(\"abc\",1,2)", fn::If, {T("abc"), N(1), N(2)}, E(kValue)},
      {"IF(Y1,1,2) with \"\"", fn::If, {Y(1), N(1), N(2)}, E(kValue)},
      {"IF(Y2,\"yes\",\"no\") with TRUE", fn::If, {Y(2), T("yes"), T("no")}, T("yes")},
      {"IF(Y4,1,2) with 2.5", fn::If, {Y(4), N(1), N(2)}, N(1)},
      {"IF(Y5,1,2) with \"3\"", fn::If, {Y(5), N(1), N(2)}, N(1)},
      {"IF(Y8,1,2) with \"TRUE\"", fn::If, {Y(8), N(1), N(2)}, N(1)},
      {"IF(Z1,1,2) empty", fn::If, {kZ1, N(1), N(2)}, N(2)},
      {"IF(Y6,1,2) with #DIV/0!", fn::If, {Y(6), N(1), N(2)}, E(kDiv0)},
      {"IF(1,Y7,2) with #N/A", fn::If, {N(1), E(kNA), N(2)}, E(kNA)},
      {"IF(0,Y7,2) with #N/A", fn::If, {N(0), E(kNA), N(2)}, N(2)},
      // Branches left out or left empty.
      {"IF(TRUE)", fn::If, {B(true)}, B(true)},
      {"IF(FALSE)", fn::If, {B(false)}, B(false)},
      {"IF(FALSE,1)", fn::If, {B(false), N(1)}, B(false)},
      {"IF(TRUE,,1)", fn::If, {B(true), Missing(), N(1)}, N(0)},
      {"IF(FALSE,1,)", fn::If, {B(false), N(1), Missing()}, N(0)},
      // A reference taken stays a reference.
      {"IF(TRUE,Y4:Y5)", fn::If, {B(true), Ys(4, 5)}, Ys(4, 5)},
  });
  EXPECT_THROW(Call(fn::If, {Ys(3, 4), N(1), N(2)}, Sheet()), FormulaRefused);
}

// Its first argument's evaluation leaves the formula out.
class RefusingFirst : public FakeCallArguments {
 public:
  using FakeCallArguments::FakeCallArguments;
  Value value(std::size_t i) override {
    if (i == 0) throw FormulaRefused{FormulaFault::Unevaluated, "TEXT with the format \"[h]:mm\""};
    return FakeCallArguments::value(i);
  }
};

TEST(FunctionsLogic, IfErrorAndIfNaCatchTheirErrorsOnly) {
  RunTable({
      {"IFERROR(1/0,\"x\")", fn::IfError, {E(kDiv0), T("x")}, T("x")},
      {"IFERROR(NA(),1)", fn::IfError, {E(kNA), N(1)}, N(1)},
      {"IFERROR(5,\"x\")", fn::IfError, {N(5), T("x")}, N(5)},
      {"IFERROR(\"a\",1)", fn::IfError, {T("a"), N(1)}, T("a")},
      {"IFERROR(Y6,\"y\") with #DIV/0!", fn::IfError, {Y(6), T("y")}, T("y")},
      {"IFERROR(Z1,\"x\") empty", fn::IfError, {kZ1, T("x")}, kZ1},
      {"IFERROR(1/0,)", fn::IfError, {E(kDiv0), Missing()}, N(0)},
      {"IFNA(NA(),1)", fn::IfNa, {E(kNA), N(1)}, N(1)},
      {"IFNA(1/0,1)", fn::IfNa, {E(kDiv0), N(1)}, E(kDiv0)},
      {"IFNA(2,1)", fn::IfNa, {N(2), N(1)}, N(2)},
      {"IFNA(Y7,\"n\") with #N/A", fn::IfNa, {Y(7), T("n")}, T("n")},
  });

  FakeCallArguments noError({N(5), E(kDiv0)});
  ExpectSame(Call(fn::IfError, noError), N(5));
  EXPECT_EQ(noError.evaluated(0), 1);
  EXPECT_EQ(noError.evaluated(1), 0);

  RefusingFirst refused({N(0), N(1)});
  EXPECT_THROW(Call(fn::IfError, refused), FormulaRefused);
  RefusingFirst refusedNa({N(0), N(1)});
  EXPECT_THROW(Call(fn::IfNa, refusedNa), FormulaRefused);
}

TEST(FunctionsLogic, WhatAValueIs) {
  RunTable({
      {"ISBLANK(Z1)", fn::IsBlank, {kZ1}, B(true)},
      {"ISBLANK(Y1) with \"\"", fn::IsBlank, {Y(1)}, B(false)},
      {"ISBLANK(\"\")", fn::IsBlank, {T("")}, B(false)},
      {"ISBLANK(0)", fn::IsBlank, {N(0)}, B(false)},
      {"ISBLANK(Y6) with #DIV/0!", fn::IsBlank, {Y(6)}, B(false)},
      {"ISERR(Y7) with #N/A", fn::IsErr, {Y(7)}, B(false)},
      {"ISERR(Y6) with #DIV/0!", fn::IsErr, {Y(6)}, B(true)},
      {"ISERR(#VALUE!)", fn::IsErr, {E(kValue)}, B(true)},
      {"ISERR(1)", fn::IsErr, {N(1)}, B(false)},
      {"ISERR(\"a\")", fn::IsErr, {T("a")}, B(false)},
      {"ISERROR(Y7) with #N/A", fn::IsError, {Y(7)}, B(true)},
      {"ISERROR(Y6) with #DIV/0!", fn::IsError, {Y(6)}, B(true)},
      {"ISERROR(Z1)", fn::IsError, {kZ1}, B(false)},
      {"ISNA(Y7) with #N/A", fn::IsNa, {Y(7)}, B(true)},
      {"ISNA(NA())", fn::IsNa, {E(kNA)}, B(true)},
      {"ISNA(Y6) with #DIV/0!", fn::IsNa, {Y(6)}, B(false)},
      {"ISLOGICAL(TRUE)", fn::IsLogical, {B(true)}, B(true)},
      {"ISLOGICAL(Y2) with TRUE", fn::IsLogical, {Y(2)}, B(true)},
      {"ISLOGICAL(1)", fn::IsLogical, {N(1)}, B(false)},
      {"ISLOGICAL(\"TRUE\")", fn::IsLogical, {T("TRUE")}, B(false)},
      {"ISLOGICAL(Z1)", fn::IsLogical, {kZ1}, B(false)},
      {"ISNUMBER(1)", fn::IsNumber, {N(1)}, B(true)},
      {"ISNUMBER(Y4) with 2.5", fn::IsNumber, {Y(4)}, B(true)},
      {"ISNUMBER(\"1\")", fn::IsNumber, {T("1")}, B(false)},
      {"ISNUMBER(Y5) with \"3\"", fn::IsNumber, {Y(5)}, B(false)},
      {"ISNUMBER(Z1)", fn::IsNumber, {kZ1}, B(false)},
      {"ISNUMBER(Y6) with #DIV/0!", fn::IsNumber, {Y(6)}, B(false)},
      // A truth value is no number to the .xlsx spreadsheet (an .ods:
      // spreadsheet_rules_test.cpp).
      {"ISNUMBER(TRUE)", fn::IsNumber, {B(true)}, B(false)},
      {"ISNUMBER(Y2) with TRUE", fn::IsNumber, {Y(2)}, B(false)},
      {"ISTEXT(\"a\")", fn::IsText, {T("a")}, B(true)},
      {"ISTEXT(Y1) with \"\"", fn::IsText, {Y(1)}, B(true)},
      {"ISTEXT(Z1)", fn::IsText, {kZ1}, B(false)},
      {"ISTEXT(1)", fn::IsText, {N(1)}, B(false)},
      {"ISTEXT(Y7) with #N/A", fn::IsText, {Y(7)}, B(false)},
      {"NA()", fn::Na, {}, E(kNA)},
      {"TRUE()", fn::True, {}, B(true)},
      {"FALSE()", fn::False, {}, B(false)},
  });
  EXPECT_THROW(Call(fn::IsError, {Ys(6, 7)}, Sheet()), FormulaRefused);
}

TEST(FunctionsLogic, NotAndOr) {
  RunTable({
      {"NOT(TRUE)", fn::Not, {B(true)}, B(false)},
      {"NOT(0)", fn::Not, {N(0)}, B(true)},
      {"NOT(\"TRUE\")", fn::Not, {T("TRUE")}, B(false)},
      {"NOT(Y8) with \"TRUE\"", fn::Not, {Y(8)}, B(false)},
      {"NOT(Z1)", fn::Not, {kZ1}, B(true)},
      {"NOT(\"abc\")", fn::Not, {T("abc")}, E(kValue)},
      {"NOT(Y1) with \"\"", fn::Not, {Y(1)}, E(kValue)},
      {"NOT(#N/A)", fn::Not, {E(kNA)}, E(kNA)},
      {"AND(TRUE,TRUE)", fn::And, {B(true), B(true)}, B(true)},
      {"AND(TRUE,FALSE)", fn::And, {B(true), B(false)}, B(false)},
      {"AND(1,2)", fn::And, {N(1), N(2)}, B(true)},
      {"AND(0,1)", fn::And, {N(0), N(1)}, B(false)},
      {"AND(TRUE,)", fn::And, {B(true), Missing()}, B(false)},
      // In ranges texts and empty cells are skipped.
      {"AND(Y3,TRUE) with \"abc\"", fn::And, {Y(3), B(true)}, B(true)},
      {"AND(Y3:Y5)", fn::And, {Ys(3, 5)}, B(true)},
      {"AND(Y1:Y3)", fn::And, {Ys(1, 3)}, B(true)},
      {"AND(Z1,TRUE)", fn::And, {kZ1, B(true)}, B(true)},
      {"AND(Y8,FALSE) with \"TRUE\"", fn::And, {Y(8), B(false)}, B(false)},
      {"AND(Y9) with -2", fn::And, {Y(9)}, B(true)},
      // Nothing to read: #VALUE!.
      {"AND(Y3) with \"abc\"", fn::And, {Y(3)}, E(kValue)},
      {"AND(Y8) with \"TRUE\"", fn::And, {Y(8)}, E(kValue)},
      {"AND(Z1)", fn::And, {kZ1}, E(kValue)},
      {"AND(Z1:Z3)", fn::And, {Ref(1, kZ, 3, kZ)}, E(kValue)},
      // A text given directly, whatever it spells, is #VALUE! to the
      // spreadsheet that writes .ods.
      {"AND(\"abc\",TRUE)", fn::And, {T("abc"), B(true)}, E(kValue)},
      {"AND(\"TRUE\",1)", fn::And, {T("TRUE"), N(1)}, E(kValue)},
      {"AND(\"1\",TRUE)", fn::And, {T("1"), B(true)}, E(kValue)},
      {"AND(TRUE,\"\")", fn::And, {B(true), T("")}, E(kValue)},
      // Errors pass on, though the result is known before them.
      {"AND(Y6,TRUE)", fn::And, {Y(6), B(true)}, E(kDiv0)},
      {"AND(FALSE,Y6)", fn::And, {B(false), Y(6)}, E(kDiv0)},
      {"AND(Y4:Y7)", fn::And, {Ys(4, 7)}, E(kDiv0)},
      {"OR(FALSE,FALSE)", fn::Or, {B(false), B(false)}, B(false)},
      {"OR(FALSE,TRUE)", fn::Or, {B(false), B(true)}, B(true)},
      {"OR(0,2)", fn::Or, {N(0), N(2)}, B(true)},
      {"OR(FALSE,)", fn::Or, {B(false), Missing()}, B(false)},
      {"OR(,TRUE)", fn::Or, {Missing(), B(true)}, B(true)},
      {"OR(Y3:Y5)", fn::Or, {Ys(3, 5)}, B(true)},
      {"OR(Y1:Y3)", fn::Or, {Ys(1, 3)}, B(true)},
      {"OR(Y3) with \"abc\"", fn::Or, {Y(3)}, E(kValue)},
      {"OR(Z1:Z3)", fn::Or, {Ref(1, kZ, 3, kZ)}, E(kValue)},
      {"OR(\"abc\",TRUE)", fn::Or, {T("abc"), B(true)}, E(kValue)},
      {"OR(\"FALSE\")", fn::Or, {T("FALSE")}, E(kValue)},
      {"OR(TRUE,Y6)", fn::Or, {B(true), Y(6)}, E(kDiv0)},
      {"OR(Y4:Y7)", fn::Or, {Ys(4, 7)}, E(kDiv0)},
  });
}

TEST(FunctionsLogic, IfsSwitchAndChooseEvaluateOnlyWhatTheyNeed) {
  // IFS(FALSE,#DIV/0!,TRUE,1,#DIV/0!,2)
  FakeCallArguments ifs({B(false), E(kDiv0), B(true), N(1), E(kDiv0), N(2)});
  ExpectSame(Call(fn::Ifs, ifs), N(1));
  for (const auto& [i, times] :
       std::vector<std::pair<std::size_t, int>>{{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}})
    EXPECT_EQ(ifs.evaluated(i), times) << "IFS argument " << i;

  // SWITCH(2,1,#DIV/0!,2,"b",#N/A,"c","d")
  FakeCallArguments switched({N(2), N(1), E(kDiv0), N(2), T("b"), E(kNA), T("c"), T("d")});
  ExpectSame(Call(fn::Switch, switched), T("b"));
  for (const auto& [i, times] :
       std::vector<std::pair<std::size_t, int>>{{0, 1}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 0}})
    EXPECT_EQ(switched.evaluated(i), times) << "SWITCH argument " << i;

  // CHOOSE(2,#DIV/0!,"y",#N/A)
  FakeCallArguments chosen({N(2), E(kDiv0), T("y"), E(kNA)});
  ExpectSame(Call(fn::Choose, chosen), T("y"));
  EXPECT_EQ(chosen.evaluated(1), 0);
  EXPECT_EQ(chosen.evaluated(3), 0);

  // A condition or a compared value that is a range of several cells
  // leaves the formula out, as IF's condition does.
  EXPECT_THROW(Call(fn::Ifs, {Ys(3, 4), N(1)}, Sheet()), FormulaRefused);
  EXPECT_THROW(Call(fn::Switch, {N(1), Ys(3, 4), N(1)}, Sheet()), FormulaRefused);
}

// Each formula as the spreadsheet that writes .ods calculated it on the
// case sheet (case_sheet.h); where this calculation gives another value on
// purpose, the case says so.
TEST(FunctionsLogic, ChooseIfsSwitchAndXorReadWhatASpreadsheetGives) {
  ExpectReads(
      {
          {"CHOOSE(2,\"x\",\"y\")", "\"y\""},
          {"CHOOSE(1.9,\"x\",\"y\")", "\"x\""},
          {"CHOOSE(2.999,\"x\",\"y\",\"z\")", "\"y\""},
          {"CHOOSE(\"2\",\"x\",\"y\")", "\"y\""},
          {"CHOOSE(TRUE,\"x\",\"y\")", "\"x\""},
          {"CHOOSE(B3,B1,B2,B3)", "5"},
          {"CHOOSE(0,\"x\")", "#VALUE!"},
          {"CHOOSE(3,\"x\",\"y\")", "#VALUE!"},
          {"CHOOSE(-1,\"x\")", "#VALUE!"},
          {"CHOOSE(1E10,\"x\")", "#VALUE!"},
          {"CHOOSE(-1E308,\"x\")", "#VALUE!"},
          {"CHOOSE(2^31,1)", "#VALUE!"},
          {"CHOOSE(B6,\"x\")", "#VALUE!"},
          {"CHOOSE(\"a\",\"x\")", "#VALUE!"},
          {"CHOOSE(B7,\"x\")", "#DIV/0!"},
          {"CHOOSE(2,1/0,\"y\")", "\"y\""},
          {"CHOOSE(1,1/0,\"y\")", "#DIV/0!"},
          {"SUM(CHOOSE(2,B1:B2,B2:B3))", "7"},
          {"CHOOSE(2,\"x\",B6)", "0"},
          {"_xlfn.IFS(B1>3,\"a\",B2>3,\"b\")", "\"b\""},
          {"_xlfn.IFS(B3=1,\"x\",B3=2,\"y\",TRUE,\"z\")", "\"y\""},
          {"_xlfn.IFS(0,1,2,\"x\")", "\"x\""},
          {"_xlfn.IFS(B1,\"one\")", "\"one\""},
          {"_xlfn.IFS(\"TRUE\",1)", "1"},
          {"_xlfn.IFS(B6,1,TRUE,2)", "2"},
          {"_xlfn.IFS(FALSE,1)", "#N/A"},
          {"_xlfn.IFS(\"abc\",1)", "#VALUE!"},
          {"_xlfn.IFS(B4,1)", "#VALUE!"},
          {"_xlfn.IFS(TRUE,1,FALSE)", "1"},
          {"_xlfn.IFS(FALSE,1,TRUE)", "#N/A"},
          {"_xlfn.IFS(1/0,1)", "#DIV/0!"},
          {"_xlfn.IFS(TRUE,1/0)", "#DIV/0!"},
          {"_xlfn.IFS(TRUE,1,1/0,2)", "1"},
          {"_xlfn.IFS(TRUE,B6)", "0"},
          {"SUM(_xlfn.IFS(FALSE,B1:B2,TRUE,B1:B3))", "8"},
          {"_xlfn.SWITCH(B3,1,\"one\",2,\"two\",\"other\")", "\"two\""},
          {"_xlfn.SWITCH(9,1,\"one\",\"other\")", "\"other\""},
          {"_xlfn.SWITCH(9,1,\"one\")", "#N/A"},
          {"_xlfn.SWITCH(\"A\",\"a\",1)", "1"},
          {"_xlfn.SWITCH(B4,\"T\",\"upper\",\"lower\")", "\"upper\""},
          {"_xlfn.SWITCH(C1,\"a\",B1,\"b\",B2)", "1"},
          {"_xlfn.SWITCH(0.1+0.2,0.3,\"eq\",\"ne\")", "\"eq\""},
          {"_xlfn.SWITCH(TRUE,1,\"one\",TRUE,\"t\")", "\"one\""},
          {"_xlfn.SWITCH(B6,\"\",\"empty\",0,\"zero\")", "\"empty\""},
          // Compared as "=" compares: the spreadsheet that writes .ods
          // reads the text "1" as the number here ("text") and an empty
          // cell as "" alone ("none"); "=" and the other spreadsheet do not.
          {"_xlfn.SWITCH(1,\"1\",\"text\",1,\"num\")", "\"num\""},
          {"_xlfn.SWITCH(B6,0,\"zero\",\"none\")", "\"zero\""},
          {"_xlfn.SWITCH(1/0,1,2)", "#DIV/0!"},
          {"_xlfn.SWITCH(B7,1,2,3)", "#DIV/0!"},
          {"_xlfn.SWITCH(1,1/0,2)", "#DIV/0!"},
          {"_xlfn.SWITCH(1,B7,2,3)", "3"},
          {"_xlfn.SWITCH(1,1,2,1/0,3)", "2"},
          {"_xlfn.SWITCH(2,1,1/0,2,\"b\")", "\"b\""},
          // A result left empty gives 0, as IF's and CHOOSE's (the
          // spreadsheet that writes .ods gives #N/A).
          {"_xlfn.SWITCH(2,1,\"one\",2,)", "0"},
          {"_xlfn.XOR(TRUE,FALSE,TRUE)", "FALSE"},
          {"_xlfn.XOR(1,0)", "TRUE"},
          {"_xlfn.XOR(B1:B3)", "TRUE"},
          {"_xlfn.XOR(B1:B5)", "FALSE"},
          {"_xlfn.XOR(B5,1)", "FALSE"},
          {"_xlfn.XOR(FALSE,B4)", "FALSE"},
          {"_xlfn.XOR(\"a\")", "#VALUE!"},
          {"_xlfn.XOR(B6)", "#VALUE!"},
          {"_xlfn.XOR(B7)", "#DIV/0!"},
      },
      CaseSheet());
}

}  // namespace
}  // namespace qel::calc
