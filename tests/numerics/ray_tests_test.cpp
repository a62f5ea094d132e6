#include "numerics/ray_tests.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// The unit square in the plane z = 0, corners in order round the cell.
const Vec3 kP1(0, 0, 0), kP2(1, 0, 0), kP3(1, 1, 0), kP4(0, 1, 0);

TEST(RayHitsQuad, OpenSegmentAgainstClosedCell) {
  struct Case {
    const char* name;
    Vec3 o, d;
    Long hit;
    double x;  // parameter left by the last triangle tested
  } cases[] = {
      {"through the inside", Vec3(0.3, 0.6, -1), Vec3(0, 0, 2), 1, 0.5},
      {"end on the cell", Vec3(0.3, 0.6, -1), Vec3(0, 0, 1), 0, 1},
      {"start on the cell", Vec3(0.3, 0.6, 0), Vec3(0, 0, 1), 0, 0},
      {"on an edge", Vec3(0.5, 0, -1), Vec3(0, 0, 2), 1, 0.5},
      {"through a corner", Vec3(1, 1, 1), Vec3(0, 0, -4), 1, 0.25},
      {"on the diagonal", Vec3(0.5, 0.5, -1), Vec3(0, 0, 2), 1, 0.5},
      {"slanted, long direction", Vec3(-1, 0.5, -1), Vec3(4, 0, 4), 1, 0.25},
      {"parallel above", Vec3(0.5, 0.5, -1), Vec3(1, 0, 0), 0, 1},
      {"parallel in the plane", Vec3(-1, 0.5, 0), Vec3(3, 0, 0), 0, 1},
      {"cell behind the origin", Vec3(0.5, 0.5, 1), Vec3(0, 0, 2), 0, -0.5},
      {"beside the cell", Vec3(1.5, 0.5, -1), Vec3(0, 0, 2), 0, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double x = -99;
    EXPECT_EQ(RayHitsQuad(c.d, c.o, kP1, kP2, kP3, kP4, x), c.hit);
    EXPECT_DOUBLE_EQ(x, c.x);
  }
}

// A hit on the line of the triangle's second edge (u = 0) with a direction
// four units long: the parameter must still be 1/4, not the hit offset
// dotted with the direction (which would be 4 and lose the hit).
TEST(RayHitsTriangle, ParameterOnTheSecondEdgeLineWithLongDirection) {
  const Vec3 o(0, 0.5, -1), d(0, 0, 4);
  const Vec3 v0(0, 0, 0), e1(1, 0, 0), e2(0, 1, 0);
  const Vec3 w(v0(1) - o(1), v0(2) - o(2), v0(3) - o(3));
  double x = -99;
  EXPECT_EQ(RayHitsTriangle(d, w, e1, e2, x), 1);
  EXPECT_EQ(x, 0.25);

  // The same through the cell: the hit lies on the edge p3-p4, the second
  // edge of the first triangle tested.
  x = -99;
  EXPECT_EQ(RayHitsQuad(d, Vec3(0.5, 1, -1), kP1, kP2, kP3, kP4, x), 1);
  EXPECT_EQ(x, 0.25);
}

}  // namespace
}  // namespace qel
