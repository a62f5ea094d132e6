/*
 * Tests RECTORIENTED, which lays a rectangular sheet from four points given as the twelve extra
 * sizes. Each parameterised case gives the points and the expected origin, side vectors and unit
 * normal; the test derives from them every centre, corner, area and outline point and compares
 * those with what the branch stored. Fill copies the points and counts into the spec before run().
 * Degenerate points or counts must raise DivisionByZero without touching the tables or spec.sizeX.
 */
#include <array>
#include <cmath>
#include <ostream>

#include "engine/geometry/branches.h"
#include "shape_branch_fixture.h"
#include "support/param_names.h"

namespace qel::test {
namespace {

using namespace shapes;

struct OrientedCase {
  const char* name;
  std::array<double, 12> points;
  Point3 origin, sideX, sideY, normal;
};

// Lets gtest name a failing case by its label instead of dumping its bytes.
void PrintTo(const OrientedCase& c, std::ostream* os) { *os << c.name; }

Point3 Add(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Scale(double s, Point3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Len(Point3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

void Fill(ShapeBranchRig& rig, const std::array<double, 12>& pts, double nx, double ny) {
  for (int i = 0; i < 12; ++i) rig.spec.sizeExtra(i + 1) = pts[static_cast<std::size_t>(i)];
  rig.spec.cellsNx = nx;
  rig.spec.cellsNy = ny;
}

// The components of the trapezoid's unit second side, (-kS, -kS, 0).
const double kS = std::sqrt(0.5);

class RectOrientedPlacement : public ::testing::TestWithParam<OrientedCase> {};

// The sheet is laid on the side whose successor best stands at a right angle
// to it; cells run from the far end of that side back to its origin.
TEST_P(RectOrientedPlacement, BuildsTheRectangleOnTheBestSide) {
  const OrientedCase& tc = GetParam();
  ShapeBranchRig rig(6, 6);
  Fill(rig, tc.points, 4, 2);
  // The header's third field is expected to be 0, so the 0.3 set here never reaches it.
  rig.spec.percent = 0.3;
  rig.cells.set(ShapeBranchRig::kPrim, 0, 0, headerfield::TypeValue, 7);
  rig.run(BuildRectOriented, "RECTORIENTED");

  const double sizeX = Len(tc.sideX), sizeY = Len(tc.sideY);
  const double dx = sizeX / 4, dy = sizeY / 2;
  EXPECT_EQ(1, rig.genCount);
  // For the rectangle, sizeX 2 and sizeY 1 give dx = dy = 0.5, so the header reads {4, 2, 0, -0.5,
  // 0.5, -0.25, 0.25, 1, 1, 3.5}.
  const double header[] = {4, 2, 0, -dx, dy, -dx / 2, dy / 2, 1, 1, 3.5};
  for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
  ExpectNear(sizeX, rig.spec.sizeX);
  ExpectNear(sizeY, rig.spec.sizeY);

  for (Long j = 1; j <= 4; ++j)
    for (Long k = 1; k <= 2; ++k) {
      // Column 1 sits at the far end of sideX: j = 1 gives a = 0.875, so the rectangle's cell (1,
      // 1) is centred at (1.75, 0.25, 0).
      const double a = 1 - (j - 0.5) / 4, c = (k - 0.5) / 2;
      const Point3 centre = Add(tc.origin, Add(Scale(a, tc.sideX), Scale(c, tc.sideY)));
      ExpectPoint(centre, rig.centre(j, k), "centre");
      ExpectPoint(tc.normal, rig.normal(j, k), "normal");
      ExpectNear(dx * dy, rig.area(j, k), "area");
      // Corners 1-4 counter-clockwise about the normal, 2 and 3 towards column 1.
      const Point3 hx = Scale(dx / 2 / sizeX, tc.sideX), hy = Scale(dy / 2 / sizeY, tc.sideY);
      ExpectPoint(Add(centre, Add(Scale(-1, hx), Scale(-1, hy))), rig.corner(j, k, 1), "corner 1");
      ExpectPoint(Add(centre, Add(hx, Scale(-1, hy))), rig.corner(j, k, 2), "corner 2");
      ExpectPoint(Add(centre, Add(hx, hy)), rig.corner(j, k, 3), "corner 3");
      ExpectPoint(Add(centre, Add(Scale(-1, hx), hy)), rig.corner(j, k, 4), "corner 4");
    }
  ExpectSoundCells(rig, 4, 2);

  EXPECT_EQ(1, rig.outlineCount());
  ExpectPoint(tc.origin, rig.outlinePoint(1, 1), "outline O");
  ExpectPoint(Add(tc.origin, tc.sideX), rig.outlinePoint(1, 2), "outline O+X");
  ExpectPoint(Add(tc.origin, Add(tc.sideX, tc.sideY)), rig.outlinePoint(1, 3), "outline O+X+Y");
  ExpectPoint(Add(tc.origin, tc.sideY), rig.outlinePoint(1, 4), "outline O+Y");
}

INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, RectOrientedPlacement,
    ::testing::Values(
        OrientedCase{"rectangle", {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        OrientedCase{"reversed", {0, 0, 0, 0, 1, 0, 2, 1, 0, 2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, -1}},
        OrientedCase{"fourthPointOff", {0, 0, 0, 2, 0, 0, 2, 1, 0, 0.5, 1.2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 1, 0},
                     {0, 0, 1}},
        OrientedCase{"firstPointOff", {0.3, -0.2, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, {2, 0, 0}, {0, 1, 0}, {-2, 0, 0},
                     {0, 0, 1}},
        // No right angle anywhere: the 45-degree side 2 is the best, and its
        // normal (of length sin 45) is stored as a unit vector.
        OrientedCase{"trapezoid", {0, 0, 0, 3, 0, 0, 2, 1, 0, 1, 1, 0}, {3, 0, 0}, {-1, 1, 0}, {-kS, -kS, 0},
                     {0, 0, 1}},
        OrientedCase{"standing", {1, 1, 1, 1, 1, 4, 1, 3, 4, 1, 3, 1}, {1, 1, 1}, {0, 0, 3}, {0, 2, 0}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The branch zeroes sizeE2 and sizeE3, so values left in them by an earlier line are not carried
// on.
TEST(RectOriented, WorkedExampleCellsAndOutline) {
  ShapeBranchRig rig(6, 6);
  Fill(rig, {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, 4, 2);
  rig.spec.sizeE2 = 9;
  rig.spec.sizeE3 = 9;
  rig.run(BuildRectOriented, "RECTORIENTED");
  ExpectPoint({1.75, 0.25, 0}, rig.centre(1, 1));
  ExpectPoint({0.25, 0.75, 0}, rig.centre(4, 2));
  ExpectNear(0.25, rig.area(2, 1));
  EXPECT_EQ(0, rig.spec.sizeE2);
  EXPECT_EQ(0, rig.spec.sizeE3);
  ExpectPoint({2, 1, 0}, rig.outlinePoint(1, 3));
}

// A count written with a fraction divides the sides as written, like a rect
// line; the cells laid are the whole ones.
TEST(RectOriented, FractionalCountsDivideTheSidesAsWritten) {
  // nx 2.5 gives dx = 2 / 2.5 = 0.8. Two whole columns are centred at 1.6 and 0.8, and cell 3
  // keeps a 0 distance field. The outline starts at 2 - 2 * 0.8 = 0.4, where the whole cells end.
  ShapeBranchRig rig(6, 6);
  Fill(rig, {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, 2.5, 2);
  rig.run(BuildRectOriented, "RECTORIENTED");
  const double header[] = {2.5, 2, 0, -0.8, 0.5, -0.4, 0.25, 1, 1, 3.5};
  for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
  ExpectPoint({1.6, 0.25, 0}, rig.centre(1, 1));
  ExpectPoint({0.8, 0.75, 0}, rig.centre(2, 2));
  ExpectNear(0.4, rig.area(2, 1));
  EXPECT_EQ(0, rig.field(3, 1, cellfield::Distance));
  ExpectPoint({0.4, 0, 0}, rig.outlinePoint(1, 1));
  ExpectPoint({2, 1, 0}, rig.outlinePoint(1, 3));
}

// Four points and counts that must make the branch raise before writing anything.
struct DegenerateCase {
  const char* name;
  std::array<double, 12> points;
  double nx, ny;
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

class RectOrientedDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

// A zero side, a zero angle or a zero count would divide by zero: the branch
// raises it before it writes anything.
TEST_P(RectOrientedDegenerate, RaisesDivisionByZeroBeforeWriting) {
  const DegenerateCase& tc = GetParam();
  ShapeBranchRig rig(6, 6);
  Fill(rig, tc.points, tc.nx, tc.ny);
  rig.spec.sizeX = 5;
  try {
    rig.run(BuildRectOriented, "RECTORIENTED");
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(err::DivisionByZero, e.number());
  }
  EXPECT_TRUE(rig.untouched());
  // A failed run must leave the length from an earlier line in the spec.
  EXPECT_EQ(5, rig.spec.sizeX);
}

// coincident repeats point 2 as point 3, threeInLine puts the first three points on a line,
// allZero collapses every point, and the last two cases zero one count each.
INSTANTIATE_TEST_SUITE_P(Faults, RectOrientedDegenerate,
                         ::testing::Values(DegenerateCase{"coincident", {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 0}, 4, 2},
                                           DegenerateCase{"threeInLine", {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0}, 4, 2},
                                           DegenerateCase{"allZero", {}, 4, 2},
                                           DegenerateCase{"noColumns", {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, 0, 2},
                                           DegenerateCase{"noRows", {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::test
