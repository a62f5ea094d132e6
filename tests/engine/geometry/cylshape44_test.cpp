#include <cmath>
#include <ostream>

#include "cylshape_test_util.h"
#include "engine/geometry/branches.h"
#include "numerics/constants.h"
#include "support/param_names.h"

namespace qel::test {
namespace {

using namespace shapes;

constexpr double kNominal = 0.0001125;
constexpr double kDz = 0.0001;
constexpr double kScale = 1e-9;  // the profile's lengths are tenths of a millimetre

struct StripCase {
  int strip;              // 1..8: Plane1..Plane4, screen1..screen4
  double x0, y0, x1, y1;  // its ends across the section at the nominal radius
  Point3 normal;
  double turn;
};

struct ProfileCase {
  double radiusFactor;
  const char* type;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.type; }

class CylShape44Profile : public ::testing::TestWithParam<ProfileCase> {};

// The built-in profile, scaled with the radius: positions, widths and
// half-widths grow with it, normals do not. Column 9 - 8 + m is strip m.
TEST_P(CylShape44Profile, StripsScaleWithTheRadius) {
  const double s = GetParam().radiusFactor;
  ShapeBranchRig rig(12, 4);
  // The table's numbers are not read through the locale: a user locale that
  // writes the point as its thousands separator changes nothing.
  rig.port.separators = {",", "."};
  ShellLine(rig, kNominal * s, 2 * kDz, 0.5, 9, 2);
  rig.run(BuildCylShape44, GetParam().type);
  EXPECT_EQ(1, rig.genCount);
  EXPECT_EQ(14, rig.header(headerfield::TypeCode));
  EXPECT_EQ(9, rig.header(headerfield::Nx));

  const Point3 up{0, 1, 0}, right{1, 0, 0}, left{-1, 0, 0};
  const StripCase strips[] = {
      {1, -0.0002505, -0.000105, -0.0001125, -0.000105, up, -1},
      {2, -0.0001125, -0.000105, -0.0001125, 0, left, -1},
      {3, 0.0001125, -0.000305, 0.0001125, 0, right, 1},
      {4, 0.0001125, -0.000305, 0.0005495, -0.000305, up, -1},
      {5, -0.0402505, 0.0000205, -0.0002505, 0.0000205, up, -1},
      {6, -0.0002505, -0.000105, -0.0002505, 0.0000205, right, 1},
      {7, 0.0005495, -0.000305, 0.0005495, 0.0000205, left, -1},
      {8, 0.0003995, 0.0000205, 0.0403995, 0.0000205, up, -1},
  };
  for (const StripCase& tc : strips) {
    SCOPED_TRACE(tc.strip);
    const double width = std::hypot(tc.x1 - tc.x0, tc.y1 - tc.y0);
    for (Long k = 1; k <= 2; ++k)
      ExpectFlatCell(rig, 1 + tc.strip, k, kDz, s * tc.x0, s * tc.y0, s * tc.x1, s * tc.y1, s * width * kDz,
                     tc.normal, tc.turn, kScale);
  }
  ExpectPoint({-0.0001815 * s, -0.000105 * s, kDz / 2}, rig.centre(2, 1), "Plane1 centre", kScale);
  ExpectNear(0.000138 * s * kDz, rig.area(2, 1), "Plane1 area", kScale);
  ExpectSoundCells(rig, 9, 2);
  EXPECT_EQ(9, rig.outlineCount());
}

INSTANTIATE_TEST_SUITE_P(Radii, CylShape44Profile,
                         ::testing::Values(ProfileCase{1, "CYLSHAPE44"}, ProfileCase{2, "CYLSCREEN44"}),
                         [](const auto& info) { return std::string(info.param.type); });

// Too few columns become one curved column and the eight strips; with half a
// turn the arc joins the tops of the two inner trench walls.
TEST(CylShape44, OneCurvedColumnMeetsTheInnerWalls) {
  ShapeBranchRig rig(12, 12);
  ShellLine(rig, kNominal, 10 * kDz, 0.5, 4, 10);
  rig.run(BuildCylShape44, "CYLSHAPE44");
  EXPECT_EQ(9, rig.spec.cellsNx);
  EXPECT_EQ(9, rig.header(headerfield::Nx));
  EXPECT_EQ(9, rig.outlineCount());
  ExpectNear(180, rig.header(headerfield::Step1));
  ExpectNear(90, rig.header(headerfield::First1));
  ExpectNear(kDz, rig.header(headerfield::Step2), "", kScale);
  ExpectNear(kNominal, rig.header(headerfield::Radius), "", kScale);
  for (Long k = 1; k <= 10; ++k) {
    ExpectPoint(rig.corner(4, k, 2), rig.corner(1, k, 1), "Plane3 top", kScale);
    ExpectPoint(rig.corner(3, k, 2), rig.corner(1, k, 2), "Plane2 top", kScale);
    ExpectPoint({0, 1, 0}, rig.normal(1, k), "curved normal", kScale);
  }
  ExpectSoundCells(rig, 9, 10);
}

// Four curved columns ahead of the strips follow the shell rules.
TEST(CylShape44, CurvedColumnsBeforeTheStrips) {
  ShapeBranchRig rig(12, 4);
  ShellLine(rig, kNominal, 2 * kDz, 0.5, 12, 2);
  rig.run(BuildCylShape44, "CYLSHAPE44");
  ExpectNear(45, rig.header(headerfield::Step1));
  const double dphi = kPi / 4, phic = dphi / 2 + 3 * dphi;
  const double chord = kNominal * std::cos(dphi / 2);
  ExpectPoint({chord * std::cos(phic), chord * std::sin(phic), 1.5 * kDz}, rig.centre(4, 2), "", kScale);
  ExpectNear(2 * std::sin(dphi / 2) * kNominal * kDz, rig.area(4, 2), "", kScale);
  ExpectPoint({-0.0001815, -0.000105, kDz / 2}, rig.centre(5, 1), "Plane1", kScale);
  ExpectSoundCells(rig, 12, 2);
}

TEST(CylShape44, ZeroRowsRaiseBeforeWriting) {
  ShapeBranchRig rig(12, 4);
  ShellLine(rig, kNominal, 2 * kDz, 0.5, 9, 0);
  EXPECT_THROW(rig.run(BuildCylShape44, "CYLSHAPE44"), VbError);
  EXPECT_TRUE(rig.untouched());
}

}  // namespace
}  // namespace qel::test
