// The Sun block: the seasonal Sun at the scene's date in whole degrees,
// light 0 at it, and the yellow Sun ray.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

TEST(SphereToXYZ, LongitudeZeroPointsAlongYAndNinetyAlongX) {
  struct Case {
    double lon, lat;
    std::array<double, 3> at;
  };
  for (const Case c : {Case{0, 0, {1, 4, 3}}, Case{90, 0, {3, 2, 3}}, Case{0, 90, {1, 2, 5}}}) {
    double x, y, z;
    ClassGl::SphereToXYZ(c.lon, c.lat, 2, 1, 2, 3, x, y, z);
    EXPECT_NEAR(x, c.at[0], 1e-12);
    EXPECT_NEAR(y, c.at[1], 1e-12);
    EXPECT_NEAR(z, c.at[2], 1e-12);
  }
}

class SunBlock : public SceneTest {};

TEST_F(SunBlock, TheSunTurnsWithTheDateInWholeDegrees) {
  struct Case {
    Single date;
    Integer lon, lat;
  };
  view.globalScale = 2;
  // 37701 is 21 March 2003; a date of 0 overflows the longitude, which
  // keeps the one before.
  const Case cases[] = {{37701, 90, 0},    {37791, 0, 23},      {37701.4f, 90, 0}, {37701.5f, 90, 0},
                        {37701.6f, 89, 0}, {0, 89, 23}};
  for (const Case& c : cases) {
    gl.SceneDate = c.date;
    frame([&] { gl.DrawSun(); });
    EXPECT_EQ(gl.sunLongitude(), c.lon) << c.date;
    EXPECT_EQ(gl.sunLatitude(), c.lat) << c.date;
  }
  EXPECT_EQ(gl.sunDistance(), 3e8);
  gl.SceneDate = 37791;
  frame([&] { gl.DrawSun(); });
  const double r = gl.sunDistance();
  EXPECT_NEAR(gl.sunLightPosition()[0], 0, 1);
  EXPECT_NEAR(gl.sunLightPosition()[1], r * std::cos(23 * M_PI / 180), 1e-6 * r);
  EXPECT_NEAR(gl.sunLightPosition()[2], r * std::sin(23 * M_PI / 180), 1e-6 * r);
}

TEST_F(SunBlock, TheRayPointsYellowAtTheSunAndLightingIsLeftOn) {
  gl.SceneDate = 37701;  // the Sun along +x
  glx.Camera.SetOrthoExtents(-10000, 10000, -10000, 10000);
  glx.Camera.SetPosition(0, 0, 100);
  glClearColor(0, 0, 0, 1);
  std::array<int, 2> ray{}, beside{};
  frame([&] {
    gl.DrawSun();
    ray = Projected(0.9 * 1.25 * 6378, 0, 0);
    beside = Projected(0, 0.9 * 1.25 * 6378, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  });
  // Lit (the light is far along the ray), the ray keeps its yellow: the
  // control lets lit parts take their colour.
  const Pixel p = at(ray[0], ray[1]);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_GT(p[0], 60);
  EXPECT_LT(p[2], p[0] / 2);
  EXPECT_EQ(at(beside[0], beside[1]), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qel::view::test
