// The keys that turn the camera about the coordinate axes in small steps,
// choose the orbit view and set the up vector.
#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/scalar_helpers.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

constexpr Integer kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kKeyI = 73;
// The step: the sine of the turn (about 0.573 degrees).
constexpr double kStep = 0.01;

// The unit pair (a, b) divided by r, 0 and 0 when r is 0 (a camera on the
// turning axis stays there).
void UnitPair(double first, double second, double r, double& a, double& b) {
  a = r != 0 ? first / r : 0;
  b = r != 0 ? second / r : 0;
}

}  // namespace

void ClassGl::KeyDown(Integer& KeyCode, Integer Shift) {
  GlCamera& camera = glx_.Camera;
  Single x, y, z;
  camera.GetPosition(x, y, z);
  const Single x0 = x, y0 = y, z0 = z;
  if (KeyCode == kKeyI) {
    host_.setRealIsoMark(Shift == 0 ? "REAL_ISO" : "");
    CameraSet("ISONEW", 2, 0);
    KeyCode = 0;
    return;
  }
  double d = 0;
  if (KeyCode == kLeft || KeyCode == kUp || KeyCode == kPageUp) d = kStep;
  if (KeyCode == kRight || KeyCode == kDown || KeyCode == kPageDown) d = -kStep;
  if (d != 0) {
    const double c = Bound(std::sqrt(1 - d * d), -1, 1);
    // One step of the unit pair (a, b); b' is never negative.
    auto turn = [&](double a, double b, double& a1, double& b1) {
      a1 = Bound(c * a + d * b, -1, 1);
      b1 = Bound(std::sqrt(1 - a1 * a1), -1, 1);
    };
    double a, b, a1, b1;
    if (KeyCode == kLeft || KeyCode == kRight) {
      const double r = std::sqrt(double(y) * y + double(z) * z);
      UnitPair(y, z, r, a, b);
      turn(a, b, a1, b1);
      y = static_cast<Single>(a1 * r);
      z = static_cast<Single>(b1 * r);
    } else if (KeyCode == kUp || KeyCode == kDown) {
      const double r = std::sqrt(double(z) * z + double(x) * x);
      UnitPair(z, x, r, a, b);
      turn(a, b, a1, b1);
      const double g = std::abs(x) > 1 ? (x > 0 ? 1 : -1) : 1;
      z = static_cast<Single>(a1 * r);
      x = static_cast<Single>(g * b1 * r);
    } else {
      const double r = std::sqrt(double(x) * x + double(y) * y);
      UnitPair(x, y, r, a, b);
      turn(a, b, a1, b1);
      x = static_cast<Single>(a1 * r);
      y = static_cast<Single>(b1 * r);
    }
  }
  const Text mes = std::to_string(KeyCode) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(z);
  x = noSteps(x0, x, mes);
  y = noSteps(y0, y, mes);
  z = noSteps(z0, z, mes);
  camera.SetPosition(x, y, z);
}

Single ClassGl::noSteps(Single x, Single xx, const Text& /*mes*/) {
  const double t = 1 + 0.1 * std::abs(double(x));
  if (std::abs(double(xx) - x) <= t) return xx;
  if (std::abs(double(x) + xx) <= t) return static_cast<Single>(1.05 * x);
  return -xx;
}

void ClassGl::KeyPress(Integer KeyAscii) {
  GlCamera& camera = glx_.Camera;
  if (KeyAscii == 'z')
    camera.SetUp(0, 0, 10);
  else if (KeyAscii == 'x')
    camera.SetUp(1, 0, 0);
  else if (KeyAscii == 'y')
    camera.SetUp(0, 1, 0);
}

void ClassGl::KeyDownK(Integer& KeyCode, Integer /*Shift*/) {
  GlCamera& camera = glx_.Camera;
  Single X, Y, Z;
  camera.GetPosition(X, Y, Z);
  Single* a;
  Single* b;
  double d;
  bool limited;
  switch (KeyCode) {
    case kLeft: a = &Y, b = &Z, d = kStep, limited = true; break;
    case kRight: a = &Y, b = &Z, d = -kStep, limited = false; break;
    case kUp: a = &Z, b = &X, d = kStep, limited = true; break;
    case kDown: a = &Z, b = &X, d = -kStep, limited = false; break;
    case kPageUp: a = &Y, b = &X, d = kStep, limited = false; break;
    case kPageDown: a = &Y, b = &X, d = -kStep, limited = false; break;
    default: return;
  }
  const double r = std::sqrt(double(*a) * *a + double(*b) * *b);
  double c, s;
  UnitPair(*a, *b, r, c, s);
  double c1 = c * std::sqrt(1 - d * d) + s * d;
  if (limited) c1 = std::min(c1, 1.0);
  // Beyond |c'| = 1 the root has no value: the new b is 0.
  const double sine = 1 - c1 * c1 > 0 ? std::sqrt(1 - c1 * c1) : 0;
  *a = static_cast<Single>(c1 * r);
  *b = static_cast<Single>(sine * r);
  camera.SetPosition(X, Y, Z);
}

}  // namespace qel::view
