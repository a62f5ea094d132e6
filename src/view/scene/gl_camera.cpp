#include "view/scene/gl_camera.h"

#include <cmath>

#include "numerics/constants.h"

namespace qel::view {

namespace {

using V = std::array<double, 3>;

V Of(const Point3f& p) { return {p[0], p[1], p[2]}; }
Point3f To(const V& v) { return {static_cast<Single>(v[0]), static_cast<Single>(v[1]), static_cast<Single>(v[2])}; }
V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Add(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V Scale(const V& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V Unit(const V& a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 0 ? Scale(a, 1 / n) : V{0, 0, 0};
}
// v turned by angle (radians) about the unit axis k.
V Turn(const V& v, const V& k, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return Add(Add(Scale(v, c), Scale(Cross(k, v), s)), Scale(k, Dot(k, v) * (1 - c)));
}

}  // namespace

void GlCamera::Pan(Single dx, Single dy) {
  const V sight = Unit(Sub(Of(target_), Of(position_)));
  const V right = Unit(Cross(sight, Of(up_)));
  const V up = Unit(Cross(right, sight));
  const V shift = Add(Scale(right, -dx), Scale(up, -dy));
  position_ = To(Add(Of(position_), shift));
  target_ = To(Add(Of(target_), shift));
}

void GlCamera::Dolly(Single d) {
  const V toTarget = Sub(Of(target_), Of(position_));
  position_ = To(Add(Of(position_), Scale(toTarget, d)));
}

void GlCamera::Pitch(Single degrees) {
  const V eye = Sub(Of(position_), Of(target_));
  const V right = Unit(Cross(Scale(eye, -1), Of(up_)));
  position_ = To(Add(Of(target_), Turn(eye, right, degrees * kDegree)));
  up_ = To(Turn(Of(up_), right, degrees * kDegree));
}

void GlCamera::Yaw(Single degrees) {
  const V eye = Sub(Of(position_), Of(target_));
  position_ = To(Add(Of(target_), Turn(eye, Unit(Of(up_)), degrees * kDegree)));
}

void GlCamera::Roll(Single radians) {
  const V sight = Unit(Sub(Of(target_), Of(position_)));
  up_ = To(Turn(Of(up_), sight, radians));
}

void GlCamera::ZoomFactor(Single factor) {
  if (factor > 0) ViewAngle = ViewAngle / factor;
}

void GlCamera::TurnScene(const std::array<double, 3>& axisInView, double radians) {
  const V eye = Sub(Of(position_), Of(target_));
  const V back = Unit(eye);
  const V right = Unit(Cross(Of(up_), back));
  // An up vector along the line of sight leaves no view plane to turn in.
  if (radians == 0 || Dot(right, right) == 0) return;
  const V up = Cross(back, right);
  const V axis = Unit(Add(Add(Scale(right, axisInView[0]), Scale(up, axisInView[1])), Scale(back, axisInView[2])));
  if (Dot(axis, axis) == 0) return;
  position_ = To(Add(Of(target_), Turn(eye, axis, -radians)));
  up_ = To(Turn(up, axis, -radians));
}

}  // namespace qel::view
