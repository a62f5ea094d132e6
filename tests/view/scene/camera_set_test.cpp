// The named camera views: the fixed isometric view, the orbit and its true
// isometric corners, the six views, the twelve projections, and the
// viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

struct Placement {
  Point3f up, position;
};

class CameraSetTest : public SceneTest {
 protected:
  Placement placed() const { return {glx.Camera.up(), glx.Camera.position()}; }
  // A run's data are shown: the orbit and the six views advance.
  void runShown() {
    opt.EngineRunFlag = 1;
    opt.SceneState = 1;
  }
};

void ExpectNear(const Point3f& actual, const Point3f& expected) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-4) << "coordinate " << k;
}

TEST_F(CameraSetTest, IsoIsTheFixedIsometricViewWhateverTheCaseAndBlanks) {
  for (const char* name : {"ISO", " iso ", "Iso"}) {
    glx.Camera.SetPosition(1, 2, 3);
    glx.Camera.SetTarget(1, 1, 1);
    glx.Camera.FarPlane = 5;
    glx.Camera.NearPlane = 1;
    glx.Camera.ViewAngle = 30;
    glx.Camera.ProjectionMode = 0;
    gl.CameraSet(name, 2, 2);
    EXPECT_EQ(glx.Camera.up(), (Point3f{0, 0, 1})) << name;
    EXPECT_EQ(glx.Camera.position(), (Point3f{100, 100, 100})) << name;
    EXPECT_EQ(glx.Camera.target(), (Point3f{0, 0, 0})) << name;
    EXPECT_EQ(glx.Camera.FarPlane, 10000);
    EXPECT_EQ(glx.Camera.NearPlane, -10000);
    EXPECT_EQ(glx.Camera.ViewAngle, 180);
    EXPECT_EQ(glx.Camera.ProjectionMode, 1);
  }
}

TEST_F(CameraSetTest, ProjectionCycleStepsThroughTwelveViewsAndBack) {
  const Placement expected[12] = {
      {{0, 0, 1}, {100, 0, 0}},   {{0, 0, 1}, {0, -100, 0}},  {{1, 0, 0}, {0, 0, 100}},
      {{1, 0, 0}, {0, 100, 0}},   {{0, 1, 0}, {0, 0, 100}},   {{0, 1, 0}, {100, 0, 0}},
      {{1, 0, 0}, {0, -100, 0}},  {{0, 1, 0}, {0, 0, -100}},  {{0, 1, 0}, {-100, 0, 0}},
      {{0, 1, 0}, {-100, 0, 0}},  {{0, 1, 0}, {100, 100, 100}}, {{0, 1, 0}, {-100, 100, -100}},
  };
  // Any name but the three view names steps forward, an empty one too.
  const char* names[12] = {"proj", "", "anything", "proj", "proj", "proj",
                           "proj", "proj", "proj", "proj", "proj", "proj"};
  for (int k = 1; k <= 12; ++k) {
    gl.CameraSet(names[k - 1], 2, 2);
    EXPECT_EQ(gl.cameraSteps.ProjStep, k % 12);
    EXPECT_EQ(placed().up, expected[k % 12].up) << k;
    EXPECT_EQ(placed().position, expected[k % 12].position) << k;
  }
  gl.CameraSet("proj", 2, 2);
  gl.CameraSet("ProjInverse", 2, 2);
  EXPECT_EQ(gl.cameraSteps.ProjStep, 0);
  EXPECT_EQ(placed().position, expected[0].position);
  gl.CameraSet("projinverse", 2, 2);
  EXPECT_EQ(gl.cameraSteps.ProjStep, 11);
  EXPECT_EQ(placed().position, expected[11].position);
}

TEST_F(CameraSetTest, OrbitStepsEightTimesFortyFiveDegreesAboutTheVerticalAxis) {
  runShown();
  struct Case {
    double axis;
    Point3f up;
    // The position at theta from (c, s) = 100 (cos, sin) theta.
    Point3f (*at)(double c, double s);
  };
  const Case cases[] = {
      {1, {1, 0, 0}, [](double c, double s) { return Point3f{100, Single(c), Single(s)}; }},
      {2, {0, 1, 0}, [](double c, double s) { return Point3f{Single(s), 100, Single(c)}; }},
      {3, {0, 0, 1}, [](double c, double s) { return Point3f{Single(c), Single(s), 100}; }},
  };
  for (const Case& c : cases) {
    gl.cameraSteps = {};
    for (int k = 1; k <= 9; ++k) {
      gl.CameraSet("isonew", c.axis, 1);
      const double theta = (k % 8) * 45 * M_PI / 180;
      EXPECT_EQ(gl.cameraSteps.OrbitStep, k % 8);
      EXPECT_EQ(placed().up, c.up);
      ExpectNear(placed().position, c.at(100 * std::cos(theta), 100 * std::sin(theta)));
    }
  }
}

TEST_F(CameraSetTest, OrbitBeforeAnyRunStaysPutWhileTheRealIsoCornersMoveOn) {
  gl.CameraSet("ISONEW", 2, 2);
  EXPECT_EQ(gl.cameraSteps.OrbitStep, 0);
  EXPECT_EQ(placed().position, (Point3f{0, 100, 100}));
  EXPECT_FALSE(gl.cameraSteps.RealIsoOn);
  host.mark = "REAL_ISO";
  // Corners 2, 3, 0, 1 for vertical y: (b, 100, a).
  const Point3f corners[4] = {{-100, 100, -100}, {-100, 100, 100}, {100, 100, 100}, {100, 100, -100}};
  for (const Point3f& corner : corners) {
    gl.CameraSet("ISONEW", 2, 2);
    EXPECT_TRUE(gl.cameraSteps.RealIsoOn);
    EXPECT_EQ(placed().position, corner);
    EXPECT_EQ(placed().up, (Point3f{0, 1, 0}));
  }
  EXPECT_EQ(gl.cameraSteps.OrbitStep, 0);
}

TEST_F(CameraSetTest, VerticalAxisTakesOneAndThreeAlwaysAndTwoOnlyWhenUnsetOrForced) {
  struct Step {
    double in, spec;
    Long axis;
  };
  const Step steps[] = {{2, 2, 2}, {3, 0, 3}, {2, 0, 3}, {0, 0, 3}, {1, 0, 1}, {2, 1, 2}, {-1, 1, -1}};
  for (const Step& s : steps) {
    gl.CameraSet("ISONEW", s.in, s.spec);
    EXPECT_EQ(gl.cameraSteps.VerticalAxis, s.axis) << s.in << " " << s.spec;
  }
  // No usable axis: up (0, 1, 0), position (c, s, 100).
  EXPECT_EQ(placed().up, (Point3f{0, 1, 0}));
  EXPECT_EQ(placed().position, (Point3f{100, 0, 100}));
}

TEST_F(CameraSetTest, PendingUpdateLeavesTheCameraButStillTakesTheAxis) {
  opt.UpdateRequested = 1;
  glx.Camera.SetPosition(1, 2, 3);
  gl.CameraSet("ISO", 3, 0);
  gl.CameraSet("proj", 3, 0);
  EXPECT_EQ(gl.cameraSteps.VerticalAxis, 3);
  EXPECT_EQ(gl.cameraSteps.ProjStep, 0);
  EXPECT_EQ(glx.Camera.position(), (Point3f{1, 2, 3}));
}

TEST_F(CameraSetTest, SixViewsChangeTheUpVectorAndShareTheOrbitStep) {
  runShown();
  const Placement expected[6] = {
      {{0, 0, 1}, {-100, 100, 100}},  {{1, 0, 0}, {-100, 100, 100}},  {{0, 1, 0}, {-100, 100, 100}},
      {{0, 0, 1}, {-100, -100, 100}}, {{1, 0, 0}, {-100, -100, 100}}, {{0, 1, 0}, {-100, -100, 100}},
  };
  for (int k = 1; k <= 7; ++k) {
    gl.CameraSet("isonewPlus", 2, 2);
    EXPECT_EQ(gl.cameraSteps.OrbitStep, k % 6);
    EXPECT_EQ(placed().up, expected[k % 6].up) << k;
    EXPECT_EQ(placed().position, expected[k % 6].position) << k;
  }
  // The orbit goes on from the six views' step (1 here, so 2 next).
  gl.CameraSet("ISONEW", 3, 0);
  EXPECT_EQ(gl.cameraSteps.OrbitStep, 2);
  ExpectNear(placed().position, {0, 100, 100});
  // An orbit step of 7 left for the six views with no advance: no up vector
  // of its own, and the far side.
  gl.cameraSteps.OrbitStep = 7;
  opt.SceneState = 0;
  glx.Camera.SetUp(0.5f, 0.5f, 0);
  gl.CameraSet("ISONEWPLUS", 2, 0);
  EXPECT_EQ(placed().up, (Point3f{0.5f, 0.5f, 0}));
  EXPECT_EQ(placed().position, (Point3f{-100, -100, 100}));
}

TEST_F(CameraSetTest, ReshapeKeepsTheViewportAndTheCamera) {
  glx.Camera.LookAt(1, 2, 3, 4, 5, 6, 0, 0, 1);
  EXPECT_TRUE(gl.Reshape(640, 480));
  EXPECT_EQ(gl.viewportWidth(), 640);
  EXPECT_EQ(gl.viewportHeight(), 480);
  EXPECT_EQ(glx.Camera.position(), (Point3f{1, 2, 3}));
  EXPECT_EQ(glx.Camera.target(), (Point3f{4, 5, 6}));
  EXPECT_EQ(glx.Camera.up(), (Point3f{0, 0, 1}));
}

}  // namespace
}  // namespace qel::view::test
