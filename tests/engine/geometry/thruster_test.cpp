// The thruster primitive built by its branch alone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "revolution_fixture.h"
#include "support/param_names.h"

namespace qel::test::sweep {
namespace {

// A cone of points widening to radius 0.1 at length 0.5, with 4 columns and 5 rows.
TEST(ThrusterBranch, ExitPointAxisAndConeOfPoints) {
  Rig rig(4, 5);
  rig.line("THR", 0.1, 0.5, 0.3, 4, 5).run(BuildThruster);  // 0.3: the previous line's Percent

  EXPECT_EQ(1, rig.genCount);
  EXPECT_EQ(4, rig.header(headerfield::Nx));
  EXPECT_EQ(5, rig.header(headerfield::Ny));
  EXPECT_EQ(1, rig.header(headerfield::TypeValue));
  // Percent is forced to 1, whatever the previous line left in it.
  EXPECT_EQ(1, rig.spec.percent);
  for (int f = 4; f <= 10; ++f) EXPECT_EQ(0, rig.header(f)) << "header " << f << " is not written";

  ExpectPointClose({0, 0, 0}, rig.centre(1, 1));
  // Row 5 sits at z = 4 x 0.1 = 0.4, where the cone radius is 0.1 x 0.4 / 0.5 = 0.08.
  ExpectPointClose({0.08, 0, 0.4}, rig.centre(1, 5));
  ExpectPointClose({0, 0.08, 0.4}, rig.centre(2, 5));
  // Column 3 is at 2 x 90 = 180 degrees and row 3 at z 0.2 with radius 0.04, hence x = -0.04.
  ExpectPointClose({-0.04, 0, 0.2}, rig.centre(3, 3));

  // A quarter turn per column, and 0.5 / 5 = 0.1 per row.
  const double dphi = 2 * kPi / 4;
  const double dz = 0.1;
  for (Long j = 1; j <= 4; ++j) {
    ExpectPointClose({0, 0, 0}, rig.centre(j, 1), "the first row sits on the exit point");
    for (Long k = 1; k <= 5; ++k) {
      ExpectPointClose({0, 0, 1}, rig.normal(j, k));
      EXPECT_EQ(0, rig.field(j, k, cellfield::Distance));
      ExpectPointClose(rig.centre(j, k), rig.corner(j, k, 1));
      ExpectPointClose({0, 0, 1}, rig.corner(j, k, 2), "one metre along the axis");
      ExpectPointClose({0, 0, 0}, rig.corner(j, k, 3), "two points only");
      ExpectPointClose({0, 0, 0}, rig.corner(j, k, 4));
      const double z = (k - 1) * dz;
      const double ring = dphi * 0.1 * dz / 0.5;
      // The arc length at height z times the slant of one row; row 1 has z = 0 and so an area of
      // 0.
      ExpectClose((dphi * 0.1 * z / 0.5) * std::sqrt(dz * dz + ring * ring), rig.area(j, k));
      EXPECT_GE(rig.area(j, k), 0);
    }
  }

  // One outline entry per column, each holding the exit point, the axis point and two zero points.
  ASSERT_EQ(4, rig.outlineCount());
  for (Long m = 1; m <= 4; ++m) {
    ExpectPointClose({0, 0, 0}, rig.outlinePoint(m, 1));
    ExpectPointClose({0, 0, 1}, rig.outlinePoint(m, 2));
    ExpectPointClose({0, 0, 0}, rig.outlinePoint(m, 3));
    ExpectPointClose({0, 0, 0}, rig.outlinePoint(m, 4));
  }
  EXPECT_TRUE(rig.port.prompts.empty());
}

struct ThrusterZeroCase {
  double length, nx, ny;
};

void PrintTo(const ThrusterZeroCase& c, std::ostream* os) {
  *os << "length " << test::Num(c.length) << " cells " << test::Num(c.nx) << " x " << test::Num(c.ny);
}

class ThrusterZeroDivision : public ::testing::TestWithParam<ThrusterZeroCase> {};

TEST_P(ThrusterZeroDivision, RefusedBeforeAnythingIsWritten) {
  const ThrusterZeroCase zc = GetParam();
  Rig rig(4, 4);
  rig.line("THR", 0.1, zc.length, 0.3, zc.nx, zc.ny);
  try {
    rig.run(BuildThruster);
    FAIL() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(err::DivisionByZero, e.number());
  }
  EXPECT_TRUE(rig.untouched());
  // genCount still reaches 1 even though nothing is written.
  EXPECT_EQ(1, rig.genCount);
}

// A length of 0, zero columns or zero rows each lead to a division by zero.
INSTANTIATE_TEST_SUITE_P(ThrusterFaults, ThrusterZeroDivision,
                         ::testing::Values(ThrusterZeroCase{0, 4, 4}, ThrusterZeroCase{0.5, 0, 4},
                                           ThrusterZeroCase{0.5, 4, 0}),
                         test::PrintedName());

}  // namespace
}  // namespace qel::test::sweep
