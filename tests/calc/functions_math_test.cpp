// The functions of numbers, each case a formula whose value the
// spreadsheet that writes .ods gave (15 significant digits shown); where
// this calculation gives another value on purpose, the case says so.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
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
using testing::B;
using testing::E;
using testing::Call;
using testing::Missing;

// A default-built Value, passed wherever a case's formula says "empty"; the cases show it taken as
// 0: ROUND gives 0, MOD(2,empty) divides by zero and POWER(empty,empty) gives 1.
const Value kEmpty{};
// The double nearest π, the value PI() is expected to give; since it is not π itself, SIN(kPi) is
// about 1.22e-16 rather than 0 and COS(kPi/2) about 6.12e-17, as the cases below expect.
constexpr double kPi = std::numbers::pi;

// One row of a table: `formula` only labels a failure through SCOPED_TRACE and is never parsed;
// `f` is called directly with `args` as given, and its result is checked against `want`.
struct MathCase {
  const char* formula;
  FunctionImpl f;
  std::vector<Value> args;
  Value want;
};

// Numbers as the spreadsheet shows them: equal to 15 significant digits,
// or exactly where `exact`.
void ExpectValue(const Value& got, const Value& want, bool exact) {
  // Kinds are compared as ints so gtest can print them; ASSERT_EQ returns only from ExpectValue,
  // so a kind mismatch skips the value checks below for this case while RunTable goes on with the
  // next one.
  ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind));
  // For an expected error only the error code is compared; the number field of either Value is
  // ignored.
  if (want.kind == Value::Kind::Error) {
    EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(want.error));
  } else if (exact) {
    // EXPECT_EQ on doubles uses ==, so the result must be the very double the expected literal
    // gives: ROUND(1.005,2) must equal the literal 1.01. Under == a 0 and a -0 count as equal.
    EXPECT_EQ(got.number, want.number);
  } else {
    // The tolerance scales with the expected value: for EXP(1) it is 5e-15 × 2.71828182845905 ≈
    // 1.36e-14, which covers the gap of about 5e-15 between that 15-digit figure and the double.
    // An expected 0 gives a tolerance of 0, so EXP(-1000), SQRT(0) or CEILING(2.5,0) must come out
    // exactly 0 even in an inexact table.
    EXPECT_NEAR(got.number, want.number, std::fabs(want.number) * 5e-15);
  }
}

// Runs every case in order with one comparison mode for the whole table; a failing case does not
// stop the later ones, because the loop keeps going after ExpectValue returns.
void RunTable(const std::vector<MathCase>& cases, bool exact) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // testing::Call gets only the function and the argument list, so these cases read no cells.
    ExpectValue(Call(c.f, c.args), c.want, exact);
  }
}

// Short names for the three error codes the tables expect most often.
const ErrorValue kValue = ErrorValue::Value, kNum = ErrorValue::Num, kDiv0 = ErrorValue::Div0;

// Half goes away from zero on the decimal shown: 1.005 and 2.675 are stored just below those
// decimals, yet they still round up to 1.01 and 2.68. A fractional digit count is cut toward zero,
// so 1.9 acts as 1 and gives 2.6, and -0.5 acts as 0 and gives 3. A missing or omitted count is 0.
// Text that reads as a number, TRUE and an empty cell are taken as numbers; other text gives
// #VALUE!, and an error argument passes on.
TEST(FunctionsMath, RoundHalfAwayFromZeroOnTheValueSeen) {
  // Exact mode: every expected number here, such as 0.13 or 1234.57, must equal the result under
  // ==, not merely come close.
  RunTable(
      {
          {"ROUND(2.5,0)", fn::Round, {N(2.5), N(0)}, N(3)},
          {"ROUND(-2.5,0)", fn::Round, {N(-2.5), N(0)}, N(-3)},
          {"ROUND(0.5,0)", fn::Round, {N(0.5), N(0)}, N(1)},
          {"ROUND(0.125,2)", fn::Round, {N(0.125), N(2)}, N(0.13)},
          {"ROUND(-0.125,2)", fn::Round, {N(-0.125), N(2)}, N(-0.13)},
          {"ROUND(1.005,2)", fn::Round, {N(1.005), N(2)}, N(1.01)},
          {"ROUND(2.675,2)", fn::Round, {N(2.675), N(2)}, N(2.68)},
          {"ROUND(8.345,2)", fn::Round, {N(8.345), N(2)}, N(8.35)},
          {"ROUND(1.45,1)", fn::Round, {N(1.45), N(1)}, N(1.5)},
          {"ROUND(0.285,2)", fn::Round, {N(0.285), N(2)}, N(0.29)},
          {"ROUND(0.0000005,6)", fn::Round, {N(0.0000005), N(6)}, N(1e-6)},
          // To units the double itself is rounded, as the spreadsheet does.
          {"ROUND(2.4999999999999996,0)", fn::Round, {N(2.4999999999999996), N(0)}, N(2)},
          {"ROUND(1234.5678,2)", fn::Round, {N(1234.5678), N(2)}, N(1234.57)},
          {"ROUND(1234.5678,-2)", fn::Round, {N(1234.5678), N(-2)}, N(1200)},
          {"ROUND(-1234.5678,-2)", fn::Round, {N(-1234.5678), N(-2)}, N(-1200)},
          {"ROUND(1250,-2)", fn::Round, {N(1250), N(-2)}, N(1300)},
          {"ROUND(5,-1)", fn::Round, {N(5), N(-1)}, N(10)},
          {"ROUND(4.99,-1)", fn::Round, {N(4.99), N(-1)}, N(0)},
          {"ROUND(12345,-10)", fn::Round, {N(12345), N(-10)}, N(0)},
          {"ROUND(12345,-25)", fn::Round, {N(12345), N(-25)}, N(0)},
          {"ROUND(1.25,-21)", fn::Round, {N(1.25), N(-21)}, N(0)},
          {"ROUND(1.23456789E+300,-299)", fn::Round, {N(1.23456789e300), N(-299)}, N(1.2e300)},
          {"ROUND(1.5,20)", fn::Round, {N(1.5), N(20)}, N(1.5)},
          {"ROUND(1.5,21)", fn::Round, {N(1.5), N(21)}, N(1.5)},
          {"ROUND(1E-20,25)", fn::Round, {N(1e-20), N(25)}, N(1e-20)},
          {"ROUND(1E+300,2)", fn::Round, {N(1e300), N(2)}, N(1e300)},
          {"ROUND(0.1+0.2,15)", fn::Round, {N(0.1 + 0.2), N(15)}, N(0.3)},
          {"ROUND(2.5)", fn::Round, {N(2.5)}, N(3)},
          {"ROUND(2.5,)", fn::Round, {N(2.5), Missing()}, N(3)},
          {"ROUND(2.57,1.9)", fn::Round, {N(2.57), N(1.9)}, N(2.6)},
          {"ROUND(2.57,-0.5)", fn::Round, {N(2.57), N(-0.5)}, N(3)},
          {"ROUND(\"2.5\",0)", fn::Round, {T("2.5"), N(0)}, N(3)},
          {"ROUND(TRUE,0)", fn::Round, {B(true), N(0)}, N(1)},
          {"ROUND(empty,0)", fn::Round, {kEmpty, N(0)}, N(0)},
          {"ROUND(\"abc\",0)", fn::Round, {T("abc"), N(0)}, E(kValue)},
          {"ROUND(#DIV/0!,0)", fn::Round, {E(kDiv0), N(0)}, E(kDiv0)},
          {"ROUND(2.5,\"x\")", fn::Round, {N(2.5), T("x")}, E(kValue)},
      },
      true);
}

// ROUNDDOWN, ROUNDUP and TRUNC also work on the 15 digits shown. 0.1+0.2 is the double
// 0.30000000000000004, yet ROUNDUP to one decimal gives 0.3; 2.0000000000000004 rounds up to 2,
// and ROUNDDOWN of 2.9999999999999996 gives 3. TRUNC cuts a fractional digit count toward zero:
// -0.5 acts as 0, so 25.7 becomes 25, and -1.5 acts as -1, so -25.7 becomes -20. INT goes toward
// minus infinity, so INT(-0.5) is -1, while -2.0000000000000004, seen as -2, stays -2.
TEST(FunctionsMath, RoundDownUpAndTruncOnTheValueSeen) {
  // Exact comparison again, so the 1.9999999999999 that ROUNDDOWN(2-5E-15,13) gives must equal
  // that literal's double.
  RunTable(
      {
          {"ROUNDDOWN(2.7,0)", fn::RoundDown, {N(2.7), N(0)}, N(2)},
          {"ROUNDDOWN(-2.7,0)", fn::RoundDown, {N(-2.7), N(0)}, N(-2)},
          {"ROUNDDOWN(0.1+0.2,1)", fn::RoundDown, {N(0.1 + 0.2), N(1)}, N(0.3)},
          {"ROUNDDOWN(0.3-0.1,1)", fn::RoundDown, {N(0.3 - 0.1), N(1)}, N(0.2)},
          {"ROUNDDOWN(2.675,2)", fn::RoundDown, {N(2.675), N(2)}, N(2.67)},
          {"ROUNDDOWN(3.14159,3)", fn::RoundDown, {N(3.14159), N(3)}, N(3.141)},
          {"ROUNDDOWN(1234.5678,-2)", fn::RoundDown, {N(1234.5678), N(-2)}, N(1200)},
          {"ROUNDDOWN(2.9999999999999996,0)", fn::RoundDown, {N(2.9999999999999996), N(0)}, N(3)},
          {"ROUNDDOWN(1.99999999999999)", fn::RoundDown, {N(1.99999999999999)}, N(1)},
          {"ROUNDDOWN(0.29999999999999,12)", fn::RoundDown, {N(0.29999999999999), N(12)}, N(0.299999999999)},
          {"ROUNDDOWN(2-5E-15,13)", fn::RoundDown, {N(2 - 5e-15), N(13)}, N(1.9999999999999)},
          {"ROUNDDOWN(12345,-25)", fn::RoundDown, {N(12345), N(-25)}, N(0)},
          // The spreadsheet first rounds to 12 significant digits where
          // fewer than 12 decimals are asked, and gives 0.3, 123456790
          // and 1234567890120: the digits shown are cut here as they are.
          {"ROUNDDOWN(0.2999999999999,2)", fn::RoundDown, {N(0.2999999999999), N(2)}, N(0.29)},
          {"ROUNDDOWN(123456789.9999,0)", fn::RoundDown, {N(123456789.9999), N(0)}, N(123456789)},
          {"ROUNDUP(1234567890123.4,0)", fn::RoundUp, {N(1234567890123.4), N(0)}, N(1234567890124)},
          {"ROUNDUP(2.1,0)", fn::RoundUp, {N(2.1), N(0)}, N(3)},
          {"ROUNDUP(-2.1,0)", fn::RoundUp, {N(-2.1), N(0)}, N(-3)},
          {"ROUNDUP(0.1+0.2,1)", fn::RoundUp, {N(0.1 + 0.2), N(1)}, N(0.3)},
          {"ROUNDUP(1.1*3,1)", fn::RoundUp, {N(1.1 * 3), N(1)}, N(3.3)},
          {"ROUNDUP(2.0000000000000004,0)", fn::RoundUp, {N(2.0000000000000004), N(0)}, N(2)},
          {"ROUNDUP(1.0000000000001)", fn::RoundUp, {N(1.0000000000001)}, N(2)},
          {"ROUNDUP(3.14159,3)", fn::RoundUp, {N(3.14159), N(3)}, N(3.142)},
          {"ROUNDUP(1234.5678,-2)", fn::RoundUp, {N(1234.5678), N(-2)}, N(1300)},
          {"ROUNDUP(0.000001,2)", fn::RoundUp, {N(0.000001), N(2)}, N(0.01)},
          {"ROUNDUP(5)", fn::RoundUp, {N(5)}, N(5)},
          {"ROUNDUP(\"abc\",1)", fn::RoundUp, {T("abc"), N(1)}, E(kValue)},
          {"TRUNC(2.7)", fn::Trunc, {N(2.7)}, N(2)},
          {"TRUNC(-2.7)", fn::Trunc, {N(-2.7)}, N(-2)},
          {"TRUNC(3.14159,2)", fn::Trunc, {N(3.14159), N(2)}, N(3.14)},
          {"TRUNC(1234.5678,-2)", fn::Trunc, {N(1234.5678), N(-2)}, N(1200)},
          {"TRUNC(2.9999999999999996)", fn::Trunc, {N(2.9999999999999996)}, N(3)},
          {"TRUNC(0.3-0.1,1)", fn::Trunc, {N(0.3 - 0.1), N(1)}, N(0.2)},
          {"TRUNC(2.57,1.9)", fn::Trunc, {N(2.57), N(1.9)}, N(2.5)},
          {"TRUNC(25.7,-0.5)", fn::Trunc, {N(25.7), N(-0.5)}, N(25)},
          {"TRUNC(-25.7,-1.5)", fn::Trunc, {N(-25.7), N(-1.5)}, N(-20)},
          {"TRUNC(1.99999999999999)", fn::Trunc, {N(1.99999999999999)}, N(1)},
          {"TRUNC(-1.99999999999999)", fn::Trunc, {N(-1.99999999999999)}, N(-1)},
          {"TRUNC(1.5,25)", fn::Trunc, {N(1.5), N(25)}, N(1.5)},
          {"TRUNC(12345,-25)", fn::Trunc, {N(12345), N(-25)}, N(0)},
          {"INT(2.7)", fn::Int, {N(2.7)}, N(2)},
          {"INT(-2.7)", fn::Int, {N(-2.7)}, N(-3)},
          {"INT(-0.5)", fn::Int, {N(-0.5)}, N(-1)},
          {"INT(2.9999999999999996)", fn::Int, {N(2.9999999999999996)}, N(3)},
          {"INT(-2.0000000000000004)", fn::Int, {N(-2.0000000000000004)}, N(-2)},
          {"INT(1.99999999999999)", fn::Int, {N(1.99999999999999)}, N(1)},
          {"INT(\"3.5\")", fn::Int, {T("3.5")}, N(3)},
          {"INT(\"abc\")", fn::Int, {T("abc")}, E(kValue)},
          {"INT(1E+20)", fn::Int, {N(1e20)}, N(1e20)},
      },
      true);
}

// MOD takes the divisor's sign: MOD(-7,3) is -7 - 3×INT(-7/3) = -7 - 3×(-3) = 2, and MOD(7,-3) is
// 7 - (-3)×(-3) = -2. An empty divisor counts as 0 and gives #DIV/0!, but an error argument wins
// over that, as MOD(#N/A,0) shows. Whole numbers up to 2^53 give exact remainders: MOD(2^52,3) is
// 1, since 2^52 = 4^26 leaves 1. QUOTIENT cuts toward zero, so -7/2 gives -3, not -4.
TEST(FunctionsMath, ModAndQuotient) {
  RunTable(
      {
          {"MOD(7,3)", fn::Mod, {N(7), N(3)}, N(1)},
          {"MOD(-7,3)", fn::Mod, {N(-7), N(3)}, N(2)},
          {"MOD(7,-3)", fn::Mod, {N(7), N(-3)}, N(-2)},
          {"MOD(-7,-3)", fn::Mod, {N(-7), N(-3)}, N(-1)},
          {"MOD(7,0)", fn::Mod, {N(7), N(0)}, E(kDiv0)},
          {"MOD(2,empty)", fn::Mod, {N(2), kEmpty}, E(kDiv0)},
          {"MOD(0,3)", fn::Mod, {N(0), N(3)}, N(0)},
          {"MOD(6,3)", fn::Mod, {N(6), N(3)}, N(0)},
          {"MOD(5.5,2)", fn::Mod, {N(5.5), N(2)}, N(1.5)},
          {"MOD(-0.5,1)", fn::Mod, {N(-0.5), N(1)}, N(0.5)},
          {"MOD(0.3,0.1)", fn::Mod, {N(0.3), N(0.1)}, N(0)},
          {"MOD(1,0.1)", fn::Mod, {N(1), N(0.1)}, N(0)},
          {"MOD(TRUE,2)", fn::Mod, {B(true), N(2)}, N(1)},
          {"MOD(empty,2)", fn::Mod, {kEmpty, N(2)}, N(0)},
          {"MOD(2^52,3)", fn::Mod, {N(4503599627370496.0), N(3)}, N(1)},
          {"MOD(1E+16+2,3)", fn::Mod, {N(1e16 + 2), N(3)}, N(0)},
          {"MOD(10,2^53)", fn::Mod, {N(10), N(9007199254740992.0)}, N(10)},
          {"MOD(2^50,7)", fn::Mod, {N(1125899906842624.0), N(7)}, N(4)},
          {"MOD(1E+15,7)", fn::Mod, {N(1e15), N(7)}, N(6)},
          // A fractional divisor beyond 2^41: a remainder made of rounding
          // (LibreOffice gives 0, 0 and 2.30078125).
          {"MOD(1E+18,PI()*7)", fn::Mod, {N(1e18), N(3.141592653589793 * 7)}, E(kNum)},
          {"MOD(1E+20,0.001)", fn::Mod, {N(1e20), N(0.001)}, E(kNum)},
          {"MOD(2^45,3.3)", fn::Mod, {N(35184372088832.0), N(3.3)}, E(kNum)},
          // A remainder that rounds to the divisor itself (LibreOffice: an error).
          {"MOD(-2.5,1E+20)", fn::Mod, {N(-2.5), N(1e20)}, E(kNum)},
          {"MOD(2.5,-1E+20)", fn::Mod, {N(2.5), N(-1e20)}, E(kNum)},
          {"MOD(-1E-300,1)", fn::Mod, {N(-1e-300), N(1)}, E(kNum)},
          {"MOD(3,1E+20)", fn::Mod, {N(3), N(1e20)}, N(3)},
          {"MOD(\"a\",2)", fn::Mod, {T("a"), N(2)}, E(kValue)},
          {"MOD(#N/A,0)", fn::Mod, {E(ErrorValue::NA), N(0)}, E(ErrorValue::NA)},
          // The spreadsheet gives 0 for these three, its quotient taken to
          // 15 digits: the exact remainders of the exact doubles here.
          {"MOD(1E+20,3)", fn::Mod, {N(1e20), N(3)}, N(1)},
          {"MOD(2^53,10)", fn::Mod, {N(9007199254740992.0), N(10)}, N(2)},
          {"MOD(1E+17,7)", fn::Mod, {N(1e17), N(7)}, N(5)},
          {"MOD(1E+20,-3)", fn::Mod, {N(1e20), N(-3)}, N(-2)},
          {"MOD(-1E+20,3)", fn::Mod, {N(-1e20), N(3)}, N(2)},
          {"MOD(-1E+20,-3)", fn::Mod, {N(-1e20), N(-3)}, N(-1)},
          // Its invalid argument; a quotient beyond the doubles here.
          {"MOD(1E+300,1E-300)", fn::Mod, {N(1e300), N(1e-300)}, E(kNum)},
          {"QUOTIENT(7,2)", fn::Quotient, {N(7), N(2)}, N(3)},
          {"QUOTIENT(-7,2)", fn::Quotient, {N(-7), N(2)}, N(-3)},
          {"QUOTIENT(7,-2)", fn::Quotient, {N(7), N(-2)}, N(-3)},
          {"QUOTIENT(-7.5,2)", fn::Quotient, {N(-7.5), N(2)}, N(-3)},
          {"QUOTIENT(0.3,0.1)", fn::Quotient, {N(0.3), N(0.1)}, N(3)},
          {"QUOTIENT(5.9,1)", fn::Quotient, {N(5.9), N(1)}, N(5)},
          {"QUOTIENT(1,3)", fn::Quotient, {N(1), N(3)}, N(0)},
          // The spreadsheet's invalid argument: a division by zero.
          {"QUOTIENT(7,0)", fn::Quotient, {N(7), N(0)}, E(kDiv0)},
          {"QUOTIENT(1E+300,1E-300)", fn::Quotient, {N(1e300), N(1e-300)}, E(kNum)},
      },
      true);
  // Kept apart from the exact table above: the expected 3.33333333333333e19 has only 15 digits and
  // lies about 3.3e4 below 1e20/3. The relative tolerance here is about 1.7e5, so the digits
  // beyond those 15 are not checked.
  RunTable({{"QUOTIENT(1E+20,3)", fn::Quotient, {N(1e20), N(3)}, N(3.33333333333333e19)}}, false);
}

// Under the .xlsx rules checked here, a negative number with a positive significance moves toward
// plus infinity: CEILING(-2.5,1) is -2 and FLOOR(-2.5,1) is -3. When both are negative, CEILING
// moves away from zero and FLOOR toward it: CEILING(-2.5,-1) is -3 and FLOOR(-2.5,-1) is -2. A
// significance of 0 or empty makes CEILING 0 but FLOOR #DIV/0!, and a multiple count beyond the
// doubles, as with steps of 1E-300 up to 1E+300, is #NUM!.
TEST(FunctionsMath, CeilingAndFloorWithTheirSignRules) {
  // Inexact mode, so a multiple of 0.1 such as 0.3 may differ from the literal within the relative
  // tolerance; the zero results must still be exact.
  RunTable(
      {
          {"CEILING(2.5,1)", fn::Ceiling, {N(2.5), N(1)}, N(3)},
          {"CEILING(-2.5,1)", fn::Ceiling, {N(-2.5), N(1)}, N(-2)},
          {"CEILING(-2.5,-1)", fn::Ceiling, {N(-2.5), N(-1)}, N(-3)},
          {"CEILING(-7,2)", fn::Ceiling, {N(-7), N(2)}, N(-6)},
          {"CEILING(-7,-2)", fn::Ceiling, {N(-7), N(-2)}, N(-8)},
          {"CEILING(-0.5,1)", fn::Ceiling, {N(-0.5), N(1)}, N(0)},
          {"CEILING(7,7)", fn::Ceiling, {N(7), N(7)}, N(7)},
          {"CEILING(3,1.5)", fn::Ceiling, {N(3), N(1.5)}, N(3)},
          {"CEILING(4.1,0.5)", fn::Ceiling, {N(4.1), N(0.5)}, N(4.5)},
          {"CEILING(0.3,0.1)", fn::Ceiling, {N(0.3), N(0.1)}, N(0.3)},
          {"CEILING(0.1+0.2,0.1)", fn::Ceiling, {N(0.1 + 0.2), N(0.1)}, N(0.3)},
          {"CEILING(1.2-1,0.2)", fn::Ceiling, {N(1.2 - 1), N(0.2)}, N(0.2)},
          {"CEILING(2.5,0.0000001)", fn::Ceiling, {N(2.5), N(0.0000001)}, N(2.5)},
          {"CEILING(2.5,0)", fn::Ceiling, {N(2.5), N(0)}, N(0)},
          {"CEILING(2.5,empty)", fn::Ceiling, {N(2.5), kEmpty}, N(0)},
          {"CEILING(0,0)", fn::Ceiling, {N(0), N(0)}, N(0)},
          {"CEILING(0,5)", fn::Ceiling, {N(0), N(5)}, N(0)},
          {"CEILING(2.5,\"1\")", fn::Ceiling, {N(2.5), T("1")}, N(3)},
          {"CEILING(1E+300,1E-300)", fn::Ceiling, {N(1e300), N(1e-300)}, E(kNum)},
          // The spreadsheet's invalid argument: a positive number has no
          // multiple of a negative significance.
          {"CEILING(2.5,-1)", fn::Ceiling, {N(2.5), N(-1)}, E(kNum)},
          {"FLOOR(2.5,1)", fn::Floor, {N(2.5), N(1)}, N(2)},
          {"FLOOR(-2.5,1)", fn::Floor, {N(-2.5), N(1)}, N(-3)},
          {"FLOOR(-2.5,-1)", fn::Floor, {N(-2.5), N(-1)}, N(-2)},
          {"FLOOR(-7,2)", fn::Floor, {N(-7), N(2)}, N(-8)},
          {"FLOOR(-7,-2)", fn::Floor, {N(-7), N(-2)}, N(-6)},
          {"FLOOR(7,2)", fn::Floor, {N(7), N(2)}, N(6)},
          {"FLOOR(-0.5,-1)", fn::Floor, {N(-0.5), N(-1)}, N(0)},
          {"FLOOR(4.9,0.5)", fn::Floor, {N(4.9), N(0.5)}, N(4.5)},
          {"FLOOR(0.3,0.1)", fn::Floor, {N(0.3), N(0.1)}, N(0.3)},
          {"FLOOR(0.7,0.1)", fn::Floor, {N(0.7), N(0.1)}, N(0.7)},
          {"FLOOR(1.2-1,0.2)", fn::Floor, {N(1.2 - 1), N(0.2)}, N(0.2)},
          {"FLOOR(0,0)", fn::Floor, {N(0), N(0)}, N(0)},
          {"FLOOR(1E+300,1E-300)", fn::Floor, {N(1e300), N(1e-300)}, E(kNum)},
          // The spreadsheet's invalid arguments: no multiple of 0 below
          // 2.5, none of -1 below a positive number.
          {"FLOOR(2.5,0)", fn::Floor, {N(2.5), N(0)}, E(kDiv0)},
          {"FLOOR(-2.5,0)", fn::Floor, {N(-2.5), N(0)}, E(kDiv0)},
          {"FLOOR(2.5,empty)", fn::Floor, {N(2.5), kEmpty}, E(kDiv0)},
          {"FLOOR(2.5,-1)", fn::Floor, {N(2.5), N(-1)}, E(kNum)},
          {"FLOOR(0.5,-1)", fn::Floor, {N(0.5), N(-1)}, E(kNum)},
      },
      false);
}

// In an .ods the number and the significance share their sign, and the
// multiple is the one toward +infinity (CEILING) or -infinity (FLOOR);
// a significance 0 gives 0.
TEST(FunctionsMath, CeilingAndFloorOfAnOdsByItsRule) {
  // Several inputs behave differently from the .xlsx table above. FLOOR(2.5,0) is 0 here but
  // #DIV/0! there. CEILING(-2.1,1) is #NUM! here, while CEILING(-2.5,1) gives -2 there.
  // CEILING(-2.1,-1) is -2 here, whereas CEILING(-2.5,-1) is -3 there.
  const std::vector<MathCase> cases{
      {"CEILING(2.1,1)", fn::Ceiling, {N(2.1), N(1)}, N(3)},
      {"CEILING(-2.1,-1)", fn::Ceiling, {N(-2.1), N(-1)}, N(-2)},
      {"CEILING(-2.5,-2)", fn::Ceiling, {N(-2.5), N(-2)}, N(-2)},
      {"CEILING(-2,-1)", fn::Ceiling, {N(-2), N(-1)}, N(-2)},
      {"CEILING(-2.1,1)", fn::Ceiling, {N(-2.1), N(1)}, E(kNum)},
      {"CEILING(2.1,-1)", fn::Ceiling, {N(2.1), N(-1)}, E(kNum)},
      {"CEILING(-2.1,0)", fn::Ceiling, {N(-2.1), N(0)}, N(0)},
      {"CEILING(0,-1)", fn::Ceiling, {N(0), N(-1)}, N(0)},
      {"FLOOR(2.1,1)", fn::Floor, {N(2.1), N(1)}, N(2)},
      {"FLOOR(-2.1,-1)", fn::Floor, {N(-2.1), N(-1)}, N(-3)},
      {"FLOOR(-2.5,-2)", fn::Floor, {N(-2.5), N(-2)}, N(-4)},
      {"FLOOR(-2,1)", fn::Floor, {N(-2), N(1)}, E(kNum)},
      {"FLOOR(2.1,-1)", fn::Floor, {N(2.1), N(-1)}, E(kNum)},
      {"FLOOR(2.5,0)", fn::Floor, {N(2.5), N(0)}, N(0)},
      {"FLOOR(-2.1,0)", fn::Floor, {N(-2.1), N(0)}, N(0)},
  };
  // These cases go through Call with an empty third argument and true as a fourth, which is the
  // only difference from RunTable's call; the comparison is the inexact one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    ExpectValue(Call(c.f, c.args, {}, true), c.want, false);
  }
}

// With only one argument, both functions throw FormulaRefused instead of returning an error Value.
// The FakeCallArguments made by make_unique lives until the end of each full expression, so the
// reference handed to Ceiling and Floor stays valid through the call.
TEST(FunctionsMath, CeilingAndFloorWithoutSignificanceAreRefused) {
  // The spreadsheet that reads .xlsx wants the significance; the one that
  // writes .ods has other rules without it.
  EXPECT_THROW(fn::Ceiling(*std::make_unique<testing::FakeCallArguments>(std::vector<Value>{N(2.5)})),
               FormulaRefused);
  EXPECT_THROW(fn::Floor(*std::make_unique<testing::FakeCallArguments>(std::vector<Value>{N(2.5)})),
               FormulaRefused);
}

// LOG with one argument uses base 10, but a missing base, as in LOG(8,), is #NUM! like a base of
// 0, and base 1 gives #DIV/0! because its logarithm is 0. POWER allows an odd root of a negative
// number, so POWER(-8,1/3) is -2, while 2/3 and 0.5 give #NUM!. Results beyond the double range
// are #NUM!, and so are results below the smallest normal double: 0.5^1022 = 2^-1022 passes but
// 2^-1074 does not. EXP(-1000), by contrast, gives 0.
TEST(FunctionsMath, LogarithmsPowersAndRoots) {
  // Inexact mode: SQRT(2)'s expected 1.4142135623731 lies about 4.9e-15 from the double, within
  // its tolerance of about 7.1e-15.
  RunTable(
      {
          {"LOG(100)", fn::Log, {N(100)}, N(2)},
          {"LOG(8,2)", fn::Log, {N(8), N(2)}, N(3)},
          {"LOG(8,\"2\")", fn::Log, {N(8), T("2")}, N(3)},
          {"LOG(1000,10)", fn::Log, {N(1000), N(10)}, N(3)},
          {"LOG(0.5,0.5)", fn::Log, {N(0.5), N(0.5)}, N(1)},
          {"LOG(1)", fn::Log, {N(1)}, N(0)},
          {"LOG10(1000)", fn::Log10, {N(1000)}, N(3)},
          {"LN(EXP(1))", fn::Ln, {N(std::exp(1.0))}, N(1)},
          {"LN(1)", fn::Ln, {N(1)}, N(0)},
          {"EXP(1)", fn::Exp, {N(1)}, N(2.71828182845905)},
          {"EXP(709)", fn::Exp, {N(709)}, N(8.21840746155497e+307)},
          {"EXP(-1000)", fn::Exp, {N(-1000)}, N(0)},
          {"EXP(710)", fn::Exp, {N(710)}, E(kNum)},
          {"EXP(\"abc\")", fn::Exp, {T("abc")}, E(kValue)},
          {"SQRT(16)", fn::Sqrt, {N(16)}, N(4)},
          {"SQRT(2)", fn::Sqrt, {N(2)}, N(1.4142135623731)},
          {"SQRT(0)", fn::Sqrt, {N(0)}, N(0)},
          {"SQRT(-0)", fn::Sqrt, {N(-0.0)}, N(0)},
          {"POWER(2,10)", fn::Power, {N(2), N(10)}, N(1024)},
          {"POWER(2,-1)", fn::Power, {N(2), N(-1)}, N(0.5)},
          {"POWER(4,0.5)", fn::Power, {N(4), N(0.5)}, N(2)},
          {"POWER(-2,3)", fn::Power, {N(-2), N(3)}, N(-8)},
          {"POWER(-1,1E+20)", fn::Power, {N(-1), N(1e20)}, N(1)},
          {"POWER(0,0)", fn::Power, {N(0), N(0)}, N(1)},
          {"POWER(empty,empty)", fn::Power, {kEmpty, kEmpty}, N(1)},
          {"POWER(0,0.5)", fn::Power, {N(0), N(0.5)}, N(0)},
          {"POWER(-8,1/3)", fn::Power, {N(-8), N(1.0 / 3)}, N(-2)},
          {"POWER(-8,-1/3)", fn::Power, {N(-8), N(-1.0 / 3)}, N(-0.5)},
          {"POWER(-32,0.2)", fn::Power, {N(-32), N(0.2)}, N(-2)},
          {"POWER(-0.5,1/3)", fn::Power, {N(-0.5), N(1.0 / 3)}, N(-0.7937005259841)},
          {"POWER(-8,2/3)", fn::Power, {N(-8), N(2.0 / 3)}, E(kNum)},
          {"POWER(-8,0.5)", fn::Power, {N(-8), N(0.5)}, E(kNum)},
          {"POWER(0,-1)", fn::Power, {N(0), N(-1)}, E(kNum)},
          {"POWER(0,-0.5)", fn::Power, {N(0), N(-0.5)}, E(kNum)},
          {"POWER(10,400)", fn::Power, {N(10), N(400)}, E(kNum)},
          {"POWER(2,1024)", fn::Power, {N(2), N(1024)}, E(kNum)},
          {"POWER(2,-1080)", fn::Power, {N(2), N(-1080)}, E(kNum)},
          {"POWER(2,-1074)", fn::Power, {N(2), N(-1074)}, E(kNum)},
          {"POWER(0.5,1030)", fn::Power, {N(0.5), N(1030)}, E(kNum)},
          {"POWER(-0.5,1075)", fn::Power, {N(-0.5), N(1075)}, E(kNum)},
          {"POWER(0.5,1022)", fn::Power, {N(0.5), N(1022)}, N(2.2250738585072014e-308)},
          // The spreadsheet's invalid arguments, #NUM! here.
          {"LOG(0)", fn::Log, {N(0)}, E(kNum)},
          {"LOG(-1)", fn::Log, {N(-1)}, E(kNum)},
          {"LOG(empty)", fn::Log, {kEmpty}, E(kNum)},
          {"LOG(8,0)", fn::Log, {N(8), N(0)}, E(kNum)},
          {"LOG(8,-2)", fn::Log, {N(8), N(-2)}, E(kNum)},
          {"LOG(8,)", fn::Log, {N(8), Missing()}, E(kNum)},
          {"LOG(8,1)", fn::Log, {N(8), N(1)}, E(kDiv0)},
          {"LOG10(0)", fn::Log10, {N(0)}, E(kNum)},
          {"LOG10(-5)", fn::Log10, {N(-5)}, E(kNum)},
          {"LN(0)", fn::Ln, {N(0)}, E(kNum)},
          {"LN(-1)", fn::Ln, {N(-1)}, E(kNum)},
          {"SQRT(-1)", fn::Sqrt, {N(-1)}, E(kNum)},
      },
      false);
}

// ABS and SIGN read numeric text, TRUE and an empty cell as numbers, but the empty text "" is
// #VALUE!. ATAN2 takes x before y: ATAN2(-1,0) is the point (-1, 0) with angle π, and ATAN2(0,1)
// is π/2. SIN(1E+19) and TAN(1E+16) have expected values, while COS(1E+20) and SIN(1E+300) are
// #NUM!. DEGREES(1E+307) is #NUM! because 1e307 × 57.3 exceeds the largest double.
TEST(FunctionsMath, SignsAndAngles) {
  // Inexact mode, but the tolerance for SIN(PI()) is about 6e-31, so that case checks the tiny
  // remainder itself, not just that the result is near 0.
  RunTable(
      {
          {"ABS(-3)", fn::Abs, {N(-3)}, N(3)},
          {"ABS(\"-3\")", fn::Abs, {T("-3")}, N(3)},
          {"ABS(TRUE)", fn::Abs, {B(true)}, N(1)},
          {"ABS(empty)", fn::Abs, {kEmpty}, N(0)},
          {"ABS(-0)", fn::Abs, {N(-0.0)}, N(0)},
          {"ABS(\"abc\")", fn::Abs, {T("abc")}, E(kValue)},
          {"ABS(\"\")", fn::Abs, {T("")}, E(kValue)},
          {"ABS(#N/A)", fn::Abs, {E(ErrorValue::NA)}, E(ErrorValue::NA)},
          {"SIGN(-2)", fn::Sign, {N(-2)}, N(-1)},
          {"SIGN(0)", fn::Sign, {N(0)}, N(0)},
          {"SIGN(0.001)", fn::Sign, {N(0.001)}, N(1)},
          {"SIGN(-0.0000001)", fn::Sign, {N(-0.0000001)}, N(-1)},
          {"SIGN(\"3\")", fn::Sign, {T("3")}, N(1)},
          {"SIGN(TRUE)", fn::Sign, {B(true)}, N(1)},
          {"SIGN(\"abc\")", fn::Sign, {T("abc")}, E(kValue)},
          {"PI()", fn::Pi, {}, N(3.14159265358979)},
          {"SIN(PI())", fn::Sin, {N(kPi)}, N(1.22464679914735e-16)},
          {"SIN(PI()/2)", fn::Sin, {N(kPi / 2)}, N(1)},
          {"COS(0)", fn::Cos, {N(0)}, N(1)},
          {"COS(PI()/2)", fn::Cos, {N(kPi / 2)}, N(6.12323399573677e-17)},
          {"TAN(PI()/4)", fn::Tan, {N(kPi / 4)}, N(1)},
          {"TAN(PI()/2)", fn::Tan, {N(kPi / 2)}, N(1.63312393531954e+16)},
          {"SIN(2^53)", fn::Sin, {N(9007199254740992.0)}, N(-0.848925964814655)},
          {"SIN(1E+19)", fn::Sin, {N(1e19)}, N(-0.92706316604865)},
          {"TAN(1E+16)", fn::Tan, {N(1e16)}, N(-1.24517343571841)},
          // The spreadsheet's invalid argument: only noise left of an
          // angle this large.
          {"SIN(1E+300)", fn::Sin, {N(1e300)}, E(kNum)},
          {"COS(1E+20)", fn::Cos, {N(1e20)}, E(kNum)},
          {"ASIN(1)", fn::Asin, {N(1)}, N(1.5707963267949)},
          {"ASIN(2)", fn::Asin, {N(2)}, E(kNum)},
          {"ACOS(-1)", fn::Acos, {N(-1)}, N(3.14159265358979)},
          {"ACOS(\"0.5\")", fn::Acos, {T("0.5")}, N(1.0471975511966)},
          {"ACOS(1.0000001)", fn::Acos, {N(1.0000001)}, E(kNum)},
          {"ATAN(1)", fn::Atan, {N(1)}, N(0.785398163397448)},
          {"ATAN2(1,1)", fn::Atan2, {N(1), N(1)}, N(0.785398163397448)},
          {"ATAN2(-1,0)", fn::Atan2, {N(-1), N(0)}, N(3.14159265358979)},
          {"ATAN2(0,1)", fn::Atan2, {N(0), N(1)}, N(1.5707963267949)},
          {"ATAN2(1,0)", fn::Atan2, {N(1), N(0)}, N(0)},
          {"ATAN2(-1,-1)", fn::Atan2, {N(-1), N(-1)}, N(-2.35619449019235)},
          {"ATAN2(0,-1)", fn::Atan2, {N(0), N(-1)}, N(-1.5707963267949)},
          {"ATAN2(#DIV/0!,1)", fn::Atan2, {E(kDiv0), N(1)}, E(kDiv0)},
          // The spreadsheet that writes .ods gives 0: the point (0, 0) has
          // no angle.
          {"ATAN2(0,0)", fn::Atan2, {N(0), N(0)}, E(kDiv0)},
          {"DEGREES(PI())", fn::Degrees, {N(kPi)}, N(180)},
          {"DEGREES(1)", fn::Degrees, {N(1)}, N(57.2957795130823)},
          {"DEGREES(1E+307)", fn::Degrees, {N(1e307)}, E(kNum)},
          {"RADIANS(180)", fn::Radians, {N(180)}, N(3.14159265358979)},
          {"RADIANS(-90)", fn::Radians, {N(-90)}, N(-1.5707963267949)},
      },
      false);
}

TEST(FunctionsMath, NowIsTheLocalTimeAsASerialDay) {
  using namespace std::chrono;
  // Fractional days in UTC from the system clock, on the serial's scale. Taking this just before
  // and just after the call puts the instant NOW reads between `before` and `after`.
  const auto utcDays = [] {
    return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
  };
  const double before = utcDays();
  // NOW takes no arguments.
  const Value now = Call(fn::Now, {});
  const double after = utcDays();
  // ASSERT ends the test here if NOW returned no number, since the bounds below read `number`.
  ASSERT_EQ(now.kind, Value::Kind::Number);
  // Local time lies within 14 hours of UTC; the serial counts days from
  // 1899-12-30, UTC's 1970-01-01 being day 25569.
  EXPECT_GT(now.number, before - 14.0 / 24 - 1e-6);
  EXPECT_LT(now.number, after + 14.0 / 24 + 1e-6);
  // The offset from UTC is whole quarter hours.
  const double offsetMinutes = (now.number - before) * 1440.0;
  // offsetMinutes also includes the time between `before` and the call. The allowance is therefore
  // 0.01 quarter hour (9 seconds) plus the whole before-to-after window counted in quarter hours.
  // An offset of 5 h 30 min, for example, gives 330 minutes, which is 22 quarters, a whole number
  // within that allowance.
  EXPECT_NEAR(offsetMinutes / 15.0, std::round(offsetMinutes / 15.0), 0.01 + (after - before) * 1440.0 / 15.0);
}

}  // namespace
}  // namespace qel::calc
