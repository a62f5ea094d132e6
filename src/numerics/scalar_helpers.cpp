#include "numerics/scalar_helpers.h"

namespace qel {

Variant GetMax(const Variant& a, const Variant& b) { return a.toDouble() > b.toDouble() ? a : b; }

Variant GetMin(const Variant& a, const Variant& b) { return a.toDouble() < b.toDouble() ? a : b; }

double Bound(double x, double lo, double hi) {
  const double upper = x < hi ? x : hi;
  return upper > lo ? upper : lo;
}

double ULongToDouble(Long x) { return x >= 0 ? static_cast<double>(x) : static_cast<double>(x) + 2.0 * 2147483648.0; }

}  // namespace qel
