// The functions that take a number to a whole number or a whole multiple:
// the factorial, the odd or even integer away from zero, and the multiples
// FLOOR.MATH and CEILING.MATH round to. Every argument is read as one
// value and compared as a number before anything counts with it, so no
// size of argument (1E+10, -1E+308) is converted beyond what a type holds.
// Where the spreadsheet that writes .ods reports an invalid argument, the
// result is #NUM!, as in the other functions of numbers.
#include <cmath>

#include "calc/functions.h"
#include "calc/spreadsheet_rounding.h"
#include "calc/value_coercion.h"

namespace qel::calc::functions {
namespace {

// The largest factorial a double holds: 170! is about 7.3E+306.
constexpr double kLargestFactorial = 170;

double NumberArg(CallArguments& args, std::size_t i, double absent) {
  return i < args.size() && !args.missing(i) ? ToNumber(args.scalar(i)) : absent;
}

// The integer at or beyond |x| of the given parity (1 odd, 0 even), with
// the sign of x; 0 counts as positive. Beyond 2^53 every double is even and
// the next integer is not there: the value stays as it is, as the
// spreadsheet leaves it.
Value AwayToParity(double x, double parity) {
  double whole = ApproxCeil(std::fabs(x));
  if (std::fmod(whole, 2) != parity) whole += 1;
  return NumberResult(x < 0 ? -whole : whole);
}

// The multiple of |significance| (1 where left out) reached by rounding
// x/|significance| with `round`; for a negative x and a mode other than 0
// the other way (toward zero for FLOOR.MATH, away from it for
// CEILING.MATH). A significance 0 gives 0.
Value MultipleOf(CallArguments& args, double (*round)(double), double (*other)(double)) {
  const double x = NumberArg(args, 0, 0);
  const double s = std::fabs(NumberArg(args, 1, 1));
  const double mode = NumberArg(args, 2, 0);
  if (x == 0 || s == 0) return Value::Of(0);
  const double q = x / s;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  return NumberResult((x < 0 && mode != 0 ? other(q) : round(q)) * s);
}

}  // namespace

// n! of the whole part of a number from 0 to 170; a negative number, or
// one beyond, has none.
Value Fact(CallArguments& args) {
  const double x = NumberArg(args, 0, 0);
  if (!(x >= 0) || std::trunc(x) > kLargestFactorial) Fail(ErrorValue::Num);
  double product = 1;
  for (int k = 2; k <= static_cast<int>(std::trunc(x)); ++k) product *= k;
  return Value::Of(product);
}

Value Odd(CallArguments& args) { return AwayToParity(NumberArg(args, 0, 0), 1); }

Value Even(CallArguments& args) { return AwayToParity(NumberArg(args, 0, 0), 0); }

Value FloorMath(CallArguments& args) { return MultipleOf(args, ApproxFloor, ApproxCeil); }

Value CeilingMath(CallArguments& args) { return MultipleOf(args, ApproxCeil, ApproxFloor); }

}  // namespace qel::calc::functions
