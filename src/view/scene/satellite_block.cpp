// The scene's first block: the Sun vector and a small satellite model (a
// body, two solar arrays, a mast and an event indicator) at the current
// point of the sequence, turned by its attitude.
#include <GL/gl.h>

#include <cmath>

#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/quaternion.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

constexpr double kEarthRadius = 6378;
constexpr double kSunDistance = 150000000;

void Translate(double x, double y, double z) {
  glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

}  // namespace

ClassGl::Attitude ClassGl::AttitudeOf(Single w, Single x, Single y, Single z) {
  Attitude a;
  // -q is the same attitude as q: read it with w >= 0.
  if (w < 0) w = -w, x = -x, y = -y, z = -z;
  a.q = {w, x, y, z};
  const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  if (n == 0 && std::abs(1 - std::abs(double(w))) <= 0.45) return a;  // no turn
  // The angle of (w, n) lies in [0, pi/2] here.
  a.theta = 2 * std::atan2(n, double(w)) * 180 / kPiScene;
  double s = std::sin(a.theta * kPiScene / 180 / 2);
  if (s == 0) s = 1;
  a.axis = {x / s, y / s, z / s};
  const double length = std::sqrt(a.axis[0] * a.axis[0] + a.axis[1] * a.axis[1] + a.axis[2] * a.axis[2]);
  if (std::abs(1 - length) > 0.45) {
    a.theta = 90;
    const double k = 1 / std::sqrt(3.0);
    a.axis = {k, k, k};
    const double half = DegToRad(a.theta / 2);
    a.q = {static_cast<Single>(std::cos(half)), static_cast<Single>(std::sin(half) * k),
           static_cast<Single>(std::sin(half) * k), static_cast<Single>(std::sin(half) * k)};
  }
  return a;
}

double ClassGl::SatelliteUnit() const {
  const ViewState& v = view_;
  const bool orbitData = v.nbLinePoints != 0 && v.flagEngineData != 1;
  const double size = opt_.SatelliteSize;
  if (opt_.Satellite == 1.0 && !orbitData) return RRMAXAXES * v.globalScale * 3 * (size + 1) / 64;
  const double D = opt_.Satellite == 0 ? 2 * (size + 1) : 32000;
  return kEarthRadius * v.globalScale * 3 * (size + 1) / D * 8 / 4;
}

void ClassGl::DrawSatellite() {
  ViewState& v = view_;
  // 1. The Sun vector.
  const double k = kEarthRadius / kSunDistance * 1.25;
  const auto& sun = SunLightPosition;
  AddAxisFromCenter(7, 1, 0, 1, 1, 1, 0, sun[0] * k, sun[1] * k, sun[2] * k);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glx_.NewMaterial(GL_FRONT, {0.1f, 0.1f, 0.1f, 1}, {0.5f, 1, 1, 1}, {0.6f, 0.8f, 0.8f, 1}, 120);

  // 4. The attitude record in force at the scene's date.
  if (LastPlotIndexHigh > PlotIndexHigh) OrbitRow = 0;
  LastPlotIndexHigh = PlotIndexHigh;
  const Long lastRow = v.lastRow();
  const auto D = [&](Long r) { return static_cast<double>(v.linePoints(r, 0)); };
  const double t = SceneDate;
  Long c = std::clamp<Long>(OrbitRow, 0, lastRow);
  const auto within = [&](Long r) { return r + 1 <= lastRow && D(r) <= t && t <= D(r + 1); };
  if (t <= D(c)) {
    bool found = false;
    while (c >= 1) {
      --c;
      if (within(c)) {
        found = true;
        break;
      }
    }
    if (!found) c = 0;
  } else {
    bool found = false;
    while (c <= v.nbLinePoints && c <= lastRow) {
      if (within(c)) {
        found = true;
        break;
      }
      ++c;
    }
    if (!found) c = std::min(v.nbLinePoints, lastRow);
  }
  OrbitRow = c;

  // 5. and 6. Placed at the current point, turned by the attitude.
  const Long at = std::clamp<Long>(PlotIndexHigh, 0, lastRow);
  glTranslatef(v.plotPoints(at, 1), v.plotPoints(at, 2), v.plotPoints(at, 3));
  const Attitude a = AttitudeOf(v.linePoints(c, 1), v.linePoints(c, 2), v.linePoints(c, 3), v.linePoints(c, 4));
  const Quat q(a.q[0], a.q[1], a.q[2], a.q[3]);
  Vec3 e1, e3;
  RotVectByQuater(Vec3(1, 0, 0), q, e1);
  RotVectByQuater(Vec3(0, 0, 1), q, e3);
  const double dx = -sun[0], dy = -sun[1], dz = -sun[2];
  const auto d3 = static_cast<Single>(dx * e3(1) + dy * e3(2) + dz * e3(3));
  const auto d1 = static_cast<Single>(dx * e1(1) + dy * e1(2) + dz * e1(3));
  Env env{port_, library_};
  PanelAngle = deg(env, Atan2(d3, d1));
  if (a.theta != 0)
    glRotatef(static_cast<GLfloat>(a.theta), static_cast<GLfloat>(a.axis[0]), static_cast<GLfloat>(a.axis[1]),
              static_cast<GLfloat>(a.axis[2]));
  glDisable(GL_LIGHTING);

  // 7. and 8. The model in the satellite's frame.
  const double U = SatelliteUnit();
  const auto box = [&](double x, double y, double z) { monolythe(x * U, y * U, z * U); };
  const auto panel = [&](bool withNormal) {
    if (opt_.SolarPanel == 1.0) {
      glPushMatrix();
      glRotatef(static_cast<GLfloat>(PanelAngle), 0, 1, 0);
      box(0.08, 0.2, 0.01);
      if (withNormal) AddAxisFromCenter(3 * opt_.ThicknessLinePlot, 0.5, 0.5, 0.5, 1, 1, 0, 0, 0, -0.1 * U);
      glPopMatrix();
    } else {
      box(0.08, 0.2, 0.01);
    }
  };
  glColor4f(0, 1, 1, 0.8f);
  box(0.1, 0.1, 0.1);
  if (SatAxisOption) {
    AddAxisFromCenter(opt_.ThicknessLineAxis, 1, 1, 1, 1, 0.3, 0.3, 0.2 * U, 0, 0);
    AddAxisFromCenter(opt_.ThicknessLineAxis, 1, 1, 1, 0.3, 1, 0.3, 0, 0.8 * U, 0);
    AddAxisFromCenter(opt_.ThicknessLineAxis, 1, 1, 1, 0.3, 0.3, 1, 0, 0, 0.2 * U);
  }
  Translate(0, 0, -0.312 * U);
  if (EventActive == 1) box(0.02, 0.02, 0.2);
  Translate(0, 0, 0.312 * U);
  Translate(0, 0, -0.1313 * U);
  if (EventActive == 0) box(0.02, 0.02, 0.015);
  Translate(0, 0, 0.1313 * U);
  Translate(0, 0.35 * U, 0);
  panel(true);
  Translate(0, -0.35 * U, 0);
  box(0.01, 0.16, 0.01);
  Translate(0, -0.35 * U, 0);
  panel(false);
  Translate(0, 0.35 * U, 0);
}

}  // namespace qel::view
