#pragma once
// 3-vectors of the computation engines (thruster axes, ray tests, heat flux,
// sputtering).
//
// Representation: these routines run in the innermost loops of the ray
// tracing and the heat flux, so the engines keep their vectors as Vec3
// (three Doubles on the stack, checked 1-based access). A Variant table
// (VbArray<Variant, 1>, elements 1..3) is accepted too, for a caller that
// holds cell texts or empty elements: an empty element reads as 0 and every
// result is written back as a Double number. Arithmetic is always in Double.
//
// Every routine reads its inputs before writing its output, so the output
// may be any of its inputs.
#include <cmath>
#include <type_traits>
#include <utility>

#include "numerics/vec3.h"

namespace qel {

namespace detail {
template <typename D, typename S>
void CopyElement(D& d, const S& s) {
  if constexpr (std::is_assignable_v<D&, const S&>) {
    d = s;
  } else {
    d = Num(s);
  }
}
}  // namespace detail

// dst(i) = src(i), i = 1..3.
template <NumberVector S, NumberVector D>
void Copy3V(const S& src, D& dst) {
  for (int i = 1; i <= 3; ++i) detail::CopyElement(dst(i), src(i));
}

// dst(i) = src(i) for every index of src (dst must hold those indices).
template <typename D, typename S>
void CopyVectorV(D& dst, const S& src) {
  for (int i = src.lbound(1); i <= src.ubound(1); ++i) detail::CopyElement(dst(i), src(i));
}

// dst(i, j, k) = src(i, j, k) over the three index ranges of src.
template <typename T, typename U>
void CopyArray3V(VbArray<T, 3>& dst, const VbArray<U, 3>& src) {
  for (int i = src.lbound(1); i <= src.ubound(1); ++i)
    for (int j = src.lbound(2); j <= src.ubound(2); ++j)
      for (int k = src.lbound(3); k <= src.ubound(3); ++k) detail::CopyElement(dst(i, j, k), src(i, j, k));
}

// Exchanges arr(i) and arr(j).
template <typename A>
void SwapItemsV(A& arr, Long i, Long j) {
  auto t = arr(i);
  arr(i) = arr(j);
  arr(j) = std::move(t);
}

template <NumberVector A, NumberVector B>
double Dot3V(const A& a, const B& b) {
  return Dot(detail::AsVec3(a), detail::AsVec3(b));
}

// Euclidean length; 0 for the zero vector.
template <NumberVector V>
double NormV(const V& v) {
  const auto x = detail::Load3(v);
  const double sum = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  return sum != 0 ? std::pow(sum, 0.5) : 0.0;
}

// n = |v|; out = v / n when n is not 0, else out is left as it was. Callers
// test n for 0.
template <NumberVector V, NumberVector O>
void Normalise1(const V& v, O& out, double& n) {
  const auto x = detail::Load3(v);
  n = NormV(v);
  if (n == 0) return;
  const double inv = 1 / n;
  detail::Store3(out, {x[0] * inv, x[1] * inv, x[2] * inv});
}

// out = k v.
template <NumberVector V, NumberVector O>
void VecScaleV(const V& v, double k, O& out) {
  const auto x = detail::Load3(v);
  detail::Store3(out, {k * x[0], k * x[1], k * x[2]});
}

// out = a + k d.
template <NumberVector D, NumberVector A, NumberVector O>
void VecAddScaledV(const D& d, double k, const A& a, O& out) {
  const auto x = detail::Load3(d);
  const auto y = detail::Load3(a);
  detail::Store3(out, {y[0] + k * x[0], y[1] + k * x[1], y[2] + k * x[2]});
}

// out = a + t d: the point at parameter t on the ray from a along d.
template <NumberVector D, NumberVector A, NumberVector O>
void PointOnRayV(const D& d, double t, const A& a, O& out) {
  VecAddScaledV(d, t, a, out);
}

// out = k1 a + k2 b.
template <NumberVector A, NumberVector B, NumberVector O>
void VecLinCombV(const A& a, double k1, const B& b, double k2, O& out) {
  const auto x = detail::Load3(a);
  const auto y = detail::Load3(b);
  detail::Store3(out, {k1 * x[0] + k2 * y[0], k1 * x[1] + k2 * y[1], k1 * x[2] + k2 * y[2]});
}

// out = a x b.
template <NumberVector A, NumberVector B, NumberVector O>
void CrossV(const A& a, const B& b, O& out) {
  detail::Store3(out, Cross(detail::AsVec3(a), detail::AsVec3(b)).v);
}

// The positive terms of a x b: (a2 b3, a3 b1, a1 b2). The heat flux bounds
// each half separately; CrossPlusV + CrossMinusV = CrossV.
template <NumberVector A, NumberVector B, NumberVector O>
void CrossPlusV(const A& a, const B& b, O& out) {
  const auto x = detail::Load3(a);
  const auto y = detail::Load3(b);
  detail::Store3(out, {x[1] * y[2], x[2] * y[0], x[0] * y[1]});
}

// The negative terms of a x b: (-a3 b2, -a1 b3, -a2 b1).
template <NumberVector A, NumberVector B, NumberVector O>
void CrossMinusV(const A& a, const B& b, O& out) {
  const auto x = detail::Load3(a);
  const auto y = detail::Load3(b);
  detail::Store3(out, {-x[2] * y[1], -x[0] * y[2], -x[1] * y[0]});
}

}  // namespace qel
