#pragma once
// The GL control's camera: where it stands, where it looks, which way is
// up, and its projection. The getters return what the setters stored.
#include <array>

#include "numerics/vb_types.h"

namespace qel::view {

using Point3f = std::array<Single, 3>;

class GlCamera {
 public:
  void GetPosition(Single& x, Single& y, Single& z) const { Get(position_, x, y, z); }
  void GetTarget(Single& x, Single& y, Single& z) const { Get(target_, x, y, z); }
  void GetUp(Single& x, Single& y, Single& z) const { Get(up_, x, y, z); }
  void SetPosition(Single x, Single y, Single z) { position_ = {x, y, z}; }
  void SetTarget(Single x, Single y, Single z) { target_ = {x, y, z}; }
  void SetUp(Single x, Single y, Single z) { up_ = {x, y, z}; }
  void LookAt(Single px, Single py, Single pz, Single tx, Single ty, Single tz, Single ux, Single uy, Single uz) {
    SetPosition(px, py, pz);
    SetTarget(tx, ty, tz);
    SetUp(ux, uy, uz);
  }
  const Point3f& position() const { return position_; }
  const Point3f& target() const { return target_; }
  const Point3f& up() const { return up_; }

  // Orthographic extents: the half of the view the shorter side shows; the
  // longer side is widened by the view's aspect so squares stay square.
  void GetOrthoExtents(double& left, double& right, double& bottom, double& top) const {
    left = left_, right = right_, bottom = bottom_, top = top_;
  }
  void SetOrthoExtents(double left, double right, double bottom, double top) {
    left_ = left, right_ = right, bottom_ = bottom, top_ = top;
  }

  // The drag operations. Pan moves the eye and the target by dx along the
  // view's right and dy along its up; Dolly moves the eye the fraction d of
  // its distance toward the target; Pitch, Yaw turn the eye about the
  // target by the angle in degrees (about the view's right, about its up);
  // Roll turns the up vector about the line of sight (radians); ZoomFactor
  // narrows the perspective's angle by the factor.
  void Pan(Single dx, Single dy);
  void Dolly(Single d);
  void Pitch(Single degrees);
  void Yaw(Single degrees);
  void Roll(Single radians);
  void ZoomFactor(Single factor);
  // Turns the scene by the angle (radians) about the axis through the
  // target, the axis given in the view's coordinates (x right, y up, z
  // toward the eye): the eye and the up vector turn the other way. The up
  // vector comes back square to the line of sight (the look is the same),
  // so that many small turns do not let it drift.
  void TurnScene(const std::array<double, 3>& axisInView, double radians);

  double FarPlane = 10000;
  double NearPlane = -10000;
  // The perspective's field of view in degrees; a value outside 1..179
  // falls back to 45.
  double ViewAngle = 180;
  // 1 orthographic, 0 perspective.
  Long ProjectionMode = 1;

 private:
  static void Get(const Point3f& p, Single& x, Single& y, Single& z) { x = p[0], y = p[1], z = p[2]; }
  Point3f position_{0, 0, 10};
  Point3f target_{0, 0, 0};
  Point3f up_{0, 1, 0};
  double left_ = -1, right_ = 1, bottom_ = -1, top_ = 1;
};

}  // namespace qel::view
