// Cones, truncated cones and discs built by their branch alone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "revolution_fixture.h"
#include "support/param_names.h"

namespace qel::test::sweep {
namespace {

// Runs the cone, truncated-cone (CON2) and disc branch, BuildConeDisc, through the revolution
// fixture's Rig. Each test describes one model line with rig.line, sometimes adjusts the parsed
// spec, and then runs the branch. It then checks the header fields, the cell corners, centres,
// normals and areas, and the outline. Parameterised suites vary the CON2 half angle, the disc
// radii and the inputs that must fail. The failure cases expect a VbError to be raised before any
// table or parse result is written.
constexpr double kDeg = kPi / 180;

// The radial direction of sector j's centre, in the xy plane.
Point3 Radial(const Rig& rig, Long j) {
  // Sectors split a TypeValue share of the full turn, with the centre of each sector halfway
  // across it. For example, 8 sectors over a full turn give dphi = 45 degrees, so sector 2 is
  // centred at 67.5 degrees.
  const double dphi = 2 * kPi * rig.header(headerfield::TypeValue) / rig.header(headerfield::Nx);
  const double phic = dphi / 2 + (j - 1) * dphi;
  return {std::cos(phic), std::sin(phic), 0};
}

TEST(ConeBranch, ApexConeHeaderCellsAndOutline) {
  Rig rig(8, 4);
  rig.line("CON", 1, 2, 1, 8, 4).run(BuildConeDisc);

  EXPECT_EQ(1, rig.genCount);
  // Index 0 is a placeholder so that expected[f] lines up with header field f. For R 1, H 2 and 8
  // x 4 cells, the step is 360/8 = 45 degrees with the first centre at 22.5, and the radial step
  // is 1/4 = 0.25 with the first ring at 0.125.
  const double expected[] = {0, 8, 4, 1, 45, 0.25, 22.5, 0.125, 2, 4, 4};
  for (int f = 1; f <= 10; ++f) ExpectClose(expected[f], rig.header(f), ("header " + std::to_string(f)).c_str());

  // The first ring meets the apex with its corners 1 and 2; the rule still
  // gives a normal towards the axis there.
  ExpectPointClose({0, 0, 0}, rig.corner(1, 1, 1));
  ExpectPointClose({0, 0, 0}, rig.corner(1, 1, 2));
  // These are the expected components of sector 1's unit normal on the apex ring, at three places.
  const Point3 n = rig.normal(1, 1);
  EXPECT_NEAR(-0.839, n.x, 5e-4);
  EXPECT_NEAR(-0.347, n.y, 5e-4);
  EXPECT_NEAR(0.419, n.z, 5e-4);

  // Top corners lie on the base circle R = 1 at z = H, sector 2 starting at 45 degrees.
  ExpectPointClose({std::cos(45 * kDeg), std::sin(45 * kDeg), 2}, rig.corner(2, 4, 4));
  ExpectPointClose({std::cos(90 * kDeg), std::sin(90 * kDeg), 2}, rig.corner(2, 4, 3));

  for (Long k = 1; k <= 4; ++k)
    for (Long j = 1; j <= 8; ++j) {
      // The centre is the mean of the corners; every sector of a ring has sector 1's area.
      Point3 mean{};
      for (int c = 1; c <= 4; ++c) {
        mean.x += rig.corner(j, k, c).x / 4;
        mean.y += rig.corner(j, k, c).y / 4;
        mean.z += rig.corner(j, k, c).z / 4;
      }
      ExpectPointClose(mean, rig.centre(j, k));
      EXPECT_EQ(rig.area(1, k), rig.area(j, k));
      // The dot product with the sector's radial direction is negative, so the normal points
      // inwards, and a positive z makes it point upwards.
      EXPECT_LT(Dot(rig.normal(j, k), Radial(rig, j)), 0) << "towards the axis";
      EXPECT_GT(rig.normal(j, k).z, 0);
    }
  // Flat sectors make the eight faces of a pyramid on the inscribed octagon.
  double total = 0;
  // The summed sector areas are compared with a pyramid on the octagon inscribed in the unit
  // circle. Its side is the chord 2 sin 22.5 degrees, and its slant height is sqrt(apothem^2 +
  // H^2), with apothem cos 22.5 degrees and H = 2, giving H^2 = 4.
  for (Long k = 1; k <= 4; ++k) total += 8 * rig.area(1, k);
  const double side = 2 * std::sin(22.5 * kDeg);
  const double slant = std::sqrt(std::pow(std::cos(22.5 * kDeg), 2) + 4);
  ExpectClose(8 * side * slant / 2, total);

  ExpectSoundCells(rig, 8, 4);
  ExpectStripOutline(rig, 8, 4);
  EXPECT_TRUE(rig.port.prompts.empty());
}

struct TruncatedCase {
  double halfAngle;
  double r0;
  double radialSign;  // sign of normal . radial direction: -1 towards the axis, +1 away
};

// Names each parameterised instance by its half angle.
void PrintTo(const TruncatedCase& c, std::ostream* os) { *os << "half angle " << test::Num(c.halfAngle); }

class TruncatedCone : public ::testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedCone, BaseRadiusAndNormalSide) {
  const TruncatedCase tc = GetParam();
  Rig rig(6, 3);
  rig.line("CON2", 1, 2, 1, 6, 3);
  rig.spec.sizeExtra(1) = tc.halfAngle;
  rig.run(BuildConeDisc);

  EXPECT_NEAR(tc.r0, rig.corner(1, 1, 1).x, 1e-3);
  // Over a height of 2, the base radius shrinks by 2 tan(halfAngle). For 10 degrees that is 1 -
  // 0.35265 = 0.647346, and for -10 degrees the radius grows to 1.352654.
  ExpectClose(1 - 2 * std::tan(tc.halfAngle * kDeg), rig.corner(1, 1, 1).x);
  ExpectClose(1, rig.corner(1, 3, 4).x);
  const double kr = (1 - tc.r0) / 2;
  // With 3 rings, dr = (1 - r0)/3, which equals (2/3) kr because kr is half of 1 - r0.
  ExpectClose((2.0 / 3) * kr, rig.header(headerfield::Step2), "dr");
  // The first ring's radius lies half a step in, at r0 + dr/2, which equals r0 + kr/3.
  ExpectClose(tc.r0 + (1.0 / 3) * kr, rig.header(headerfield::First2), "radius of the first ring");
  EXPECT_EQ(4, rig.header(headerfield::TypeCode));
  for (Long k = 1; k <= 3; ++k)
    for (Long j = 1; j <= 6; ++j) {
      // A positive half angle narrows the cone so the normals lean towards the axis, while a
      // negative one widens it so they lean away.
      EXPECT_GT(tc.radialSign * Dot(rig.normal(j, k), Radial(rig, j)), 0.9) << j << "," << k;
      EXPECT_GT(rig.normal(j, k).z, 0) << j << "," << k;
    }
  ExpectSoundCells(rig, 6, 3);
}

INSTANTIATE_TEST_SUITE_P(Con2HalfAngles, TruncatedCone,
                         ::testing::Values(TruncatedCase{10, 0.647346, -1}, TruncatedCase{-10, 1.352654, 1}),
                         test::PrintedName());

TEST(ConeBranch, Con2OfHalfAngleZeroIsACylinderWithRadialNormals) {
  Rig rig(12, 2);
  rig.line("CON2", 0.7, 3, 1, 12, 2);
  rig.spec.sizeExtra(1) = 0;
  rig.run(BuildConeDisc);

  for (Long k = 1; k <= 2; ++k)
    for (Long j = 1; j <= 12; ++j) {
      const Point3 radial = Radial(rig, j);
      ExpectPointClose(radial, rig.normal(j, k));
      EXPECT_NEAR(0.7, Length(Point3{rig.corner(j, k, 3).x, rig.corner(j, k, 3).y, 0}), 1e-6);
    }
  EXPECT_EQ(0, rig.header(headerfield::Step2)) << "the radius does not change";
  ExpectSoundCells(rig, 12, 2);
  EXPECT_TRUE(rig.port.prompts.empty());
}

struct DiscCase {
  double outer, inner;
};

void PrintTo(const DiscCase& c, std::ostream* os) {
  *os << "outer " << test::Num(c.outer) << " inner " << test::Num(c.inner);
}

class DiscRing : public ::testing::TestWithParam<DiscCase> {};

TEST_P(DiscRing, FlatRingWithUpwardNormals) {
  const DiscCase dc = GetParam();
  Rig rig(10, 5);
  // The percent argument is written as a sum that comes to 1, a full turn.
  rig.line("DISC", dc.outer, dc.inner, 0.25 + 0.5 + 0.25, 10, 5).run(BuildConeDisc);

  EXPECT_EQ(2, rig.header(headerfield::TypeCode));
  // When the inner radius is the larger, this step is negative, for example (0.5 - 1)/5 = -0.1.
  ExpectClose((dc.outer - dc.inner) / 5, rig.header(headerfield::Step2), "dr");
  ExpectClose(0.001, rig.spec.sizeY, "the parsed height is replaced");
  // The first ring always starts at the given inner radius and the last ring ends at the given
  // outer radius, whichever of the two is larger.
  ExpectClose(dc.inner, rig.corner(1, 1, 1).x);
  ExpectClose(dc.outer, rig.corner(1, 5, 4).x);
  for (Long k = 1; k <= 5; ++k)
    for (Long j = 1; j <= 10; ++j) {
      EXPECT_GT(rig.normal(j, k).z, 0.999) << j << "," << k;
      for (int c = 1; c <= 4; ++c) {
        // Heights come from the stored Single centre height, so within rounding.
        EXPECT_GE(rig.corner(j, k, c).z, -1e-9);
        EXPECT_LE(rig.corner(j, k, c).z, 0.001 + 1e-9);
      }
    }
  ExpectSoundCells(rig, 10, 5);
  EXPECT_TRUE(rig.port.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(DiscRadii, DiscRing,
                         ::testing::Values(DiscCase{1, 0.5}, DiscCase{1, 0},  // a full disc: triangles at the centre
                                           DiscCase{0.5, 1}),  // inner radius given the larger
                         test::PrintedName());

TEST(ConeBranch, FullDiscFirstRingMeetsTheCentre) {
  Rig rig(6, 2);
  rig.line("DISC", 1, 0, 1, 6, 2).run(BuildConeDisc);
  for (Long j = 1; j <= 6; ++j) {
    ExpectPointClose({0, 0, 0}, rig.corner(j, 1, 1));
    ExpectPointClose({0, 0, 0}, rig.corner(j, 1, 2));
  }
}

TEST(ConeBranch, PercentAboveOneIsAFullTurn) {
  Rig rig(4, 2);
  rig.line("CON", 1, 1, 2, 4, 2).run(BuildConeDisc);
  // A percent of 2 is stored as 1, so 4 sectors each span 360/4 = 90 degrees.
  EXPECT_EQ(1, rig.header(headerfield::TypeValue));
  EXPECT_EQ(1, rig.spec.percent);
  ExpectClose(90, rig.header(headerfield::Step1));
}

TEST(ConeBranch, HalfTurnCoversThePlusYSide) {
  Rig rig(6, 2);
  rig.line("CON", 1, 1, 0.5, 6, 2).run(BuildConeDisc);
  // Half a turn over 6 sectors gives 30 degrees per sector, with the first centre at 15 degrees.
  ExpectClose(30, rig.header(headerfield::Step1));
  ExpectClose(15, rig.header(headerfield::First1));
  for (Long j = 1; j <= 6; ++j) EXPECT_GE(rig.corner(j, 2, 3).y, -1e-6);
  // Sector 6's corner 3 ends the half turn at 180 degrees, on the outer radius 1 and at height 1.
  ExpectPointClose({-1, 0, 1}, rig.corner(6, 2, 3));
}

struct ZeroDivisionCase {
  const char* type;
  double height, nx, ny;
};

void PrintTo(const ZeroDivisionCase& c, std::ostream* os) {
  *os << c.type << " height " << test::Num(c.height) << " cells " << test::Num(c.nx) << " x " << test::Num(c.ny);
}

class ConeZeroDivision : public ::testing::TestWithParam<ZeroDivisionCase> {};

TEST_P(ConeZeroDivision, RefusedBeforeAnythingIsWritten) {
  const ZeroDivisionCase zc = GetParam();
  Rig rig(4, 4);
  rig.line(zc.type, 1, zc.height, 3, zc.nx, zc.ny);
  // This gives CON2 a half angle, so that only the zero height or the zero cell count can be the
  // cause of the refusal.
  rig.spec.sizeExtra(1) = 5;
  try {
    rig.run(BuildConeDisc);
    FAIL() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(err::DivisionByZero, e.number());
  }
  EXPECT_TRUE(rig.untouched());
  // A percent of 3 would be stored as 1 if the parse results were written, so the unchanged 3
  // shows they were not.
  EXPECT_EQ(3, rig.spec.percent) << "the parse results are left alone too";
  EXPECT_EQ(1, rig.genCount);
  EXPECT_TRUE(rig.port.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(ConeFaults, ConeZeroDivision,
                         ::testing::Values(ZeroDivisionCase{"CON", 0, 4, 4}, ZeroDivisionCase{"CON2", 0, 4, 4},
                                           ZeroDivisionCase{"CON", 1, 0, 4}, ZeroDivisionCase{"DISC", 0.5, 4, 0}),
                         test::PrintedName());

TEST(ConeBranch, CountsBeyondTheTablesAreRefusedWhole) {
  // A count of 5 is one past the rig's 4-column tables, and 1e12 lies far beyond them. Both must
  // raise a subscript error and leave every table unwritten.
  for (const double nx : {5.0, 1e12}) {
    Rig rig(4, 4);
    rig.line("CON", 1, 1, 1, nx, 4);
    try {
      rig.run(BuildConeDisc);
      ADD_FAILURE() << "no error raised for " << nx;
    } catch (const VbError& e) {
      EXPECT_TRUE(IsSubscriptError(e));
    }
    EXPECT_TRUE(rig.untouched());
  }
}

}  // namespace
}  // namespace qel::test::sweep
