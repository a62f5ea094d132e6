// Cylinders, elliptic cylinders and volume layers built by their branch alone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "revolution_fixture.h"
#include "support/param_names.h"

namespace qel::test::sweep {
namespace {

// Exercises BuildCylinder through the Rig fixture: each test fills one line (type, radius, height,
// percent, columns, rows), runs the builder and checks the header fields, the cell corners,
// centres, normals and areas, the outline, the generated count and any prompts. The percent's
// integer part is the layer count and its fraction the part of a turn. Layers split the radius
// evenly and occupy the rows after the current primitive. Faulty lines raise a VbError and leave
// the tables untouched.
constexpr double kDeg = kPi / 180;

double AxisDistance(const Point3& p) { return std::hypot(p.x, p.y); }

// One release under test, with the header values, the area and the centre distance that release
// gives cell (1, 1).
struct ReleaseCase {
  double compatRelease;
  double header5, header23;
  double area;
  double centreDistance;  // from the axis, cell (1, 1)
};

// Lets gtest name each instance by its release number.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << "release " << test::Num(c.compatRelease); }

class CylinderRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(CylinderRelease, FourColumnsTwoRows) {
  const ReleaseCase rc = GetParam();
  Rig rig(4, 2);
  rig.state.compatRelease = rc.compatRelease;
  rig.line("CYL", 1, 2, 1, 4, 2).run(BuildCylinder);

  EXPECT_EQ(1, rig.genCount);
  EXPECT_EQ(0, rig.header(headerfield::TypeValue)) << "no layers: field 3 keeps its zero";
  // Index 0 is a placeholder so expected[f] matches header field f: 4 columns, 2 rows, 90 degrees
  // per column (360 / 4), the first centre at 45, half a row height 0.5, and type code 7.
  const double expected[] = {0, 4, 2, 0, 90, rc.header5, 45, 0.5, 2, 1, 7};
  for (int f = 1; f <= 10; ++f) ExpectClose(expected[f], rig.header(f), ("header " + std::to_string(f)).c_str());
  ExpectClose(rc.header23, rig.header(headerfield::Radius), "radius");

  // Column 1 spans 0 to 90 degrees, so its normal points along the 45 degree radius.
  ExpectPointClose({std::cos(45 * kDeg), std::sin(45 * kDeg), 0}, rig.normal(1, 1));
  ExpectClose(rc.area, rig.area(1, 1));
  ExpectClose(rc.centreDistance, AxisDistance(rig.centre(1, 1)));
  ExpectClose(0.5, rig.centre(1, 1).z);
  // Corners run counter-clockwise about +z, bottom edge first: 1 and 2 at z = 0, then 3 and 4 at
  // the row's top.
  ExpectPointClose({1, 0, 0}, rig.corner(1, 1, 1));
  ExpectPointClose({0, 1, 0}, rig.corner(1, 1, 2));
  ExpectPointClose({0, 1, 1}, rig.corner(1, 1, 3));
  ExpectPointClose({1, 0, 1}, rig.corner(1, 1, 4));
  // The last column ends where the first began, so its corner 3 closes the turn back at (1, 0).
  ExpectPointClose({0, -1, 2}, rig.corner(4, 2, 4));
  ExpectPointClose({1, 0, 2}, rig.corner(4, 2, 3));

  for (Long j = 1; j <= 4; ++j)
    for (Long k = 1; k <= 2; ++k) EXPECT_GT(Dot(rig.normal(j, k), rig.centre(j, k)), 0) << "away from the axis";
  ExpectSoundCells(rig, 4, 2);
  ExpectStripOutline(rig, 4, 2);
  EXPECT_TRUE(rig.port.prompts.empty());
}

// Above release 39 the header holds the row height 1 and the radius 1; at 39 and below it holds 2
// R and no radius. Apart from release 15, each release puts the centre on the chord at cos 45 and
// takes the chord area 2 sin 45.
INSTANTIATE_TEST_SUITE_P(CylinderReleases, CylinderRelease,
                         ::testing::Values(ReleaseCase{70064, 1, 1, 2 * std::sin(45 * kDeg), std::cos(45 * kDeg)},
                                           ReleaseCase{40, 1, 1, 2 * std::sin(45 * kDeg), std::cos(45 * kDeg)},
                                           ReleaseCase{39, 2, 0, 2 * std::sin(45 * kDeg), std::cos(45 * kDeg)},
                                           // the true arc area, the centre left on the circle
                                           ReleaseCase{15, 2, 0, kPi / 2, 1}),
                         test::PrintedName());

// Percent 0.5 is half a turn: 6 columns of 30 degrees from 0 to 180, so no corner lies below y =
// 0.
TEST(CylinderBranch, HalfShellCoversThePlusYSide) {
  Rig rig(6, 1);
  rig.line("CYL", 1, 1, 0.5, 6, 1).run(BuildCylinder);
  for (Long j = 1; j <= 6; ++j)
    for (int c = 1; c <= 4; ++c) EXPECT_GE(rig.corner(j, 1, c).y, -1e-6);
  ExpectPointClose({-1, 0, 0}, rig.corner(6, 1, 2));
  ExpectClose(30, rig.header(headerfield::Step1));
}

// A count of 1 is no layering: one shell of half a turn, TypeValue keeps 1 and the percent keeps
// only its fraction.
TEST(CylinderBranch, IntegerPartOneIsASingleShellOfTheFraction) {
  Rig rig(4, 2);
  rig.line("CYL", 1, 1, 1.5, 4, 2).run(BuildCylinder);
  EXPECT_EQ(1, rig.genCount);
  EXPECT_EQ(1, rig.header(headerfield::TypeValue));
  EXPECT_EQ(0.5, rig.spec.percent);
  ExpectClose(45, rig.header(headerfield::Step1));
  ExpectClose(1, rig.header(headerfield::Radius));
  EXPECT_TRUE(rig.port.prompts.empty());
}

// Radius 3 in 3 layers gives radii 2.5, 1.5 and 0.5, one per row from the current primitive 2 on;
// row 5 must keep its own name.
TEST(CylinderBranch, VolumeLayersOfTheLastLine) {
  Rig rig(8, 3);
  rig.prim = 2;
  rig.nPrim = 2;
  rig.names(2) = "Tank";
  rig.names(5) = "Next";
  rig.line("CYL", 3, 1.5, 3, 8, 3).run(BuildCylinder);

  EXPECT_EQ(3, rig.genCount);
  const double radii[] = {2.5, 1.5, 0.5};
  const char* const names[] = {"Tank__1", "Tank__1__2", "Tank__1__3"};
  for (Long layer = 0; layer < 3; ++layer) {
    const Long q = 2 + layer;
    EXPECT_EQ(names[layer], rig.names(q));
    ExpectClose(radii[layer], rig.header(headerfield::Radius, q), "radius");
    ExpectClose(radii[layer], AxisDistance(rig.corner(3, 2, 1, q)));
    EXPECT_EQ(8, rig.header(headerfield::Nx, q));
    EXPECT_EQ(3, rig.header(headerfield::Ny, q));
    EXPECT_EQ(7, rig.header(headerfield::TypeCode, q));
    ExpectClose(45, rig.header(headerfield::Step1, q));
    // Eight 45 degree columns give a chord of 2 sin 22.5 times the radius; the row height is 1.5 /
    // 3 = 0.5.
    ExpectClose(2 * std::sin(22.5 * kDeg) * radii[layer] * 0.5, rig.area(1, 1, q));
    ExpectSoundCells(rig, 8, 3, q);
  }
  // Only the first layer keeps the layer count and the outline; the later layers get TypeValue 0
  // and no outline.
  EXPECT_EQ(3, rig.header(headerfield::TypeValue, 2));
  EXPECT_EQ(0, rig.header(headerfield::TypeValue, 3));
  ExpectStripOutline(rig, 8, 3);
  EXPECT_EQ(0, rig.outlineCount(3));
  EXPECT_EQ(0, rig.outlineCount(4));
  EXPECT_EQ("Next", rig.names(5));
  EXPECT_EQ(0.5, rig.spec.sizeX) << "the innermost radius";
  EXPECT_EQ(1, rig.spec.percent) << "whole layers are full turns";
  EXPECT_TRUE(rig.port.prompts.empty());
}

// 3.25 gives three layers, each a quarter turn in 4 columns of 22.5 degrees.
TEST(CylinderBranch, QuarterTurnLayers) {
  Rig rig(4, 1);
  rig.line("CYL", 2, 1, 3.25, 4, 1).run(BuildCylinder);
  EXPECT_EQ(3, rig.genCount);
  for (Long q = 1; q <= 3; ++q) {
    ExpectClose(22.5, rig.header(headerfield::Step1, q));
    EXPECT_NEAR(0, rig.corner(4, 1, 2, q).x, 1e-6) << "each layer ends at 90 degrees";
    EXPECT_GT(rig.corner(4, 1, 2, q).y, 0);
  }
  EXPECT_EQ(0.25, rig.spec.percent);
}

// Twelve layers asked but ten built: with radius 5 the spacing is 5 / 10 = 0.5, so the innermost
// sits at 0.25, and row 11 stays empty.
TEST(CylinderBranch, TenLayersAtMostWhileTheHeaderKeepsTheAskedCount) {
  Rig rig(4, 1);
  rig.line("CYL", 5, 1, 12, 4, 1).run(BuildCylinder);
  EXPECT_EQ(10, rig.genCount);
  EXPECT_EQ(12, rig.header(headerfield::TypeValue));
  ExpectClose(0.25, rig.header(headerfield::Radius, 10), "innermost of ten layers 0.5 m apart");
  EXPECT_EQ(0, rig.header(headerfield::Nx, 11));
  EXPECT_TRUE(rig.port.prompts.empty());
}

// With nPrim 3 the line is not the last primitive: one critical message, then an
// Abort/Retry/Ignore choice. Ignore sets the error flag and the layers are still built.
TEST(CylinderBranch, LayersOnALineThatIsNotTheLastAreReportedAndBuilt) {
  Rig rig(4, 1);
  rig.nPrim = 3;
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.line("CYL", 1, 1, 2, 4, 1).run(BuildCylinder);

  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ(
      "t 0 0 1 PB at:error If cellrVolume > 1 Then If i <> numberPrimWithVolumic::::  this shall be the last primitive",
      rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, rig.port.prompts[0].icon);
  EXPECT_EQ("", rig.port.prompts[0].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, rig.port.prompts[1].buttons);
  EXPECT_EQ(1, rig.state.builderErrorFlag);
  EXPECT_EQ(2, rig.genCount);
  ExpectSoundCells(rig, 4, 1, 2);
}

// Answering Abort to the second prompt ends the run with AbortRequested.
TEST(CylinderBranch, AbortAtTheLayerMessageEndsTheRun) {
  Rig rig(4, 1);
  rig.nPrim = 3;
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  rig.line("CYL", 1, 1, 2, 4, 1);
  EXPECT_THROW(rig.run(BuildCylinder), AbortRequested);
}

// sizeExtra(1) scales y only: every corner and centre has half its circle's y, while normals,
// areas and the type code match the circle's.
TEST(CylinderBranch, EllipseHalvesEveryYButKeepsTheCircleNormalsAndAreas) {
  Rig circle(8, 2);
  circle.line("CYL", 1, 1, 1, 8, 2).run(BuildCylinder);
  Rig ellipse(8, 2);
  ellipse.line("CYLELLIPSE", 1, 1, 1, 8, 2);
  ellipse.spec.sizeExtra(1) = 0.5;
  ellipse.run(BuildCylinder);

  EXPECT_EQ(7, ellipse.header(headerfield::TypeCode));
  for (Long j = 1; j <= 8; ++j)
    for (Long k = 1; k <= 2; ++k) {
      const Point3 c = circle.centre(j, k);
      ExpectPointClose({c.x, c.y / 2, c.z}, ellipse.centre(j, k));
      for (int n = 1; n <= 4; ++n) {
        const Point3 p = circle.corner(j, k, n);
        ExpectPointClose({p.x, p.y / 2, p.z}, ellipse.corner(j, k, n));
      }
      ExpectPointClose(circle.normal(j, k), ellipse.normal(j, k));
      EXPECT_EQ(circle.area(j, k), ellipse.area(j, k));
    }
}

// e is written to sizeExtra(1), the ellipse's y factor.
struct CylinderZeroCase {
  const char* type;
  double radius, e, nx, ny;
};

void PrintTo(const CylinderZeroCase& c, std::ostream* os) {
  *os << c.type << " radius " << test::Num(c.radius) << " e " << test::Num(c.e) << " cells " << test::Num(c.nx) << " x "
      << test::Num(c.ny);
}

class CylinderZeroDivision : public ::testing::TestWithParam<CylinderZeroCase> {};

// Each case zeroes one divisor. The error comes before any write, so the names and the percent of
// 3 stay as given and no layers are counted.
TEST_P(CylinderZeroDivision, RefusedBeforeAnythingIsWritten) {
  const CylinderZeroCase zc = GetParam();
  Rig rig(4, 4);
  rig.names(1) = "Tank";
  rig.line(zc.type, zc.radius, 1, 3, zc.nx, zc.ny);
  rig.spec.sizeExtra(1) = zc.e;
  try {
    rig.run(BuildCylinder);
    FAIL() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(err::DivisionByZero, e.number());
  }
  EXPECT_TRUE(rig.untouched());
  EXPECT_EQ(1, rig.genCount) << "no layers for a line that was not built";
  EXPECT_EQ(3, rig.spec.percent);
  EXPECT_EQ("Tank", rig.names(1));
}

// Columns, rows and radius are zeroed for CYL; for CYLELLIPSE the ellipse factor e is.
INSTANTIATE_TEST_SUITE_P(CylinderFaults, CylinderZeroDivision,
                         ::testing::Values(CylinderZeroCase{"CYL", 1, 0, 0, 4}, CylinderZeroCase{"CYL", 1, 0, 4, 0},
                                           CylinderZeroCase{"CYL", 0, 0, 4, 4},
                                           CylinderZeroCase{"CYLELLIPSE", 1, 0, 4, 4}),
                         test::PrintedName());

// Four layers starting one row before the table's end would run past it, so the whole line is
// refused and nothing is written.
TEST(CylinderBranch, LayersBeyondTheTablesAreRefusedWhole) {
  Rig rig(4, 1);
  rig.prim = Rig::kRows - 1;
  rig.nPrim = rig.prim;
  rig.line("CYL", 1, 1, 4, 4, 1);
  EXPECT_THROW(rig.run(BuildCylinder), VbError);
  EXPECT_TRUE(rig.untouched());
}

}  // namespace
}  // namespace qel::test::sweep
