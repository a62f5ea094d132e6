#pragma once
// Double 3-vectors and 3 x 3 matrices of the geometry and the view. A matrix
// column is read as a vector. Routines marked "alias-safe" compute into a
// local and copy out at the end, so their output may be one of their inputs.
#include <cmath>

#include "numerics/user_port.h"
#include "numerics/vec3.h"
#include "numerics/warning_log.h"

namespace qel {

// dst = src (alias-safe).
template <DoubleVector S, DoubleVector D>
void Copy3(const S& src, D& dst) {
  detail::Store3(dst, detail::Load3(src));
}

template <DoubleVector A, DoubleVector B>
double Dot3(const A& a, const B& b) {
  return Dot(detail::AsVec3(a), detail::AsVec3(b));
}

// c = a x b (alias-safe).
template <DoubleVector A, DoubleVector B, DoubleVector C>
void Cross3(const A& a, const B& b, C& c) {
  detail::Store3(c, Cross(detail::AsVec3(a), detail::AsVec3(b)).v);
}

// Length without any warning. A table shorter than three elements raises the
// subscript error to the caller.
template <DoubleVector V>
double normseule(const V& v) {
  const auto x = detail::Load3(v);
  return std::pow(x[0] * x[0] + x[1] * x[1] + x[2] * x[2], 0.5);
}

// Length; a zero vector gives 0 and a log-only warning, since it may happen
// for many cells of one call. Any other failure is reported with the
// question box and gives 0.
template <DoubleVector V>
double norm(UserPort& port, const V& v) {
  try {
    const auto x = detail::Load3(v);
    const double sum = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    if (sum == 0) {
      PetiteErreur(port, "_normfaute norme nulle ");
      return 0;
    }
    return std::pow(sum, 0.5);
  } catch (const VbError&) {
    PetiteErreur(port, "normfaute");
    return 0;
  }
}

namespace detail {
template <DoubleMatrix M>
Vec3 Column(const M& m, int col) {
  return Vec3(m(1, col), m(2, col), m(3, col));
}
}  // namespace detail

// Length of column col of m.
template <DoubleMatrix M>
double ColumnNorm(const M& m, int col) {
  return normseule(detail::Column(m, col));
}

// Column c of m = (column a x column b) / (|column a| |column b|): a unit
// column when a and b are perpendicular, which completes an orthonormal
// frame. A zero column a or b raises the division-by-zero error (alias-safe).
template <DoubleMatrix M>
void OrthoColumn(M& m, int a, int b, int c) {
  Vec3 cross;
  Cross3(detail::Column(m, a), detail::Column(m, b), cross);
  const double den = ColumnNorm(m, a) * ColumnNorm(m, b);
  if (den == 0) throw DivisionByZeroError();
  for (int i = 1; i <= 3; ++i) m(i, c) = cross(i) / den;
}

}  // namespace qel
