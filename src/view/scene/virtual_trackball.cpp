#include "view/scene/virtual_trackball.h"

#include <cmath>

#include "numerics/constants.h"

namespace qel::view {

namespace {

Integer Size(Single v) { return static_cast<Integer>(CInt(v)); }

}  // namespace

void VecCross(const Vec4f& a, const Vec4f& b, Vec4f& c) {
  const Vec4f r{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], c[3]};
  c = r;
}

void VecScaleAdd(const Vec4f& a, Single s, const Vec4f& b, Vec4f& c) {
  for (int k = 0; k < 3; ++k) c[k] = a[k] * s + b[k];
}

void VecCopy(const Vec4f& a, Vec4f& b) {
  for (int k = 0; k < 3; ++k) b[k] = a[k];
}

Single VecLength(const Vec4f& a) {
  const Single sum = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  return std::sqrt(sum);
}

void VirtualTrackball::ProjectToSphere(Integer X, Integer Y, Integer W, Integer H, Vec4f& v) {
  if (W == 0 || H == 0) {
    v = {0, 0, 1, v[3]};
    return;
  }
  const auto a = static_cast<Single>(static_cast<double>(X * 2) / W - 1);
  const auto b = static_cast<Single>(static_cast<double>((H - Y) * 2) / H - 1);
  const double d = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
  const auto z = static_cast<Single>(d < 1 ? std::cos(kPi / 2 * d) : std::cos(kPi / 2));
  v[0] = a, v[1] = b, v[2] = z;
  const Single length = VecLength(v);
  if (length != 0)
    for (int k = 0; k < 3; ++k) v[k] /= length;
}

void VirtualTrackball::TrackballDown(Integer Button, Integer X, Integer Y) {
  if (Button != 1) return;
  tracking_ = true;
  moved_ = false;
  pressX_ = X;
  pressY_ = Y;
  ProjectToSphere(X, Y, Size(GlViewWidth), Size(GlViewHeight), last_);
}

void VirtualTrackball::TrackballMove(Integer Button, Integer X, Integer Y) {
  if (Button != 1 || !tracking_) return;
  Vec4f c{};
  ProjectToSphere(X, Y, Size(GlViewWidth), Size(GlViewHeight), c);
  Vec4f difference{};
  VecScaleAdd(c, -1, last_, difference);
  TrackAngle = 90 * VecLength(difference);
  VecCross(last_, c, TrackAxis);
  VecCopy(c, last_);
}

void VirtualTrackball::TrackballUp(Integer Button, Integer X, Integer Y) {
  if (Button != 1) return;
  tracking_ = false;
  if (X == pressX_ && Y == pressY_) {
    TrackAngle = 0;
    moved_ = false;
  } else {
    moved_ = true;
  }
}

}  // namespace qel::view
