// The mouse in the 3D view: drags that pan, zoom, dolly, pitch, yaw or
// roll the camera by the interaction mode, the pick's nearest name, the
// mode's pointer and the grid switch.
#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "numerics/angles.h"
#include "numerics/scalar_helpers.h"
#include "numerics/vb_error.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

// The pointer of each mode 1..17 (-1: the mode leaves it).
constexpr Long kCursor[18] = {0, 0, 210, 211, 203, 212, 200, 202, 201, 207, 204, 205, 206, -1, -1, 0, 0, 0};

Long Rounded(Single v) { return CLng(v); }

// A 32-bit product with the overflow check.
Long Times2(Long v) {
  // The product is formed in 64 bits so the check sees its true value; beyond Long's range it
  // throws OverflowError.
  const std::int64_t r = static_cast<std::int64_t>(v) * 2;
  if (r > std::numeric_limits<Long>::max() || r < std::numeric_limits<Long>::min()) throw OverflowError();
  return static_cast<Long>(r);
}

}  // namespace

// Maps the last pointer point to -1..1 with y up: a width of 800 and lastX_ of 600 give 0.5.
// Inside MouseMove it gives the previous event's point, since lastX_ changes only afterwards.
void ClassGl::normalised(Single& nx, Single& ny) const {
  nx = static_cast<Single>(static_cast<double>(Times2(lastX_)) / ViewportWidth - 1);
  ny = static_cast<Single>(static_cast<double>(Times2(ViewportHeight - lastY_)) / ViewportHeight - 1);
}

void ClassGl::readExtents() { glx_.Camera.GetOrthoExtents(left_, right_, bottom_, top_); }

// Every button sets the point the next move measures from; only the left one may start dragging a
// picked name (mode 1), and it keeps its press point.
void ClassGl::MouseDown(Integer Button, Integer /*Shift*/, Single X, Single Y) {
  lastX_ = Rounded(X);
  lastY_ = Rounded(Y);
  if (Button != 1) return;
  if (EditStateMode == 1 && PickedName != 0) Dragging = true;
  pressX_ = Rounded(X);
  pressY_ = Rounded(Y);
  normalised(prevNx_, prevNy_);
}

void ClassGl::MouseUp(Integer Button, Integer /*Shift*/, Single /*X*/, Single /*Y*/) {
  if (Button != 0) Dragging = false;
}

// Perspective scales the zoom factor. Orthographic moves each edge by InverseExtent / 5 of the
// span, inward when the pointer rises: with that at 0.02, -10..10 becomes -9.6..9.6. Extents that
// would cross are refused.
void ClassGl::zoom(Single Y) {
  GlCamera& camera = glx_.Camera;
  if (camera.ProjectionMode == 0) {
    if (Y > lastY_) camera.ZoomFactor(0.95f);
    if (Y < lastY_) camera.ZoomFactor(1.05f);
  } else {
    double l, r, b, t;
    camera.GetOrthoExtents(l, r, b, t);
    const double w = r - l, h = t - b, s = InverseExtent / 5;
    const double sign = Y < lastY_ ? 1 : (Y > lastY_ ? -1 : 0);
    l += sign * w * s;
    r -= sign * w * s;
    b += sign * h * s;
    t -= sign * h * s;
    if (r > l && t > b) camera.SetOrthoExtents(l, r, b, t);
  }
  readExtents();
}

void ClassGl::pan(Single X, Single Y) {
  readExtents();
  // Extents of ±10 give g = 20, so a 10-pixel move pans 0.5 units; dy is negated because pixel y
  // grows downward.
  const double g = std::sqrt(left_ * left_ + right_ * right_ + bottom_ * bottom_ + top_ * top_);
  const auto dx = static_cast<Single>((X - lastX_) * 0.0025 * g);
  const auto dy = static_cast<Single>((Y - lastY_) * 0.0025 * g);
  glx_.Camera.Pan(dx, -dy);
  readExtents();
}

// A move with no button returns before the last point is updated; every other move updates it,
// rereads the extents and asks for a frame.
void ClassGl::MouseMove(Integer Button, Integer /*Shift*/, Single X, Single Y) {
  if (Button == 0) return;
  Single nx = 0, ny = 0;
  GlCamera& camera = glx_.Camera;
  if (Button == 1) {
    if (!(Dragging && PickedName >= 10)) {
      normalised(nx, ny);
      switch (EditStateMode) {
        case 1:
        case 8:
        case 17:
          pan(X, Y);
          break;
        case 6:
          zoom(Y);
          break;
        case 7:
          if (Y > lastY_) camera.Dolly(static_cast<Single>(-InverseExtent / 5));
          if (Y < lastY_) camera.Dolly(static_cast<Single>(InverseExtent / 5));
          break;
        case 10:
          camera.Pitch(static_cast<Single>(lastY_ - Y));
          break;
        case 11:
          camera.Yaw(static_cast<Single>(lastX_ - X));
          break;
        case 12: {
          const Single dx = nx - prevNx_, dy = ny - prevNy_;
          // The roll angle comes from the step between normalised points, with its sign flipped
          // left of centre.
          double angle = Atan2Signed(dx, dy);
          if (nx < 0) angle = -angle;
          camera.Roll(static_cast<Single>(angle));
          break;
        }
        default:
          break;
      }
      prevNx_ = nx;
      prevNy_ = ny;
    }
  } else if (Button == 2) {
    normalised(nx, ny);
    // Mode 6 pans; other modes zoom unless leavesRightDrag() is true.
    if (EditStateMode == 6)
      pan(X, Y);
    else if (!leavesRightDrag())
      zoom(Y);
    prevNx_ = nx;
    prevNy_ = ny;
  }
  lastX_ = Rounded(X);
  lastY_ = Rounded(Y);
  readExtents();
  glx_.Redraw();
}

// Records hold a name count, two depths and the names. The hit with the smallest first depth wins;
// -1 names are skipped, and only a hit's first other name counts, because limit then equals its
// depth. With no hit, PickedName stays 0.
void ClassGl::Pick(const std::vector<Long>& buffer) {
  double limit = 3.402823466E+38;
  Long name = 0;
  const Long hits = glx_.HitCount();
  std::size_t at = 0;
  for (Long h = 0; h < hits && at + 3 <= buffer.size(); ++h) {
    const auto n = static_cast<std::size_t>(ULongToDouble(buffer[at]));
    const double depth = ULongToDouble(buffer[at + 1]);
    at += 3;
    for (std::size_t k = 0; k < n && at < buffer.size(); ++k, ++at) {
      if (buffer[at] == -1) continue;
      if (depth < limit) {
        name = buffer[at];
        limit = depth;
      }
    }
  }
  PickedName = name;
}

// The half extent starts at RRMAXAXES; mode 13 triples it and mode 14 thirds it, each setting a
// square ortho view, so starting from 10, mode 13 gives -30..30. Mode 15 flips the clear colour
// between white and opt_.Colour entries 15..17.
void ClassGl::EditState(Long NewValue) {
  if (zoomHalfExtent_ == 0) zoomHalfExtent_ = RRMAXAXES;
  EditStateMode = NewValue;
  if (NewValue >= 1 && NewValue <= 17 && kCursor[NewValue] >= 0) SetCursor(kCursor[NewValue]);
  if (NewValue == 13 || NewValue == 14) {
    zoomHalfExtent_ = NewValue == 13 ? zoomHalfExtent_ * 3 : zoomHalfExtent_ / 3;
    const double e = zoomHalfExtent_;
    glx_.Camera.SetOrthoExtents(-e, e, -e, e);
  }
  if (NewValue == 15) {
    if (backgroundToggle_ == 0) {
      glClearColor(1, 1, 1, 0);
      backgroundToggle_ = 1;
    } else {
      backgroundToggle_ = 0;
      const auto& c = opt_.Colour;
      glClearColor(static_cast<GLfloat>(c[15] / 256), static_cast<GLfloat>(c[16] / 256),
                   static_cast<GLfloat>(c[17] / 256), 1);
    }
  }
}

// Code 99 takes the picture; codes 200..207, 210..212 and 0..15 are kept; any other code becomes
// 0.
void ClassGl::SetCursor(Long code, const Text& picture) {
  if (code == 99) {
    glx_.MousePointer = 99;
    glx_.MouseIcon = picture;
  } else if ((code >= 200 && code <= 207) || (code >= 210 && code <= 212)) {
    glx_.MousePointer = code;
  } else {
    glx_.MousePointer = code >= 0 && code <= 15 ? code : 0;
  }
}

}  // namespace qel::view
