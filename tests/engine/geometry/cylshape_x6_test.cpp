#include <cmath>

#include "cylshape_test_util.h"
#include "engine/geometry/branches.h"
#include "numerics/constants.h"

namespace qel::test {
namespace {

using namespace shapes;

constexpr double kR = 0.05, kDz = 0.5;

// The count becomes six arcs of ns columns plus the two strip columns.
TEST(CylShapeX6, ColumnCountIsSixArcsPlusTwo) {
  struct Case {
    double written, nx, ns;
  };
  for (const Case& c : {Case{0, 8, 1}, Case{5, 8, 1}, Case{13, 8, 1}, Case{14, 14, 2}, Case{19, 14, 2},
                        Case{20, 20, 3}}) {
    ShapeBranchRig rig(20, 4);
    ShellLine(rig, kR, 2, 0.5, c.written, 4);
    rig.run(BuildCylShapeX6, "CYLSHAPEX6");
    EXPECT_EQ(c.nx, rig.spec.cellsNx) << c.written;
    EXPECT_EQ(c.nx, rig.header(headerfield::Nx)) << c.written;
    EXPECT_EQ(c.nx, rig.outlineCount()) << c.written;
    ExpectNear(180 / c.ns, rig.header(headerfield::Step1), "column width");
    ExpectNear(90 / c.ns, rig.header(headerfield::First1), "first column");
    ExpectSoundCells(rig, static_cast<Long>(c.nx), 4);
  }
}

// Six half shells on the built-in axes and the base strip from -400 R to 8.24.
TEST(CylShapeX6, PlainFormsHoldTheAxesBuiltIn) {
  const double axes[] = {0, 1.5, 2.65, 4.045, 5.44, 8.24};
  for (const char* type : {"CYLSHAPEX6", "CYLSCREENX6"}) {
    ShapeBranchRig rig(20, 4);
    ShellLine(rig, kR, 2, 0.5, 14, 4);
    rig.run(BuildCylShapeX6, type);
    EXPECT_EQ(1, rig.genCount);
    const double header[] = {14, 4, 0, 90, kDz, 45, kDz / 2, 2, 1, 10};
    for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
    ExpectNear(kR, rig.header(headerfield::Radius));

    const double dphi = kPi / 2;
    for (Long j = 1; j <= 12; ++j) {
      const Long sector = (j - 1) / 2, place = (j - 1) % 2 + 1;
      const double phic = dphi / 2 + (place - 1) * dphi, chord = kR * std::cos(dphi / 2);
      const double x0 = axes[sector];
      ExpectPoint({chord * std::cos(phic) + x0, chord * std::sin(phic), 1.25}, rig.centre(j, 3), "centre");
      ExpectPoint({std::cos(phic), std::sin(phic), 0}, rig.normal(j, 3), "normal from its own axis");
      ExpectNear(2 * std::sin(dphi / 2) * kR * kDz, rig.area(j, 3), "chord area");
      const double p0 = (place - 1) * dphi;
      ExpectPoint({kR * std::cos(p0) + x0, kR * std::sin(p0), 1.0}, rig.corner(j, 3, 1), "corner 1");
      EXPECT_EQ(1, Turn(rig, j, 3));
      // The same place of every sector: equal areas and normals, and the
      // corners of sector 0 moved along x by the axis.
      for (int c = 1; c <= 4; ++c) {
        const Point3 a = rig.corner(j, 3, c), b = rig.corner(place, 3, c);
        ExpectPoint({b.x + x0, b.y, b.z}, a, "shifted corner");
      }
      EXPECT_EQ(rig.area(place, 3), rig.area(j, 3));
    }
    const double w = 14.12;
    for (Long k = 1; k <= 4; ++k) {
      ExpectFlatCell(rig, 13, k, kDz, -20, 0, -20 + w, 0, w * kDz, {0, 1, 0}, -1);
      ExpectFlatCell(rig, 14, k, kDz, -20 + w, 0, 8.24, 0, w * kDz, {0, 1, 0}, -1);
    }
    ExpectPoint({-12.94, 0, 0.25}, rig.centre(13, 1));
    ExpectPoint({1.18, 0, 0.25}, rig.centre(14, 1));
    ExpectSoundCells(rig, 14, 4);
    ExpectPoint(rig.corner(14, 4, 4), rig.outlinePoint(14, 4));
  }
}

// The B forms read the strip's left end and the six axes from the line.
TEST(CylShapeX6, BFormsReadTheAxes) {
  for (const char* type : {"CYLSHAPEX6B", "CYLSCREENX6B"}) {
    ShapeBranchRig rig(20, 4);
    ShellLine(rig, kR, 2, 0.5, 5, 4);
    const double extra[] = {0, 0, 1, 2, 3, 4, 5};
    for (int i = -1; i <= 5; ++i) rig.spec.sizeExtra(i) = extra[i + 1];
    rig.run(BuildCylShapeX6, type);
    EXPECT_EQ(11, rig.header(headerfield::TypeCode));
    EXPECT_EQ(8, rig.header(headerfield::Nx));
    // One column per sector over the whole half turn: its chord midpoint is
    // the axis itself.
    for (Long j = 1; j <= 6; ++j) {
      ExpectPoint({j - 1.0, 0, 0.25}, rig.centre(j, 1), "axis");
      ExpectPoint({j - 1.0 + kR, 0, 0}, rig.corner(j, 1, 1), "arc start");
      ExpectPoint({0, 1, 0}, rig.normal(j, 1));
    }
    ExpectFlatCell(rig, 7, 2, kDz, 0, 0, 2.5, 0, 2.5 * kDz, {0, 1, 0}, -1);
    ExpectFlatCell(rig, 8, 2, kDz, 2.5, 0, 5, 0, 2.5 * kDz, {0, 1, 0}, -1);
    ExpectSoundCells(rig, 8, 4);
  }
}

TEST(CylShapeX6, ZeroRowsRaiseBeforeWriting) {
  ShapeBranchRig rig(20, 4);
  ShellLine(rig, kR, 2, 0.5, 8, 0);
  EXPECT_THROW(rig.run(BuildCylShapeX6, "CYLSHAPEX6"), VbError);
  EXPECT_TRUE(rig.untouched());
}

}  // namespace
}  // namespace qel::test
