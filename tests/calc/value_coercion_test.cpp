// Conversions between kinds of values, checked against what the
// spreadsheet that writes .ods gives for the same formulas.
#include "calc/value_coercion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calc/formula_evaluator.h"
#include "calc/formula_fault.h"

namespace qel::calc {
namespace {

struct NumberTextCase {
  double x;
  const char* text;  // x&"" in the spreadsheet
};

TEST(ValueCoercion, NumberTextWritesAsGeneral) {
  const NumberTextCase cases[] = {
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {30, "30"},
      {0, "0"},
      {-0.0, "0"},
      {-0.5, "-0.5"},
      {0.1 + 0.2, "0.3"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {100000, "100000"},
      {1e20, "1E+020"},
      {1e21, "1E+021"},
      {1e22, "1E+022"},
      {1e100, "1E+100"},
      {1e308, "1E+308"},
      {1e-11, "0.00000000001"},
      {1e-14, "0.00000000000001"},
      {1e-15, "1E-015"},
      {1.5e-15, "1.5E-015"},
      {1e-300, "1E-300"},
      {-1e-300, "-1E-300"},
      {1e-307, "1E-307"},
      {1.5e-7, "0.00000015"},
      {123.456e-10, "0.0000000123456"},
      {0.000123456789012345678, "0.000123456789012346"},
      {1.23456789012345678e-5, "0.0000123456789012346"},
      {-1.0 / 3 * 1e-20, "-3.33333333333333E-021"},
      {1.0 / 7 * 1e10, "1428571428.57143"},
      {1.0 / 3 * 1e14, "33333333333333.3"},
      {-1.0 / 3 * 1e14, "-33333333333333.3"},
      {99999999999999.9, "99999999999999.9"},
      // Integers exact in a double keep all their digits...
      {999999999999999, "999999999999999"},
      {1e15, "1000000000000000"},
      {1e15 + 2, "1000000000000002"},
      {1234567890123456, "1234567890123456"},
      {9007199254740991, "9007199254740991"},
      {-9007199254740991, "-9007199254740991"},
      // ...others from 10^15 on take an exponent and 15 digits.
      {9007199254740992, "9.00719925474099E+015"},
      {9007199254740994, "9.00719925474099E+015"},
      {123456789012345678.0, "1.23456789012346E+017"},
      {1e16, "1E+016"},
      {1e15 + 0.5, "1E+015"},
      {4503599627370495.5, "4.5035996273705E+015"},
      {1.23456789012345e30, "1.23456789012345E+030"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.x), c.text);
  }
}

struct NumberOfTextCase {
  const char* text;
  std::optional<double> number;  // VALUE(text) and text+0; none: #VALUE!
};

TEST(ValueCoercion, NumberOfTextReadsWhatArithmeticAccepts) {
  const NumberOfTextCase cases[] = {
      {"1.5", 1.5},
      {" 2 ", 2},
      {"1E-6", 1e-6},
      {"1e+3", 1000},
      {"1e3", 1000},
      {"1.5e-3", 0.0015},
      {"-3", -3},
      {" -3", -3},
      {"- 3", -3},
      {"+3", 3},
      {"50%", 0.5},
      {"5 %", 0.05},
      {".5", 0.5},
      {" .5 ", 0.5},
      {"5.", 5},
      {"1,000", 1000},
      {"TRUE", 1},
      {"true", 1},
      {"False", 0},
      {"1E-400", 0},
      // The spreadsheet reads the largest double here, whatever the sign:
      // no number is the sound reading.
      {"1E400", std::nullopt},
      {"-1E400", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"1,5", std::nullopt},
      {"1 000", std::nullopt},
      {"1e", std::nullopt},
      {"1E+", std::nullopt},
      {"e5", std::nullopt},
      {"%5", std::nullopt},
      {"1%%", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--3", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = NumberOfText(c.text);
    ASSERT_EQ(got.has_value(), c.number.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.number);
    }
  }
}

ErrorValue ErrorOf(auto f) {
  try {
    f();
  } catch (const ErrorResult& e) {
    return e.error;
  }
  ADD_FAILURE() << "no error";
  return ErrorValue::Null;
}

TEST(ValueCoercion, ToNumberOfEachKind) {
  EXPECT_EQ(ToNumber(Value{}), 0);  // an empty cell
  EXPECT_EQ(ToNumber(Value::Of(2.5)), 2.5);
  EXPECT_EQ(ToNumber(Value::Bool(true)), 1);
  EXPECT_EQ(ToNumber(Value::Text("3")), 3);
  EXPECT_EQ(ErrorOf([] { ToNumber(Value::Text("")); }), ErrorValue::Value);  // ""+1 is #VALUE!
  EXPECT_EQ(ErrorOf([] { ToNumber(Value::Text("abc")); }), ErrorValue::Value);
  EXPECT_EQ(ErrorOf([] { ToNumber(Value::Error(ErrorValue::Div0)); }), ErrorValue::Div0);
}

TEST(ValueCoercion, DatesTimesAndAmountsInTextsAreRefused) {
  // The spreadsheet reads "1/2"+0 as a date (46024), "$5" as 5, "(5)" as
  // -5: not followed here, so not calculated rather than #VALUE!.
  for (const char* t : {"1/2", "2024-01-15", "12:30", "$5", "(5)"}) {
    SCOPED_TRACE(t);
    EXPECT_THROW(ToNumber(Value::Text(t)), FormulaRefused);
  }
  for (const char* t : {"a-1", "1 000", "x/2", "3,-2.5,0,0.000001,12345.678", "1 -2"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(ErrorOf([&] { ToNumber(Value::Text(t)); }), ErrorValue::Value);
  }
}

TEST(ValueCoercion, ToTextAndToBoolean) {
  EXPECT_EQ(ToText(Value{}), "");
  EXPECT_EQ(ToText(Value::Of(1.0 / 3)), "0.333333333333333");
  EXPECT_EQ(ToText(Value::Bool(false)), "FALSE");
  EXPECT_EQ(ToText(Value::Text("x")), "x");
  EXPECT_EQ(ErrorOf([] { ToText(Value::Error(ErrorValue::NA)); }), ErrorValue::NA);

  // As IF reads its condition.
  EXPECT_FALSE(ToBoolean(Value{}));
  EXPECT_TRUE(ToBoolean(Value::Of(-1)));
  EXPECT_TRUE(ToBoolean(Value::Of(0.5)));
  EXPECT_FALSE(ToBoolean(Value::Of(0)));
  EXPECT_TRUE(ToBoolean(Value::Text("TRUE")));
  EXPECT_TRUE(ToBoolean(Value::Text("true")));
  EXPECT_TRUE(ToBoolean(Value::Text(" TRUE ")));
  EXPECT_FALSE(ToBoolean(Value::Text("FALSE")));
  EXPECT_TRUE(ToBoolean(Value::Text("1")));
  EXPECT_FALSE(ToBoolean(Value::Text("0")));
  EXPECT_EQ(ErrorOf([] { ToBoolean(Value::Text("")); }), ErrorValue::Value);
  EXPECT_EQ(ErrorOf([] { ToBoolean(Value::Text("abc")); }), ErrorValue::Value);
  EXPECT_EQ(ErrorOf([] { ToBoolean(Value::Error(ErrorValue::Div0)); }), ErrorValue::Div0);
}

struct CompareCase {
  const char* what;
  Value a, b;
  int sign;  // of CompareValues(a, b)
};

TEST(ValueCoercion, CompareValuesAsTheSpreadsheet) {
  const Value empty{};
  const CompareCase cases[] = {
      {"\"a\"<\"B\"", Value::Text("a"), Value::Text("B"), -1},
      {"\"a\"=\"A\"", Value::Text("a"), Value::Text("A"), 0},
      {"\"ab\"<\"b\"", Value::Text("ab"), Value::Text("b"), -1},
      {"\"a\"<\"ab\"", Value::Text("a"), Value::Text("ab"), -1},
      {"\"a\"<\"a \"", Value::Text("a"), Value::Text("a "), -1},
      {"\"Z\">\"a\"", Value::Text("Z"), Value::Text("a"), 1},
      {"\"10\"<\"9\"", Value::Text("10"), Value::Text("9"), -1},
      {"\"_\"<\"a\"", Value::Text("_"), Value::Text("a"), -1},
      // Spaces, then punctuation and symbols, then digits, then letters,
      // each group in the spreadsheet's order, not the character codes'.
      {"\"?b\">\"0.50\"", Value::Text("?b"), Value::Text("0.50"), -1},
      {"\"_\"<\"-\"", Value::Text("_"), Value::Text("-"), -1},
      {"\"a1\">\"a_\"", Value::Text("a1"), Value::Text("a_"), 1},
      {"\"a-c\"<\"ab\"", Value::Text("a-c"), Value::Text("ab"), -1},
      {"\" \"<\"_\"", Value::Text(" "), Value::Text("_"), -1},
      {"\"~\"<\"$\"", Value::Text("~"), Value::Text("$"), -1},
      {"\"$\"<\"0\"", Value::Text("$"), Value::Text("0"), -1},
      {"\"*\">\"?\"", Value::Text("*"), Value::Text("?"), 1},
      {"\"\u20AC\"<\"0\"", Value::Text("\u20AC"), Value::Text("0"), -1},
      {"\"9\"<\"a\"", Value::Text("9"), Value::Text("a"), -1},
      {"1<\"a\"", Value::Of(1), Value::Text("a"), -1},
      {"-1E300<\"a\"", Value::Of(-1e300), Value::Text("a"), -1},
      {"\"1\">1", Value::Text("1"), Value::Of(1), 1},
      // Truth values compare as the numbers 1 and 0.
      {"\"a\">TRUE", Value::Text("a"), Value::Bool(true), 1},
      {"TRUE<\"zzz\"", Value::Bool(true), Value::Text("zzz"), -1},
      {"1=TRUE", Value::Of(1), Value::Bool(true), 0},
      {"FALSE=0", Value::Bool(false), Value::Of(0), 0},
      {"FALSE<TRUE", Value::Bool(false), Value::Bool(true), -1},
      // An empty cell is 0, "" or FALSE beside the other.
      {"empty=0", empty, Value::Of(0), 0},
      {"empty<1", empty, Value::Of(1), -1},
      {"empty>-1", empty, Value::Of(-1), 1},
      {"empty=\"\"", empty, Value::Text(""), 0},
      {"\"\"=empty", Value::Text(""), empty, 0},
      {"empty<\"a\"", empty, Value::Text("a"), -1},
      {"empty=FALSE", empty, Value::Bool(false), 0},
      {"empty<TRUE", empty, Value::Bool(true), -1},
      {"empty=empty", empty, empty, 0},
      {"\"\">0", Value::Text(""), Value::Of(0), 1},
      // Equal within the last bits, as 0.1+0.2=0.3 is TRUE.
      {"0.1+0.2=0.3", Value::Of(0.1 + 0.2), Value::Of(0.3), 0},
      {"(1+2^-49)=1", Value::Of(1 + std::ldexp(1.0, -49)), Value::Of(1), 0},
      {"(1+2^-47)>1", Value::Of(1 + std::ldexp(1.0, -47)), Value::Of(1), 1},
      {"1E-20>0", Value::Of(1e-20), Value::Of(0), 1},
      // Whole numbers a double holds exactly are never merged.
      {"2^52+1>2^52", Value::Of(4503599627370497.0), Value::Of(4503599627370496.0), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int got = CompareValues(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
}

// + and - give 0 where their operands cancel within the last bits, as the
// spreadsheet shows 0.1+0.2-0.3; a difference that shows stays.
TEST(ValueCoercion, AdditionAndSubtractionCancelToZeroAsShown) {
  struct Case {
    const char* what;
    Operator op;
    double a, b, want;
  };
  const Case cases[] = {
      {"0.1+0.2-0.3", Operator::Subtract, 0.1 + 0.2, 0.3, 0},
      {"-0.3+0.1+0.2", Operator::Add, -0.3 + 0.1, 0.2, 0},
      {"1+1E-15-1", Operator::Subtract, 1 + 1e-15, 1, 0},
      {"0.3-0.1-0.2", Operator::Subtract, 0.3 - 0.1, 0.2, 0},
      {"10-9.99", Operator::Subtract, 10, 9.99, 10 - 9.99},
      {"100-99.99-0.01", Operator::Subtract, 100 - 99.99, 0.01, (100 - 99.99) - 0.01},
      {"(2^52+1)-2^52", Operator::Subtract, 4503599627370497.0, 4503599627370496.0, 1},
      {"2^53+2-2^53", Operator::Subtract, 9007199254740994.0, 9007199254740992.0, 0},
      {"0.1+0.2", Operator::Add, 0.1, 0.2, 0.1 + 0.2},
      {"-0.1-0.2", Operator::Subtract, -0.1, 0.2, -0.1 - 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value v = ApplyOperator(c.op, Value::Of(c.a), Value::Of(c.b), SpreadsheetRules{});
    ASSERT_EQ(v.kind, Value::Kind::Number);
    EXPECT_EQ(v.number, c.want);
  }
}

TEST(ValueCoercion, CompareValuesGivesTheFirstError) {
  EXPECT_EQ(ErrorOf([] { CompareValues(Value::Error(ErrorValue::Div0), Value::Of(1)); }), ErrorValue::Div0);
  EXPECT_EQ(ErrorOf([] { CompareValues(Value::Of(1), Value::Error(ErrorValue::NA)); }), ErrorValue::NA);
  EXPECT_EQ(ErrorOf([] { CompareValues(Value::Error(ErrorValue::Ref), Value::Error(ErrorValue::NA)); }),
            ErrorValue::Ref);
}

}  // namespace
}  // namespace qel::calc
