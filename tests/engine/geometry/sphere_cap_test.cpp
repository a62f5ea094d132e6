// Sphere, ellipsoid and paraboloid caps built by their branch alone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "revolution_fixture.h"
#include "support/param_names.h"

namespace qel::test::sweep {
namespace {

// Every normal points into the body: towards the centre (0, 0, c) of the ellipsoid.
void ExpectNormalsInward(const Rig& rig, Long nx, Long ny, double c) {
  // A positive dot product of the normal with the vector from the cell centre to (0, 0, c) means
  // the normal faces the body's centre.
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= ny; ++k)
      EXPECT_GT(Dot(rig.normal(j, k), Diff({0, 0, c}, rig.centre(j, k))), 0) << "cell " << j << "," << k;
}

// Corners lie on the ellipsoid x^2/a^2 + y^2/a^2 + (z - c)^2/c^2 = 1.
void ExpectCornersOnBody(const Rig& rig, Long nx, Long ny, double a, double c) {
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= ny; ++k)
      for (int n = 1; n <= 4; ++n) {
        const Point3 p = rig.corner(j, k, n);
        // e is 1 on the surface; for example, the bottom pole (0, 0, 0) with c = 1 gives 0 + 1 =
        // 1.
        const double e = (p.x * p.x + p.y * p.y) / (a * a) + (p.z - c) * (p.z - c) / (c * c);
        EXPECT_NEAR(1, e, 1e-5) << "cell " << j << "," << k << " corner " << n;
      }
}

TEST(CapBranch, WholeSphereHeaderCellsAndPoles) {
  Rig rig(8, 4);
  // Radius 1 and height 2 make a whole sphere with a = c = 1, and a Percent of 1 is a full turn.
  rig.line("SPH", 1, 2, 1, 8, 4).run(BuildSphereEllipsoidParaboloid);

  EXPECT_EQ(1, rig.genCount);
  // Entry 0 is unused so that the index matches the header field; 45 is 360 over 8 columns and 0.5
  // is the height 2 over 4 rows.
  const double expected[] = {0, 8, 4, 1, 45, 0.5, 1, 1, 2, 4, 5};
  for (int f = 1; f <= 10; ++f) ExpectClose(expected[f], rig.header(f), ("header " + std::to_string(f)).c_str());

  const Point3 c = rig.centre(1, 2);
  EXPECT_NEAR(0.796, c.x, 5e-4);
  EXPECT_NEAR(0.330, c.y, 5e-4);
  // Row 2 spans z 0.5 to 1, so its centre sits at 0.75.
  EXPECT_NEAR(0.75, c.z, 5e-4);
  const Point3 n = rig.normal(1, 2);
  EXPECT_NEAR(-0.897, n.x, 1e-3);
  EXPECT_NEAR(-0.372, n.y, 1e-3);
  EXPECT_NEAR(0.240, n.z, 1e-3);

  for (Long j = 1; j <= 8; ++j) {
    // The first ring starts on the pole at the origin: triangles whose
    // corners 1 and 2 coincide, with the normal of their diagonals.
    EXPECT_EQ(0, Length(rig.corner(j, 1, 1)));
    EXPECT_EQ(0, Length(rig.corner(j, 1, 2)));
    const Point3 d1 = Diff(rig.corner(j, 1, 3), rig.corner(j, 1, 1));
    const Point3 d2 = Diff(rig.corner(j, 1, 4), rig.corner(j, 1, 2));
    // The negated cross product of the two diagonals, d1 x d2, written out by component.
    const Point3 diag{-(d1.y * d2.z - d1.z * d2.y), -(d1.z * d2.x - d1.x * d2.z), -(d1.x * d2.y - d1.y * d2.x)};
    const double len = Length(diag);
    ExpectPointClose({diag.x / len, diag.y / len, diag.z / len}, rig.normal(j, 1));
    // The last ring closes on the pole at (0, 0, 2).
    ExpectPointClose({0, 0, 2}, rig.corner(j, 4, 3));
    ExpectPointClose({0, 0, 2}, rig.corner(j, 4, 4));
    // Every column of a ring has the same area as column 1, since the ring is swept evenly around
    // the axis.
    for (Long k = 1; k <= 4; ++k) EXPECT_EQ(rig.area(1, k), rig.area(j, k));
  }
  ExpectNormalsInward(rig, 8, 4, 1);
  ExpectCornersOnBody(rig, 8, 4, 1, 1);
  ExpectSoundCells(rig, 8, 4);
  ExpectStripOutline(rig, 8, 4);
  EXPECT_TRUE(rig.port.prompts.empty()) << "the pole cells pass the rounding check";
}

// One cap shape: the line's sizes and sizeExtra(1), the axes a and c the header must report, and
// where the rim corner must land.
struct CapCase {
  const char* type;
  double sizeX, sizeY, extra;
  double a, c;
  double rimZ, rimRadius;  // corner 4 of cell (1, Ny)
};

// Prints the case in gtest's parameter output.
void PrintTo(const CapCase& c, std::ostream* os) {
  *os << c.type << " " << test::Num(c.sizeX) << " x " << test::Num(c.sizeY) << " extra " << test::Num(c.extra);
}

class CapShapes : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapShapes, AxesRimAndSoundCells) {
  const CapCase cc = GetParam();
  Rig rig(12, 6);
  rig.line(cc.type, cc.sizeX, cc.sizeY, 1, 12, 6);
  // sizeExtra(1) carries the extra size of ELLI; the SPH and PAR cases leave it at 0.
  rig.spec.sizeExtra(1) = cc.extra;
  rig.run(BuildSphereEllipsoidParaboloid);

  ExpectClose(cc.a, rig.header(headerfield::First1), "a");
  ExpectClose(cc.c, rig.header(headerfield::First2), "c");
  // Step2 is the row height, sizeY over the six rows.
  ExpectClose(cc.sizeY / 6, rig.header(headerfield::Step2), "dz");
  EXPECT_EQ(5, rig.header(headerfield::TypeCode));
  // Corner 4 of cell (1, 6) lies on the last ring in the xz plane, so y is 0 and x is the rim
  // radius.
  const Point3 rim = rig.corner(1, 6, 4);
  EXPECT_NEAR(cc.rimRadius, rim.x, 1e-6);
  EXPECT_NEAR(0, rim.y, 1e-6);
  ExpectClose(cc.rimZ, rim.z);
  ExpectNormalsInward(rig, 12, 6, cc.c);
  ExpectCornersOnBody(rig, 12, 6, cc.a, cc.c);
  ExpectSoundCells(rig, 12, 6);
  EXPECT_TRUE(rig.port.prompts.empty());
}

// For PAR, c = 4 x height = 2, and a rim of radius 1 at z = 0.5 then needs 1/a^2 = 1 - 2.25/4 =
// 0.4375, so a = 1.5118578920369088. For ELLI, c is sizeExtra(1), and a height of 2c closes the
// body.
INSTANTIATE_TEST_SUITE_P(CapKinds, CapShapes,
                         ::testing::Values(CapCase{"SPH", 1, 1, 0, 1, 1, 1, 1},  // hemisphere bowl, open at z = 1
                                           CapCase{"PAR", 1, 0.5, 0, 1.5118578920369088, 2, 0.5,
                                                   1},                                // rim of radius 1 at z = 0.5
                                           CapCase{"ELLI", 1, 1, 0.5, 1, 0.5, 1, 0},  // whole oblate body
                                           CapCase{"ELLI", 0.4, 2.5, 1.25, 0.4, 1.25, 2.5, 0}),  // whole prolate body
                         test::PrintedName());

TEST(CapBranch, OblateEllipsoidIsTwoMetresAcrossAndOneHigh) {
  Rig rig(8, 6);
  rig.line("ELLI", 1, 1, 1, 8, 6);
  rig.spec.sizeExtra(1) = 0.5;
  rig.run(BuildSphereEllipsoidParaboloid);
  // Six rows over a height of 1 make rings 1/6 high, so ring 3 ends at z = 0.5 = c, the widest
  // point, where the radius is a = 1.
  ExpectPointClose({1, 0, 0.5}, rig.corner(1, 3, 4));  // the equator between rings 3 and 4
  ExpectPointClose({0, 0, 1}, rig.corner(1, 6, 4));
}

TEST(CapBranch, HeightAboveTheBodyIsTruncatedWithAWarning) {
  Rig rig(8, 4);
  // Two scripted answers, one for each of the two prompts the height warning raises.
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.line("SPH", 1, 3, 1, 8, 4).run(BuildSphereEllipsoidParaboloid);

  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("warning : Sphere or ellipsoid not well defined, Height truncated to the maximum",
            rig.port.prompts[0].prompt);
  EXPECT_EQ("WARNING", rig.port.prompts[0].title);
  EXPECT_EQ(MsgIcon::Information, rig.port.prompts[0].icon);
  ASSERT_EQ(1u, rig.port.warnings.size());
  EXPECT_EQ("warning : Sphere or ellipsoid not well defined,", rig.port.warnings[0]);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, rig.port.prompts[1].buttons);

  // The height 3 exceeds 2c = 2 and is cut to 2, so each row is 2 / 4 = 0.5 high.
  EXPECT_EQ(2, rig.spec.sizeY);
  ExpectClose(0.5, rig.header(headerfield::Step2));
  ExpectPointClose({0, 0, 2}, rig.corner(3, 4, 3));
  ExpectSoundCells(rig, 8, 4);
}

TEST(CapBranch, TopPoleJustAboveTwoCGivesRadiusZeroNotNaN) {
  // 0.2 as a Single lies above the Double 2c = 0.2: without the clamp the
  // closing pole's radicand is negative.
  Rig rig(6, 4);
  rig.line("SPH", 0.1, 0.2, 1, 6, 4).run(BuildSphereEllipsoidParaboloid);
  // Confirms that the rounded pole really lies above 2c, so the clamp is what keeps the radius at
  // zero.
  ASSERT_GT(rig.corner(1, 4, 3).z, 0.2);
  for (Long j = 1; j <= 6; ++j) {
    EXPECT_EQ(0, rig.corner(j, 4, 3).x);
    EXPECT_EQ(0, rig.corner(j, 4, 3).y);
    EXPECT_EQ(0, rig.corner(j, 4, 4).x);
  }
  ExpectSoundCells(rig, 6, 4);
  EXPECT_TRUE(rig.port.prompts.empty());
}

struct NegativeHeightCase {
  double height;
  bool truncated;
};

void PrintTo(const NegativeHeightCase& c, std::ostream* os) { *os << "height " << test::Num(c.height); }

class CapBelowThePole : public ::testing::TestWithParam<NegativeHeightCase> {};

TEST_P(CapBelowThePole, NeverWritesNaN) {
  const NegativeHeightCase nc = GetParam();
  Rig rig(6, 3);
  // Only the truncated case prompts, so only it needs answers queued.
  if (nc.truncated) rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.line("SPH", 1, nc.height, 1, 6, 3).run(BuildSphereEllipsoidParaboloid);

  if (nc.truncated) {
    EXPECT_EQ("warning : Sphere or ellipsoid not well defined, Height truncated to the minimum negative",
              rig.port.prompts[0].prompt);
    // -3 lies below -2c = -2 and is cut to -2, while -1 is kept as it is.
    EXPECT_EQ(-2, rig.spec.sizeY);
  }
  EXPECT_EQ(nc.truncated ? 2u : 0u, rig.port.prompts.size()) << "no rounding box for cells shrunk onto the axis";
  // Below the pole the body has no radius: the cells lie on the axis and
  // their normals point up towards the body.
  for (Long j = 1; j <= 6; ++j)
    for (Long k = 2; k <= 3; ++k) {
      // Only the x and y parts are measured, since the cells may sit at any z on the axis.
      for (int c = 1; c <= 4; ++c) EXPECT_EQ(0, Length(Point3{rig.corner(j, k, c).x, rig.corner(j, k, c).y, 0}));
      EXPECT_EQ(0, rig.area(j, k));
      ExpectPointClose({0, 0, 1}, rig.normal(j, k));
    }
  // The -1 is the row argument, meaning the rig's own row, not a sign; areas of zero are allowed.
  ExpectSoundCells(rig, 6, 3, -1, /*areaMayBeZero=*/true);
}

INSTANTIATE_TEST_SUITE_P(CapNegativeHeights, CapBelowThePole,
                         ::testing::Values(NegativeHeightCase{-1, false}, NegativeHeightCase{-3, true}),
                         test::PrintedName());

TEST(CapBranch, PercentAboveOneIsAFullTurn) {
  Rig rig(4, 2);
  rig.line("SPH", 1, 2, 1.7, 4, 2).run(BuildSphereEllipsoidParaboloid);
  // Percent 1.7 is stored back as 1, and Step1 becomes 360 / 4 = 90, a full turn.
  EXPECT_EQ(1, rig.header(headerfield::TypeValue));
  EXPECT_EQ(1, rig.spec.percent);
  ExpectClose(90, rig.header(headerfield::Step1));
}

struct CapZeroCase {
  const char* type;
  double sizeY, extra, nx, ny;
};

void PrintTo(const CapZeroCase& c, std::ostream* os) {
  *os << c.type << " size " << test::Num(c.sizeY) << " extra " << test::Num(c.extra) << " cells " << test::Num(c.nx)
      << " x " << test::Num(c.ny);
}

class CapZeroDivision : public ::testing::TestWithParam<CapZeroCase> {};

TEST_P(CapZeroDivision, RefusedBeforeAnythingIsWritten) {
  const CapZeroCase zc = GetParam();
  Rig rig(4, 4);
  rig.line(zc.type, 1, zc.sizeY, 1, zc.nx, zc.ny);
  rig.spec.sizeExtra(1) = zc.extra;
  try {
    rig.run(BuildSphereEllipsoidParaboloid);
    FAIL() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(err::DivisionByZero, e.number());
  }
  EXPECT_TRUE(rig.untouched());
  // genCount reaches 1 as in a successful build, though nothing else is written.
  EXPECT_EQ(1, rig.genCount);
  EXPECT_TRUE(rig.port.prompts.empty()) << "no height warning for a body that cannot be built";
}

// ELLI with sizeExtra(1) = 0 has c = 0, PAR with height 0 has c = 0, and the two SPH cases have
// zero columns or zero rows.
INSTANTIATE_TEST_SUITE_P(CapFaults, CapZeroDivision,
                         ::testing::Values(CapZeroCase{"ELLI", 1, 0, 4, 4},  // c = 0
                                           CapZeroCase{"PAR", 0, 0, 4, 4},   // c = 4 x height = 0
                                           CapZeroCase{"SPH", 1, 0, 0, 4}, CapZeroCase{"SPH", 1, 0, 4, 0}),
                         test::PrintedName());

}  // namespace
}  // namespace qel::test::sweep
