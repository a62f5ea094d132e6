// The Sun of the scene: a seasonal model (one turn about z in about 360
// days, 23 degrees north and south of the x-y plane, from 21 March 2003),
// light 0 placed at it, and the Sun ray.
#include <GL/gl.h>

#include <cmath>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

constexpr double kEarthRadius = 6378;
constexpr double kSunKilometres = 1.5e11 / 1000;
constexpr double kEquinox2003 = 37701;  // 21 March 2003 as a date number
constexpr double kPi4 = 3.1416;          // as the Sun model writes it

// A whole degree, ties to even; an angle beyond the 16-bit range keeps the
// one before.
void Round16(double v, Integer& angle) {
  try {
    angle = CInt(v);
  } catch (const VbError& e) {
    if (e.number() != err::Overflow) throw;
  }
}

}  // namespace

void ClassGl::SphereToXYZ(double lon, double lat, double r, double x0, double y0, double z0, double& x, double& y,
                          double& z) {
  const double lo = lon / 180 * kPi, la = lat / 180 * kPi;
  const double rc = r * std::cos(la);
  x = x0 + std::sin(lo) * rc;
  y = y0 + std::cos(lo) * rc;
  z = z0 + r * std::sin(la);
}

void ClassGl::DrawSun() {
  glClearDepth(1.0);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 0.7f, 0.9f};
  const GLfloat specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  SunDistance = kSunKilometres * view_.globalScale;
  const double days = kEquinox2003 - SceneDate;
  Round16(90 + days, SunLongitude);
  Round16(-23 * std::sin(days / 180 * kPi4), SunLatitude);
  double x, y, z;
  SphereToXYZ(SunLongitude, SunLatitude, SunDistance, 0, 0, 0, x, y, z);
  SunLightPosition = {static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(z)};
  const GLfloat position[4] = {SunLightPosition[0], SunLightPosition[1], SunLightPosition[2], 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);

  glLineWidth(7.0f);
  const double scale = kEarthRadius / kSunKilometres * 1.25;
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glColor4f(1, 1, 0, 0.6f);
  glVertex3f(static_cast<GLfloat>(SunLightPosition[0] * scale), static_cast<GLfloat>(SunLightPosition[1] * scale),
             static_cast<GLfloat>(SunLightPosition[2] * scale));
  glEnd();
  glLineWidth(static_cast<GLfloat>(opt_.ThicknessLinePlot));
}

}  // namespace qel::view
