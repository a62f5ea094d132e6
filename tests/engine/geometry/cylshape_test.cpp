#include <cmath>

#include "engine/geometry/branches.h"
#include "numerics/constants.h"
#include "cylshape_test_util.h"

namespace qel::test {
namespace {

using namespace shapes;

// Half a turn in six curved columns of 30 degrees and the two screen cells.
TEST(CylShape, HalfTurnShellAndScreen) {
  ShapeBranchRig rig(10, 6);
  const double r = 0.1, h = 2, dz = 0.5, dphi = kPi / 6;
  ShellLine(rig, r, h, 0.5, 8, 4);
  rig.run(BuildCylShape, "CYLSHAPE");

  EXPECT_EQ(1, rig.genCount);
  const double header[] = {8, 4, 0, 30, dz, 15, dz / 2, 2, 1, 8};
  for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
  ExpectNear(r, rig.header(headerfield::Radius));

  for (Long j = 1; j <= 6; ++j)
    for (Long k = 1; k <= 4; ++k) {
      const double phic = dphi / 2 + (j - 1) * dphi, zc = dz / 2 + (k - 1) * dz;
      const double chord = r * std::cos(dphi / 2);
      ExpectPoint({chord * std::cos(phic), chord * std::sin(phic), zc}, rig.centre(j, k), "centre on the chord");
      ExpectNear(2 * std::sin(dphi / 2) * r * dz, rig.area(j, k), "chord area");
      ExpectPoint({std::cos(phic), std::sin(phic), 0}, rig.normal(j, k), "radial normal");
      const double p0 = (j - 1) * dphi, p1 = j * dphi;
      ExpectPoint({r * std::cos(p0), r * std::sin(p0), zc - dz / 2}, rig.corner(j, k, 1));
      ExpectPoint({r * std::cos(p1), r * std::sin(p1), zc - dz / 2}, rig.corner(j, k, 2));
      ExpectPoint({r * std::cos(p1), r * std::sin(p1), zc + dz / 2}, rig.corner(j, k, 3));
      ExpectPoint({r * std::cos(p0), r * std::sin(p0), zc + dz / 2}, rig.corner(j, k, 4));
      EXPECT_EQ(1, Turn(rig, j, k));
    }
  // Screen at y = -2R from x = -20R to +20R, facing the shell, corners clockwise.
  for (Long k = 1; k <= 4; ++k) {
    const double zc = dz / 2 + (k - 1) * dz;
    ExpectPoint({10 * r, -2 * r, zc}, rig.centre(7, k), "+x screen");
    ExpectPoint({-10 * r, -2 * r, zc}, rig.centre(8, k), "-x screen");
    ExpectPoint({0, -2 * r, zc - dz / 2}, rig.corner(7, k, 1));
    ExpectPoint({20 * r, -2 * r, zc + dz / 2}, rig.corner(7, k, 3));
    ExpectPoint({-20 * r, -2 * r, zc - dz / 2}, rig.corner(8, k, 1));
    ExpectPoint({0, -2 * r, zc + dz / 2}, rig.corner(8, k, 3));
    for (Long j = 7; j <= 8; ++j) {
      ExpectNear(20 * r * dz, rig.area(j, k), "screen area");
      ExpectPoint({0, 1, 0}, rig.normal(j, k));
      EXPECT_EQ(-1, Turn(rig, j, k));
    }
  }
  ExpectSoundCells(rig, 8, 4);

  // One strip per column over the whole height.
  EXPECT_EQ(8, rig.outlineCount());
  for (Long m = 1; m <= 8; ++m) {
    ExpectPoint(rig.corner(m, 1, 1), rig.outlinePoint(m, 1));
    ExpectPoint(rig.corner(m, 1, 2), rig.outlinePoint(m, 2));
    ExpectPoint(rig.corner(m, 4, 3), rig.outlinePoint(m, 3));
    ExpectPoint(rig.corner(m, 4, 4), rig.outlinePoint(m, 4));
  }
}

// The wide forms move the screen into the plane through the axis and make it
// twenty times wider; everything else is the plain form's.
TEST(CylShape, WideFormsScreenThroughTheAxis) {
  for (const char* type : {"CYLSHAPEB", "CYLSCREENB"}) {
    ShapeBranchRig plain(10, 6), wide(10, 6);
    ShellLine(plain, 0.1, 2, 0.5, 8, 4);
    ShellLine(wide, 0.1, 2, 0.5, 8, 4);
    plain.run(BuildCylShape, "CYLSCREEN");
    wide.run(BuildCylShape, type);
    EXPECT_EQ(9, wide.header(headerfield::TypeCode)) << type;
    for (int f = 1; f <= 9; ++f) EXPECT_EQ(plain.header(f), wide.header(f)) << f;
    for (Long j = 1; j <= 6; ++j)
      for (int f = 1; f <= 12; ++f) EXPECT_EQ(plain.corners(1, j, 2, f), wide.corners(1, j, 2, f));
    ExpectPoint({20, 0, 0.25}, wide.centre(7, 1), "+x screen");
    ExpectPoint({-40, 0, 0}, wide.corner(8, 1, 1), "-x end");
    ExpectNear(40 * 0.5, wide.area(8, 1));
    ExpectSoundCells(wide, 8, 4);
  }
}

// Too few columns still give one curved column and the two screens, and the
// raised count is what the rest of the line sees.
TEST(CylShape, RaisesTheColumnCountToThree) {
  for (double nx : {0.0, 1.0, 2.0}) {
    ShapeBranchRig rig(6, 6);
    ShellLine(rig, 0.1, 2, 0.5, nx, 4);
    rig.run(BuildCylShape, "CYLSHAPE");
    EXPECT_EQ(3, rig.header(headerfield::Nx)) << nx;
    EXPECT_EQ(3, rig.spec.cellsNx);
    EXPECT_EQ(3, rig.outlineCount());
    ExpectNear(180, rig.header(headerfield::Step1), "one column over the arc");
    ExpectPoint({0, 0, 0.25}, rig.centre(1, 1), "midpoint of the diameter");
    ExpectSoundCells(rig, 3, 4);
  }
}

// A closed shell of one curved column: a full turn whose corners 1 and 2
// coincide and whose chord area vanishes.
TEST(CylShape, FullTurnInOneColumn) {
  ShapeBranchRig rig(6, 6);
  ShellLine(rig, 0.1, 2, 1, 3, 4);
  rig.run(BuildCylShape, "CYLSHAPE");
  const double step = rig.header(headerfield::Step1);
  EXPECT_TRUE(step >= 0 && step < 360) << step;
  EXPECT_TRUE(step < 1e-9 || step > 359.999) << step;
  ExpectPoint(rig.corner(1, 1, 1), rig.corner(1, 1, 2));
  EXPECT_LT(std::fabs(rig.area(1, 1)), 1e-12);
  EXPECT_TRUE(rig.port.warnings.empty());
}

// A zero row count or a zero radius would divide by zero: raised before
// anything is written.
TEST(CylShape, ZeroRowsOrRadiusRaiseBeforeWriting) {
  struct Case {
    double r, ny;
  };
  for (const Case& c : {Case{0.1, 0}, Case{0, 4}}) {
    ShapeBranchRig rig(6, 6);
    ShellLine(rig, c.r, 2, 0.5, 4, c.ny);
    try {
      rig.run(BuildCylShape, "CYLSHAPE");
      ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
      EXPECT_EQ(err::DivisionByZero, e.number());
    }
    EXPECT_TRUE(rig.untouched());
  }
}

}  // namespace
}  // namespace qel::test
