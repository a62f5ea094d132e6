#pragma once
// Small fixed-size vectors and matrices of the engine, indexed from 1 like
// the tables they replace, with every access checked (an index outside 1..3
// raises the subscript error). They live on the stack, so the per-cell loops
// of the geometry, the ray tests and the heat flux allocate nothing.
//
// The vector routines accept these types and the equivalent checked tables
// (VbArray<double, 1>, and for the computation routines VbArray<Variant, 1>),
// in any mix; the concepts below name what each routine takes.
#include <array>
#include <concepts>

#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

// A 3-vector of Doubles indexed 1..3; zero when default-made.
struct Vec3 {
  std::array<double, 3> v{};

  constexpr Vec3() = default;
  constexpr Vec3(double x, double y, double z) : v{x, y, z} {}

  double& operator()(int i) {
    if (i < 1 || i > 3) throw SubscriptError();
    return v[static_cast<std::size_t>(i - 1)];
  }
  double operator()(int i) const {
    if (i < 1 || i > 3) throw SubscriptError();
    return v[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int lbound(int = 1) { return 1; }
  static constexpr int ubound(int = 1) { return 3; }

  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Vector arithmetic in Double, element by element from element 1, exactly as
// the hand-written expressions it replaces: results stay bit-identical.
constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
  return Vec3(a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2]);
}
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
  return Vec3(a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2]);
}
constexpr Vec3 operator-(const Vec3& a) { return Vec3(-a.v[0], -a.v[1], -a.v[2]); }
constexpr Vec3 operator*(const Vec3& a, double s) { return Vec3(a.v[0] * s, a.v[1] * s, a.v[2] * s); }
constexpr Vec3 operator*(double s, const Vec3& a) { return Vec3(s * a.v[0], s * a.v[1], s * a.v[2]); }
// Each element divided by s (not multiplied by 1 / s, which may round differently).
constexpr Vec3 operator/(const Vec3& a, double s) { return Vec3(a.v[0] / s, a.v[1] / s, a.v[2] / s); }

// a1 b1 + a2 b2 + a3 b3, summed in that order.
constexpr double Dot(const Vec3& a, const Vec3& b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

// a x b.
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.v[1] * b.v[2] - a.v[2] * b.v[1], a.v[2] * b.v[0] - a.v[0] * b.v[2], a.v[0] * b.v[1] - a.v[1] * b.v[0]);
}

// A 3 x 3 matrix indexed (1..3, 1..3), first index the row; zero when default-made.
template <typename T>
struct Mat3Of {
  std::array<T, 9> m{};

  T& operator()(int r, int c) { return m[offset(r, c)]; }
  T operator()(int r, int c) const { return m[offset(r, c)]; }
  static constexpr int lbound(int = 1) { return 1; }
  static constexpr int ubound(int = 1) { return 3; }

 private:
  static std::size_t offset(int r, int c) {
    if (r < 1 || r > 3 || c < 1 || c > 3) throw SubscriptError();
    return static_cast<std::size_t>((r - 1) * 3 + (c - 1));
  }
};
using Mat3 = Mat3Of<double>;   // geometry frames
using Mat3f = Mat3Of<Single>;  // the rotation matrix of a quaternion

// A quaternion: four Singles indexed 1..4, the scalar part first (w, x, y, z).
struct Quat {
  std::array<Single, 4> q{};

  constexpr Quat() = default;
  constexpr Quat(Single w, Single x, Single y, Single z) : q{w, x, y, z} {}

  Single& operator()(int i) {
    if (i < 1 || i > 4) throw SubscriptError();
    return q[static_cast<std::size_t>(i - 1)];
  }
  Single operator()(int i) const {
    if (i < 1 || i > 4) throw SubscriptError();
    return q[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int lbound(int = 1) { return 1; }
  static constexpr int ubound(int = 1) { return 4; }
};

// A Double 3-vector: the geometry's and the view's vectors.
template <typename V>
concept DoubleVector = std::same_as<V, Vec3> || std::same_as<V, VbArray<double, 1>>;

// A vector of the computation routines: numbers, or Variants whose empty
// elements read as 0 and which receive Double numbers.
template <typename V>
concept NumberVector = DoubleVector<V> || std::same_as<V, VbArray<Variant, 1>>;

template <typename M>
concept DoubleMatrix = std::same_as<M, Mat3> || std::same_as<M, VbArray<double, 2>>;

template <typename M>
concept SingleMatrix = std::same_as<M, Mat3f> || std::same_as<M, VbArray<Single, 2>>;

template <typename Q>
concept Quaternion = std::same_as<Q, Quat> || std::same_as<Q, VbArray<Single, 1>>;

// The number an element holds.
inline double Num(double d) { return d; }
inline double Num(const Variant& v) { return v.toDouble(); }

namespace detail {
// Reads elements 1..3 as numbers (a shorter table raises the subscript error).
template <NumberVector V>
std::array<double, 3> Load3(const V& v) {
  return {Num(v(1)), Num(v(2)), Num(v(3))};
}
// Writes elements 1..3; a Variant element receives a Double number.
template <NumberVector V>
void Store3(V& out, const std::array<double, 3>& r) {
  out(1) = r[0];
  out(2) = r[1];
  out(3) = r[2];
}
template <NumberVector V>
Vec3 AsVec3(const V& v) {
  const auto x = Load3(v);
  return Vec3(x[0], x[1], x[2]);
}
// A Vec3 always has elements 1..3: no check and no copy in the hot loops.
inline std::array<double, 3> Load3(const Vec3& v) { return v.v; }
inline void Store3(Vec3& out, const std::array<double, 3>& r) { out.v = r; }
inline const Vec3& AsVec3(const Vec3& v) { return v; }
}  // namespace detail

}  // namespace qel
