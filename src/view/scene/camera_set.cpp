// The named camera views and the viewport.
#include <cmath>

#include "numerics/angles.h"
#include "numerics/vb_text.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

constexpr double kDistance = 100;

struct View {
  Single up[3];
  Single position[3];
};

// The twelve axis projections, in the order the cycle steps through them.
constexpr View kProjections[12] = {
    {{0, 0, 1}, {100, 0, 0}},      {{0, 0, 1}, {0, -100, 0}},       {{1, 0, 0}, {0, 0, 100}},
    {{1, 0, 0}, {0, 100, 0}},      {{0, 1, 0}, {0, 0, 100}},        {{0, 1, 0}, {100, 0, 0}},
    {{1, 0, 0}, {0, -100, 0}},     {{0, 1, 0}, {0, 0, -100}},       {{0, 1, 0}, {-100, 0, 0}},
    {{0, 1, 0}, {-100, 0, 0}},     {{0, 1, 0}, {100, 100, 100}},    {{0, 1, 0}, {-100, 100, -100}},
};

// The true isometric corners the orbit steps through with REAL_ISO.
constexpr double kCornerA[4] = {1, -1, -1, 1};
constexpr double kCornerB[4] = {1, 1, -1, -1};

Single S(double v) { return static_cast<Single>(v); }

}  // namespace

void ClassGl::CameraSet(const Text& commande, double axeVerticalIn, double SPECaxeVertical) {
  CameraSteps& st = cameraSteps;
  if (axeVerticalIn > 0 && axeVerticalIn != 2) st.VerticalAxis = static_cast<Long>(axeVerticalIn);
  if (st.VerticalAxis == 0 || SPECaxeVertical == 1) st.VerticalAxis = static_cast<Long>(axeVerticalIn);
  if (opt_.UpdateRequested == 1) return;

  GlCamera& camera = glx_.Camera;
  const bool advance = opt_.EngineRunFlag != 0 && opt_.SceneState != 0;
  const Text name = UTrim(commande);
  if (name == "ISO") {
    camera.SetUp(0, 0, 1);
    camera.SetTarget(0, 0, 0);
    camera.SetPosition(100, 100, 100);
  } else if (name == "ISONEW") {
    if (advance) st.OrbitStep = (st.OrbitStep + 1) % 8;
    camera.SetTarget(0, 0, 0);
    camera.SetUp(0, 1, 0);
    const double theta = DegToRad(st.OrbitStep * 45.0);
    const double c = kDistance * std::cos(theta), s = kDistance * std::sin(theta);
    camera.SetPosition(S(c), S(s), S(kDistance));
    st.CornerStep = (st.CornerStep + 1) % 4;
    const double a = kDistance * kCornerA[st.CornerStep], b = kDistance * kCornerB[st.CornerStep];
    st.RealIsoOn = host_.realIsoMark() == "REAL_ISO";
    switch (st.VerticalAxis) {
      case 1:
        camera.SetUp(1, 0, 0);
        if (st.RealIsoOn)
          camera.SetPosition(S(kDistance), S(a), S(b));
        else
          camera.SetPosition(S(kDistance), S(c), S(s));
        break;
      case 2:
        camera.SetUp(0, 1, 0);
        if (st.RealIsoOn)
          camera.SetPosition(S(b), S(kDistance), S(a));
        else
          camera.SetPosition(S(s), S(kDistance), S(c));
        break;
      case 3:
        camera.SetUp(0, 0, 1);
        if (st.RealIsoOn)
          camera.SetPosition(S(a), S(b), S(kDistance));
        else
          camera.SetPosition(S(c), S(s), S(kDistance));
        break;
      default:
        break;
    }
  } else if (name == "ISONEWPLUS") {
    if (advance) st.OrbitStep = (st.OrbitStep + 1) % 6;
    camera.SetTarget(0, 0, 0);
    switch (st.OrbitStep) {
      case 0:
      case 3:
        camera.SetUp(0, 0, 1);
        break;
      case 1:
      case 4:
        camera.SetUp(1, 0, 0);
        break;
      case 2:
      case 5:
        camera.SetUp(0, 1, 0);
        break;
      default:
        break;
    }
    if (st.OrbitStep > 2)
      camera.SetPosition(-100, -100, 100);
    else
      camera.SetPosition(-100, 100, 100);
  } else {
    st.ProjStep = name == "PROJINVERSE" ? st.ProjStep - 1 + 12 : st.ProjStep + 1;
    st.ProjStep %= 12;
    camera.SetTarget(0, 0, 0);
    const View& v = kProjections[st.ProjStep];
    camera.SetUp(v.up[0], v.up[1], v.up[2]);
    camera.SetPosition(v.position[0], v.position[1], v.position[2]);
  }
  camera.FarPlane = 10000;
  camera.NearPlane = -10000;
  camera.ViewAngle = 180;
  camera.ProjectionMode = 1;
}

bool ClassGl::Reshape(Long Width, Long Height) {
  GlCamera& camera = glx_.Camera;
  Single px, py, pz, tx, ty, tz, ux, uy, uz;
  camera.GetPosition(px, py, pz);
  camera.GetTarget(tx, ty, tz);
  camera.GetUp(ux, uy, uz);
  ViewportWidth = Width;
  ViewportHeight = Height;
  camera.LookAt(px, py, pz, tx, ty, tz, ux, uy, uz);
  return true;
}

}  // namespace qel::view
