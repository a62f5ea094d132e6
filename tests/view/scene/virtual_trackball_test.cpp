// The virtual trackball: pointer positions on the unit sphere, the rotation
// between successive points of a left drag, and what other buttons and
// clicks leave.
#include <gtest/gtest.h>

#include <cmath>

#include "view/scene/virtual_trackball.h"

namespace qel::view {
namespace {

TEST(VirtualTrackball, ProjectsThePointerOntoTheUnitSphere) {
  struct Case {
    Integer x, y;
    Vec4f expected;
  };
  const double r = 1 / std::sqrt(2.0);
  const Case cases[] = {
      {100, 50, {0, 0, 1, 0}},                                 // the centre
      {200, 50, {1, 0, static_cast<Single>(std::cos(M_PI / 2)), 0}},  // the circle's edge: the equator
      {300, 50, {1, 0, 0, 0}},                                 // beyond it, normalised
      {100, 0, {0, 1, 0, 0}},
      {150, 25, {0.5f, 0.5f, static_cast<Single>(std::cos(M_PI / 2 * r)), 0}},
  };
  for (const Case& c : cases) {
    Vec4f v{};
    VirtualTrackball::ProjectToSphere(c.x, c.y, 200, 100, v);
    Vec4f e = c.expected;
    const Single length = VecLength(e);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], e[k] / length, 1e-6) << c.x << " " << c.y << " " << k;
  }
  Vec4f v{};
  VirtualTrackball::ProjectToSphere(5, 5, 0, 0, v);
  EXPECT_EQ(v, (Vec4f{0, 0, 1, 0}));
}

TEST(VirtualTrackball, ADragKeepsTheRotationBetweenItsLastTwoPoints) {
  VirtualTrackball t;
  t.GlViewWidth = 200, t.GlViewHeight = 200;
  t.TrackballDown(1, 100, 100);
  t.TrackballMove(1, 200, 100);  // centre to the equator on +x
  EXPECT_NEAR(t.TrackAngle, 90 * std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(t.TrackAxis[0], 0, 1e-6);
  EXPECT_NEAR(t.TrackAxis[1], 1, 1e-6);  // (0, 0, 1) x (1, 0, 0)
  EXPECT_NEAR(t.TrackAxis[2], 0, 1e-6);
  t.TrackballMove(1, 200, 100);  // the same point again
  EXPECT_EQ(t.TrackAngle, 0);
  EXPECT_EQ(t.TrackAxis, (Vec4f{0, 0, 0, 0}));
  t.TrackballUp(1, 200, 100);
  EXPECT_TRUE(t.moved());
  EXPECT_FALSE(t.tracking());
}

TEST(VirtualTrackball, OtherButtonsMovesWithoutAPressAndClicksLeaveNoAngle) {
  VirtualTrackball t;
  t.GlViewWidth = 200, t.GlViewHeight = 200;
  t.TrackballMove(1, 150, 100);
  EXPECT_EQ(t.TrackAngle, 0);
  t.TrackballDown(2, 100, 100);
  EXPECT_FALSE(t.tracking());
  t.TrackballDown(1, 100, 100);
  t.TrackballMove(2, 150, 100);
  EXPECT_EQ(t.TrackAngle, 0);
  t.TrackballMove(1, 150, 100);
  EXPECT_GT(t.TrackAngle, 0);
  t.TrackballUp(2, 100, 100);
  EXPECT_TRUE(t.tracking());
  t.TrackballUp(1, 100, 100);  // released where it was pressed
  EXPECT_EQ(t.TrackAngle, 0);
  EXPECT_FALSE(t.moved());
}

}  // namespace
}  // namespace qel::view
