#include "view/scene/class_gl.h"

#include "view/scene/scene_arrays.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "view/scene/edit_mode.h"
#include "view/scene/monotonic_seconds.h"

namespace qel::view {

namespace {

// GLU reports a failing quadric operation here; the view shows nothing.
void GLAPIENTRY QuadErrorCallback(GLenum errCode) { static_cast<void>(gluErrorString(errCode)); }

}  // namespace

ClassGl::ClassGl(GlControl& glx, ViewState& view, ViewOptions& opt, ViewHostPort& host, Env env, Text appTitle)
    : AppTitle(std::move(appTitle)),
      glx_(glx),
      view_(view),
      opt_(opt),
      host_(host),
      port_(env.port),
      library_(env.state),
      arrays_(std::make_unique<SceneArrays>()) {
  StepClock = MonotonicSeconds;
  // TimerInterval 1 and TitleSep " " are the members' first values.
  view_.dataTitle.clear();
  // The scene range of the loaded points: rows 0 to the count inclusive (as
  // far as the table reaches), those not marked -1 unless a run's data.
  const Long last = std::min(view_.nbPlotPoints, view_.lastRow());
  bool found = false;
  for (Long r = 0; r <= last; ++r) {
    if (view_.plotPoints(r, 4) == -1 && view_.flagEngineData != 1) continue;
    const double x = view_.plotPoints(r, 1), y = view_.plotPoints(r, 2), z = view_.plotPoints(r, 3);
    const double d = std::sqrt(x * x + y * y + z * z);
    if (!found) {
      RRMAXAXES = RRMINAXES = d;
      found = true;
    } else {
      if (d > RRMAXAXES) RRMAXAXES = d;
      if (d < RRMINAXES) RRMINAXES = d;
    }
  }
  view_.globalScale = 1.0;
}

ClassGl::~ClassGl() {
  if (quadric_ != nullptr) gluDeleteQuadric(quadric_);
}

void ClassGl::init() { glx_.InitSwitch = true; }

void ClassGl::InitGL() {
  if (SceneSize == 0) SceneSize = 10;
  const Single s = SceneSize;
  const auto& colour = opt_.Colour;
  glClearColor(static_cast<float>(colour[15] / 256), static_cast<float>(colour[16] / 256),
               static_cast<float>(colour[17] / 256), 1);

  GlLight& light = glx_.Light1();
  light.colourTerms[2] = {0, 1, 1, 1};
  light.colourTerms[1] = {1, 0, 1, 1};
  light.colourTerms[0] = {1, 1, 0, 1};
  light.position = {10, 30, 150};
  light.on = true;

  GlCamera& camera = glx_.Camera;
  camera.SetUp(0, 1, 0);
  camera.SetTarget(0, 0, 0);
  camera.SetPosition(s, s, s);
  camera.FarPlane = 10000;
  camera.NearPlane = -10000;
  camera.ViewAngle = 180;
  camera.ProjectionMode = 1;

  glx_.NewMaterial(GL_FRONT, {0.1f, 0.1f, 0.1f, 1}, {0.3f, 0.3f, 0.7f, 1}, {0.6f, 0.6f, 0.6f, 1}, 60);

  glx_.ExtentFlagA = true;
  glx_.SetExtent(s, s, s);
  glx_.ExtentMode = 0;
  glx_.ExtentFlagB = true;

  GridsOn = false;
  if (quadric_ == nullptr) {
    quadric_ = gluNewQuadric();
    gluQuadricCallback(quadric_, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(&QuadErrorCallback));
  }
  ViewDC = glx_.DeviceContext();
  EditStateMode = editmode::kStartTool;

  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  camera.SetOrthoExtents(-s, s, -s, s);
  glEnable(GL_CULL_FACE);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

  // The faces are asked for by name; the font system stands in another
  // where one is missing. The 3-D font's 0.1 is its depth.
  Font3D = glx_.MakeFont("Comic Sans MS", 0.1, true);
  Font9 = glx_.MakeFont("Arial", 9, false);
  Font6 = glx_.MakeFont("Arial", 6, false);
  Font14 = glx_.MakeFont("Arial", 14, false);
}

}  // namespace qel::view
