// The spreadsheet's functions of numbers. Each argument is read as one
// value and converted as the spreadsheet converts it (a text that spells a
// number counts as that number); an argument's error is the result. Where
// the spreadsheet that writes .ods reports an invalid argument (the root
// of a negative number, the logarithm of 0), the result is #NUM!, the error
// value of an .xlsx for a result outside the numbers.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <numbers>
#include <optional>

#include "calc/formula_fault.h"
#include "calc/functions.h"
#include "calc/spreadsheet_rounding.h"
#include "calc/value_coercion.h"

namespace qel::calc::functions {
namespace {

constexpr double kPi = std::numbers::pi;
// The sine of a number beyond this is only noise of its last bits.
constexpr double kTrigonometryLimit = 18446744073709551616.0;  // 2^64

double Arg(CallArguments& args, std::size_t i) { return ToNumber(args.scalar(i)); }
double ArgOr(CallArguments& args, std::size_t i, double absent) {
  return i < args.size() ? Arg(args, i) : absent;
}

// A count of decimals, truncated as the spreadsheet truncates it (2.9 is
// 2, -0.5 is 0), kept to what a double can mean.
int Digits(double d) { return std::clamp(WholeNumber(d), -400, 400); }

Value Trigonometric(CallArguments& args, double (*f)(double)) {
  const double x = Arg(args, 0);
  if (std::fabs(x) > kTrigonometryLimit) Fail(ErrorValue::Num);
  return NumberResult(f(x));
}

// Days from 1970-01-01 to a date of the Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// An odd root of a negative number (POWER(-8,1/3) is -2), as the
// spreadsheet takes it; none where the exponent is no reciprocal of an
// odd integer.
std::optional<double> OddRoot(double base, double exponent) {
  const double n = ApproxValue(1 / exponent);
  if (n != std::trunc(n) || std::fmod(n, 2) == 0) return std::nullopt;
  return -std::pow(-base, exponent);
}

// CEILING and FLOOR where the multiple is taken of the significance's size
// (SpreadsheetRules::multiplesBySignificanceSize): the multiple of the significance's size
// that `round` (toward +infinity or -infinity) gives; a number and a
// significance of opposite signs have none.
Value MultipleOfSize(double x, double s, double (*round)(double)) {
  if ((x < 0) != (s < 0)) Fail(ErrorValue::Num);
  const double size = std::fabs(s), q = x / size;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  return NumberResult(round(q) * size);
}

}  // namespace

Value Abs(CallArguments& args) { return NumberResult(std::fabs(Arg(args, 0))); }

Value Acos(CallArguments& args) {
  const double x = Arg(args, 0);
  if (x < -1 || x > 1) Fail(ErrorValue::Num);
  return NumberResult(std::acos(x));
}

Value Asin(CallArguments& args) {
  const double x = Arg(args, 0);
  if (x < -1 || x > 1) Fail(ErrorValue::Num);
  return NumberResult(std::asin(x));
}

Value Atan(CallArguments& args) { return NumberResult(std::atan(Arg(args, 0))); }

// ATAN2(x, y): the angle of the point (x, y), from -pi to pi.
Value Atan2(CallArguments& args) {
  const double x = Arg(args, 0), y = Arg(args, 1);
  if (x == 0 && y == 0) Fail(ErrorValue::Div0);
  return NumberResult(std::atan2(y, x));
}

// The multiple of the significance at or above the number (toward zero for
// a negative number and a positive significance, away from it for both
// negative); 0 for a significance 0; a positive number with a negative
// significance has none. Where the workbook's spreadsheet takes the
// significance's size, the number and the significance share their sign
// (else none) and the multiple is the one toward +infinity (CEILING(-2.1,-1)
// is -2).
Value Ceiling(CallArguments& args) {
  if (args.size() < 2)
    throw FormulaRefused{FormulaFault::Unevaluated, "CEILING without its significance"};
  const double x = Arg(args, 0), s = Arg(args, 1);
  if (x == 0 || s == 0) return Value::Of(0);
  if (args.rules().multiplesBySignificanceSize) return MultipleOfSize(x, s, ApproxCeil);
  if (x > 0 && s < 0) Fail(ErrorValue::Num);
  const double q = x / s;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  return NumberResult(ApproxCeil(q) * s);
}

Value Cos(CallArguments& args) { return Trigonometric(args, [](double v) { return std::cos(v); }); }

Value Degrees(CallArguments& args) { return NumberResult(Arg(args, 0) * (180.0 / kPi)); }

Value Exp(CallArguments& args) { return NumberResult(std::exp(Arg(args, 0))); }

// As CEILING, downward; a significance 0 divides by zero (where the
// significance's size is taken it gives 0, and the multiple is the one
// toward -infinity).
Value Floor(CallArguments& args) {
  if (args.size() < 2) throw FormulaRefused{FormulaFault::Unevaluated, "FLOOR without its significance"};
  const double x = Arg(args, 0), s = Arg(args, 1);
  if (x == 0) return Value::Of(0);
  if (args.rules().multiplesBySignificanceSize) return s == 0 ? Value::Of(0) : MultipleOfSize(x, s, ApproxFloor);
  if (s == 0) Fail(ErrorValue::Div0);
  if (x > 0 && s < 0) Fail(ErrorValue::Num);
  const double q = x / s;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  return NumberResult(ApproxFloor(q) * s);
}

// Down to the integer at or below the value seen (INT(-0.5) is -1).
Value Int(CallArguments& args) { return NumberResult(ApproxFloor(Arg(args, 0))); }

Value Ln(CallArguments& args) {
  const double x = Arg(args, 0);
  if (x <= 0) Fail(ErrorValue::Num);
  return NumberResult(std::log(x));
}

Value Log(CallArguments& args) {
  const double x = Arg(args, 0), base = ArgOr(args, 1, 10);
  if (x <= 0 || base <= 0) Fail(ErrorValue::Num);
  if (base == 1) Fail(ErrorValue::Div0);
  if (base == 10) return NumberResult(std::log10(x));
  if (base == 2) return NumberResult(std::log2(x));
  return NumberResult(std::log(x) / std::log(base));
}

Value Log10(CallArguments& args) {
  const double x = Arg(args, 0);
  if (x <= 0) Fail(ErrorValue::Num);
  return NumberResult(std::log10(x));
}

// The remainder with the divisor's sign. A quotient within the digits a
// person sees of an integer leaves none (MOD(0.3,0.1) is 0). Beyond 2^41 no
// digit of the quotient's fraction shows: two whole numbers keep the exact
// remainder of the two doubles (MOD(1E+20,3) is 1), but a number with a
// fraction leaves a remainder made only of the rounding of its digits
// (MOD(1E+20,0.001) would read 0.00083): #NUM!, as the spreadsheet that
// writes .xlsx gives it, rather than that remainder in silence.
Value Mod(CallArguments& args) {
  const double x = Arg(args, 0), y = Arg(args, 1);
  if (y == 0) Fail(ErrorValue::Div0);
  const double q = x / y;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  const auto inRange = [y](double r) { return y > 0 ? r >= 0 && r < y : r <= 0 && r > y; };
  if (std::fabs(q) < 2199023255552.0) {
    const double r = ApproxSub(x, ApproxFloor(q) * y);
    if (inRange(r)) return NumberResult(r);
  } else if (x != std::trunc(x) || y != std::trunc(y)) {
    Fail(ErrorValue::Num);
  }
  double r = std::fmod(x, y);
  if (r != 0 && (r < 0) != (y < 0)) r += y;
  // A small remainder of the other sign taken up by a far larger divisor
  // (MOD(-2.5,1E20)) lies within the divisor by less than a double can
  // hold: no number of the range is the answer.
  if (!inRange(r)) Fail(ErrorValue::Num);
  return NumberResult(r);
}

// The local date and time as a serial day number: days since 1899-12-30,
// the time of day as its fraction.
Value Now(CallArguments&) {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto whole = floor<seconds>(now);
  const std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) Fail(ErrorValue::Num);
  const long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                       static_cast<unsigned>(local.tm_mday)) -
                         DaysFromCivil(1899, 12, 30);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         duration<double>(now - whole).count();
  return NumberResult(static_cast<double>(days) + seconds / 86400.0);
}

Value Pi(CallArguments&) { return Value::Of(kPi); }

// POWER(0,0) is 1 and 0 to a negative power #NUM!, as the spreadsheet
// has them; a negative base takes an integer power or an odd root.
Value Power(CallArguments& args) {
  const double base = Arg(args, 0), exponent = Arg(args, 1);
  if (base == 0 && exponent < 0) Fail(ErrorValue::Num);
  double r = 0;
  if (base < 0 && exponent != std::trunc(exponent)) {
    const auto root = OddRoot(base, exponent);
    if (!root) Fail(ErrorValue::Num);
    r = *root;
  } else {
    r = std::pow(base, exponent);
  }
  // Too small for a double's full digits (0, or below its least normal
  // number): the spreadsheet gives no number either.
  if (base != 0 && std::fabs(r) < std::numeric_limits<double>::min()) Fail(ErrorValue::Num);
  return NumberResult(r);
}

// The integer part of the quotient, toward zero.
Value Quotient(CallArguments& args) {
  const double x = Arg(args, 0), y = Arg(args, 1);
  if (y == 0) Fail(ErrorValue::Div0);
  const double q = x / y;
  if (!std::isfinite(q)) Fail(ErrorValue::Num);
  return NumberResult(q < 0 ? -ApproxFloor(-q) : ApproxFloor(q));
}

Value Radians(CallArguments& args) { return NumberResult(Arg(args, 0) * (kPi / 180.0)); }

Value Round(CallArguments& args) {
  const double x = Arg(args, 0);
  return NumberResult(RoundHalfAway(x, Digits(ArgOr(args, 1, 0))));
}

Value RoundDown(CallArguments& args) {
  const double x = Arg(args, 0);
  return NumberResult(RoundTowardZero(x, Digits(ArgOr(args, 1, 0))));
}

Value RoundUp(CallArguments& args) {
  const double x = Arg(args, 0);
  return NumberResult(RoundAwayFromZero(x, Digits(ArgOr(args, 1, 0))));
}

Value Sign(CallArguments& args) {
  const double x = Arg(args, 0);
  return Value::Of(x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0);
}

Value Sin(CallArguments& args) { return Trigonometric(args, [](double v) { return std::sin(v); }); }

Value Sqrt(CallArguments& args) {
  const double x = Arg(args, 0);
  if (x < 0) Fail(ErrorValue::Num);
  return NumberResult(std::sqrt(x));
}

Value Tan(CallArguments& args) { return Trigonometric(args, [](double v) { return std::tan(v); }); }

Value Trunc(CallArguments& args) {
  const double x = Arg(args, 0);
  return NumberResult(RoundTowardZero(x, Digits(ArgOr(args, 1, 0))));
}

}  // namespace qel::calc::functions
