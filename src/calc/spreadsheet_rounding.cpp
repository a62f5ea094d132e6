#include "calc/spreadsheet_rounding.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace qel::calc {
namespace {

// 2^41: a double beyond it keeps 11 bits or fewer for its fraction, all of
// whose decimals are shown with 15 significant digits.
constexpr double kApproxLimit = 2199023255552.0;
constexpr double kFewUnits = kApproxTolerance;

double Pow10(int n) {
  // Exact up to 10^22; each a single correctly rounded double beyond.
  static constexpr std::array<double, 23> kExact{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return n >= 0 && n < 23 ? kExact[static_cast<std::size_t>(n)] : std::pow(10.0, n);
}

// A whole number below 2^53, each of whose units a double holds.
bool ExactWhole(double v) { return v < 9007199254740992.0 && v == std::trunc(v); }

bool FractionFitsIn11Bits(double v) {
  const double scaled = std::ldexp(v, 11);
  return std::isfinite(scaled) && scaled == std::trunc(scaled);
}

// The value scaled by 10^digits, for rounding to units; `Back` undoes it.
// Dividing by a power of ten, where digits is negative, is exact for the
// usual powers, where multiplying by 0.01 is not.
double Scaled(double v, int digits) { return digits >= 0 ? v * Pow10(digits) : v / Pow10(-digits); }
double Back(double v, int digits) { return digits >= 0 ? v / Pow10(digits) : v * Pow10(-digits); }

template <typename RoundUnits>
double RoundScaled(double x, int digits, RoundUnits roundUnits) {
  if (!std::isfinite(x) || x == 0) return x;
  if (digits > 20) return x;       // below anything a double holds of it
  if (digits < -308) return 0.0;   // beyond the largest double
  const bool negative = std::signbit(x);
  double v = std::fabs(x);
  if (digits > 0 && v > DBL_MAX / 1e20) return x;
  v = Back(roundUnits(Scaled(v, digits)), digits);
  return negative ? -v : v;
}

}  // namespace

double ApproxValue(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  const bool negative = std::signbit(x);
  double v = std::fabs(x);
  if (v > kApproxLimit || v == std::trunc(v) || FractionFitsIn11Bits(v)) return x;
  const int shift = 14 - static_cast<int>(std::floor(std::log10(v)));
  const double factor = Pow10(std::abs(shift));
  v = shift < 0 ? v / factor : v * factor;
  if (!std::isfinite(v)) return x;
  v = std::round(v);
  v = shift < 0 ? v * factor : v / factor;
  if (!std::isfinite(v)) return x;
  return negative ? -v : v;
}

double ApproxFloor(double x) { return std::floor(ApproxValue(x)); }
double ApproxCeil(double x) { return std::ceil(ApproxValue(x)); }

bool ApproxEqual(double a, double b) {
  if (a == b) return true;
  if (a == 0 || b == 0) return false;
  const double d = std::fabs(a - b);
  if (!std::isfinite(d) || d >= std::fabs(a) * kFewUnits || d >= std::fabs(b) * kFewUnits) return false;
  // Whole numbers a double holds exactly differ by what they show (2^52+1
  // is not 2^52).
  return !(ExactWhole(d) && ExactWhole(std::fabs(a)) && ExactWhole(std::fabs(b)));
}

double ApproxAdd(double a, double b) {
  if (((a < 0 && b > 0) || (a > 0 && b < 0)) && ApproxEqual(a, -b)) return 0;
  return a + b;
}

double ApproxSub(double a, double b) {
  if (((a < 0 && b < 0) || (a > 0 && b > 0)) && ApproxEqual(a, b)) return 0;
  return a - b;
}

double RoundHalfAway(double x, int digits) {
  if (digits == 0 && std::isfinite(x)) return std::round(x);
  return RoundScaled(x, digits, [](double v) {
    // The half counts from a few units of the last bit below it: the
    // correction grows with the digits before the point, as the units
    // of the last bit do.
    static constexpr std::array<double, 16> kCorrection{0,    9e-1,  9e-2,  9e-3,  9e-4,  9e-5,  9e-6,  9e-7,
                                                        9e-8, 9e-9,  9e-10, 9e-11, 9e-12, 9e-13, 9e-14, 9e-15};
    const int exponent = v > 0 ? static_cast<int>(std::floor(std::log10(v))) : 0;
    const int index = exponent < 0 ? 15 : exponent >= 14 ? 0 : 15 - exponent;
    return std::floor(v + 0.5 + kCorrection[static_cast<std::size_t>(index)]);
  });
}

double RoundTowardZero(double x, int digits) { return RoundScaled(x, digits, ApproxFloor); }
double RoundAwayFromZero(double x, int digits) { return RoundScaled(x, digits, ApproxCeil); }

}  // namespace qel::calc
