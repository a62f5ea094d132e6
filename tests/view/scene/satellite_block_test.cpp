// The satellite block: the attitude a record gives (with the sound readings
// of a record with no vector part and of a negative scalar part), the size
// unit of the model, the attitude record in force at the scene's date, and
// the model drawn at the current point.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

TEST(SatelliteAttitude, ARecordGivesAnAngleAndAnAxis) {
  struct Case {
    const char* name;
    Single w, x, y, z;
    double theta;
    std::array<double, 3> axis;
  };
  const double k = 1 / std::sqrt(3.0);
  const Case cases[] = {
      {"identity: no turn", 1, 0, 0, 0, 0, {0, 0, 0}},
      {"identity the other way round: no turn", -1, 0, 0, 0, 0, {0, 0, 0}},
      {"quarter turn about x", 0.70710678f, 0.70710678f, 0, 0, 90.0001, {1, 0, 0}},
      {"-q is the same attitude", -0.70710678f, -0.70710678f, 0, 0, 90.0001, {1, 0, 0}},
      {"half turn about z", 0, 0, 0, 1, 180, {0, 0, 1}},
      {"zero record: the fallback", 0, 0, 0, 0, 90, {k, k, k}},
      {"far from a unit rotation: the fallback", 0.9f, 3, 0, 0, 90, {k, k, k}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClassGl::Attitude a = ClassGl::AttitudeOf(c.w, c.x, c.y, c.z);
    EXPECT_NEAR(a.theta, c.theta, 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.axis[i], c.axis[i], 1e-4);
    EXPECT_GE(a.q[0], 0);
  }
}

class SatelliteBlock : public SceneTest {};

TEST_F(SatelliteBlock, TheModelsUnitFollowsTheDataAndTheSizeSetting) {
  struct Case {
    double satellite, size;
    bool orbitData;
    double unit;
  };
  gl.RRMAXAXES = 10;
  view.globalScale = 2;
  const Case cases[] = {
      {0, 64, true, 19134 * 2},  // orbit data alone: whatever the size
      {0, 10, true, 19134 * 2},
      {1, 64, true, 6378 * 2 * 6 * 65 / 32000.0},
      {1, 64, false, 3 * 10 * 2 * 65 / 64.0},
  };
  for (const Case& c : cases) {
    opt.Satellite = c.satellite;
    opt.SatelliteSize = c.size;
    view.nbLinePoints = c.orbitData ? 3 : 0;
    view.flagEngineData = c.orbitData ? 0 : 1;
    EXPECT_NEAR(gl.SatelliteUnit(), c.unit, 1e-6 * c.unit);
  }
}

TEST_F(SatelliteBlock, TheAttitudeRecordInForceFollowsTheDateBothWays) {
  // Records dated 10, 20, 30, 40 in rows 0..3.
  for (Long r = 0; r < 4; ++r) {
    view.linePoints(r, 0) = static_cast<Single>(10 * (r + 1));
    view.linePoints(r, 1) = 1;
  }
  view.nbLinePoints = 3;
  struct Step {
    Single date;
    Long plotIndexHigh;
    Long row;
  };
  const Step steps[] = {{25, 1, 1}, {35, 2, 2}, {45, 3, 3}, {15, 4, 0}, {5, 5, 0}, {22, 0, 1}};
  gl.PlotIndexHigh = 0;
  for (const Step& s : steps) {
    gl.SceneDate = s.date;
    gl.PlotIndexHigh = s.plotIndexHigh;
    frame([&] { gl.DrawSatellite(); });
    EXPECT_EQ(gl.orbitRow(), s.row) << s.date;
  }
}

// The boxes' corners take their octant's colour (the box drawing sets it
// per corner), so the body shows over the background at the point.
TEST_F(SatelliteBlock, TheBodyIsDrawnAtTheCurrentPoint) {
  opt.Satellite = 1;
  opt.SatelliteSize = 63;  // U = 3 x RRMAXAXES: the body is 0.3 x 10 each side
  gl.RRMAXAXES = 10;
  view.flagEngineData = 1;
  view.globalScale = 1;
  view.plotPoints(2, 1) = 20;
  view.plotPoints(2, 2) = -20;
  gl.PlotIndexHigh = 2;
  glx.Camera.SetOrthoExtents(-50, 50, -50, 50);
  glx.Camera.SetPosition(0, 0, 100);
  std::array<int, 2> body{}, beside{};
  glClearColor(0, 0, 0, 1);
  frame([&] {
    glPushMatrix();
    gl.DrawSatellite();
    glPopMatrix();
    body = Projected(20, -20, 0);
    beside = Projected(45, 45, 0);
  });
  EXPECT_NE(at(body[0], body[1]), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(at(beside[0], beside[1]), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qel::view::test
