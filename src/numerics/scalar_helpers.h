#pragma once
// The larger or smaller of two values, a clamp, a 32-bit value read as
// unsigned, and a checked division.
#include "numerics/variant.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

// a when a > b, otherwise b (so b on a tie), by the values held.
Variant GetMax(const Variant& a, const Variant& b);
// a when a < b, otherwise b (so b on a tie), by the values held.
Variant GetMin(const Variant& a, const Variant& b);
// x clamped into [lo, hi]; lo when lo > hi.
double Bound(double x, double lo, double hi);
// The 32 bits of x read as an unsigned number.
double ULongToDouble(Long x);

// a / b, raising the run-time error where the quotient would be an infinity
// or not a number: the division-by-zero error, or the overflow error for 0 / 0.
inline double Divide(double a, double b) {
  if (b == 0) throw a == 0 ? OverflowError() : DivisionByZeroError();
  return a / b;
}

}  // namespace qel
