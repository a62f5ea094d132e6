#pragma once
// The larger or smaller of two values, a clamp, and a 32-bit value read as
// unsigned.
#include "numerics/variant.h"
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

}  // namespace qel
