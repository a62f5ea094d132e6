#pragma once
// The virtual trackball: left-button drags in the 3D view projected onto a
// unit sphere seen from the front; each move keeps the rotation between
// its two sphere points, an angle in degrees (TrackAngle) and an axis, not
// normalised (TrackAxis). The main window calls it before the view
// object's mouse handlers.
#include <array>

#include "numerics/vb_types.h"

namespace qel::view {

using Vec4f = std::array<Single, 4>;  // x, y, z in 0..2

class VirtualTrackball {
 public:
  // Size of the view in pixels, kept by the main window's resize handler.
  Single GlViewWidth = 0, GlViewHeight = 0;

  void TrackballDown(Integer Button, Integer X, Integer Y);
  void TrackballMove(Integer Button, Integer X, Integer Y);
  void TrackballUp(Integer Button, Integer X, Integer Y);

  // The unit sphere point under (X, Y) in a W x H view; the centre's
  // (0, 0, 1) for a view of no size.
  static void ProjectToSphere(Integer X, Integer Y, Integer W, Integer H, Vec4f& v);

  Single TrackAngle = 0;
  Vec4f TrackAxis{};
  bool tracking() const { return tracking_; }
  bool moved() const { return moved_; }

 private:
  bool tracking_ = false;
  bool moved_ = false;
  Integer pressX_ = 0, pressY_ = 0;
  Vec4f last_{};
};

void VecCross(const Vec4f& a, const Vec4f& b, Vec4f& c);
void VecScaleAdd(const Vec4f& a, Single s, const Vec4f& b, Vec4f& c);
void VecCopy(const Vec4f& a, Vec4f& b);
Single VecLength(const Vec4f& a);

}  // namespace qel::view
