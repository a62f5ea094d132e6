#include <cmath>
#include <ostream>

#include "cylshape_test_util.h"
#include "engine/geometry/branches.h"
#include "numerics/constants.h"
#include "support/param_names.h"

namespace qel::test {
namespace {

using namespace shapes;

constexpr double kR = 0.1, kDz = 0.5;

struct PlateCase {
  const char* type;
  int plate;
  double x0, y0, x1, y1;  // corners 1 and 2 across the section
  double area;
  Point3 normal;
  double turn;
};

void PrintTo(const PlateCase& c, std::ostream* os) { *os << c.type << " plate " << c.plate; }

class CylShape4Plates : public ::testing::TestWithParam<PlateCase> {};

// Three plates facing +y (corners clockwise) and a wall facing +x (counter-
// clockwise), at places given in multiples of the radius.
TEST_P(CylShape4Plates, PlatePlacesAreasAndNormals) {
  const PlateCase& tc = GetParam();
  ShapeBranchRig rig(10, 4);
  ShellLine(rig, kR, 1, 1, 8, 2);
  rig.run(BuildCylShape4, tc.type);
  for (Long k = 1; k <= 2; ++k)
    ExpectFlatCell(rig, 4 + tc.plate, k, kDz, tc.x0, tc.y0, tc.x1, tc.y1, tc.area, tc.normal, tc.turn);
}

const Point3 kUp{0, 1, 0}, kSide{1, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Plates, CylShape4Plates,
    ::testing::Values(
        PlateCase{"CYLSHAPE4", 1, 0, -kR, 14 * kR, -kR, 14 * kR * kDz, kUp, -1},
        PlateCase{"CYLSHAPE4", 2, -15 * kR, -2 * kR, 15 * kR, -2 * kR, 30 * kR * kDz, kUp, -1},
        PlateCase{"CYLSHAPE4", 3, -16 * kR, 2 * kR, -kR, 2 * kR, 15 * kR * kDz, kUp, -1},
        PlateCase{"CYLSHAPE4", 4, -kR, -2 * kR, -kR, 2 * kR, 4 * kR * kDz, kSide, 1},
        PlateCase{"CYLSCREEN4", 1, 0, -kR, 14 * kR, -kR, 14 * kR * kDz, kUp, -1},
        // The B forms: plate 1 under the far side, 2 R wide (its corners span
        // the width its area gives), plate 3 and the wall further out.
        PlateCase{"CYLSHAPE4B", 1, -2.5 * kR, -kR, -0.5 * kR, -kR, 2 * kR * kDz, kUp, -1},
        PlateCase{"CYLSHAPE4B", 2, -15 * kR, -2 * kR, 15 * kR, -2 * kR, 30 * kR * kDz, kUp, -1},
        PlateCase{"CYLSCREEN4B", 3, -21.5 * kR, 2 * kR, -6.5 * kR, 2 * kR, 15 * kR * kDz, kUp, -1},
        PlateCase{"CYLSCREEN4B", 4, -8 * kR, -2 * kR, -8 * kR, 2 * kR, 4 * kR * kDz, kSide, 1}),
    [](const auto& info) { return std::string(info.param.type) + "_" + std::to_string(info.param.plate); });

// A full turn in four curved columns: 90 degrees each, centred at 45, 135, 225
// and 315 degrees; the outline counts the plates too.
TEST(CylShape4, FullTurnInFourColumns) {
  ShapeBranchRig rig(10, 4);
  ShellLine(rig, kR, 1, 1, 8, 2);
  rig.run(BuildCylShape4, "CYLSCREEN4");
  EXPECT_EQ(1, rig.genCount);
  const double header[] = {8, 2, 0, 90, kDz, 45, kDz / 2, 2, 1, 12};
  for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
  ExpectNear(kR, rig.header(headerfield::Radius));
  for (Long j = 1; j <= 4; ++j) {
    const double phic = (45 + 90 * (j - 1)) * kPi / 180, chord = kR * std::cos(kPi / 4);
    ExpectPoint({chord * std::cos(phic), chord * std::sin(phic), 0.75}, rig.centre(j, 2), "curved centre");
    ExpectPoint({std::cos(phic), std::sin(phic), 0}, rig.normal(j, 2), "curved normal");
    ExpectNear(2 * std::sin(kPi / 4) * kR * kDz, rig.area(j, 2), "chord area");
    EXPECT_EQ(1, Turn(rig, j, 1));
  }
  ExpectSoundCells(rig, 8, 2);
  EXPECT_EQ(8, rig.outlineCount());
  ExpectPoint(rig.corner(8, 2, 3), rig.outlinePoint(8, 3));
}

// The two names build the same primitive; the B forms differ only in plate 1,
// the places of plates 3 and 4, and the type code.
TEST(CylShape4, KeywordsAndBForms) {
  ShapeBranchRig shape(10, 4), screen(10, 4), bForm(10, 4);
  for (ShapeBranchRig* rig : {&shape, &screen, &bForm}) ShellLine(*rig, kR, 1, 0.5, 7, 2);
  shape.run(BuildCylShape4, "CYLSHAPE4");
  screen.run(BuildCylShape4, "CYLSCREEN4");
  bForm.run(BuildCylShape4, "CYLSCREEN4B");
  EXPECT_EQ(12, shape.header(headerfield::TypeCode));
  EXPECT_EQ(13, bForm.header(headerfield::TypeCode));
  for (Long j = 0; j <= 7; ++j)
    for (Long k = 0; k <= 2; ++k)
      for (int f = 0; f <= 120; ++f) {
        EXPECT_EQ(shape.cells(1, j, k, f), screen.cells(1, j, k, f));
        EXPECT_EQ(shape.corners(1, j, k, f), screen.corners(1, j, k, f));
        const bool moved = j == 4 || j == 6 || j == 7;  // plates 1, 3, 4
        if (!moved && !(j == 0 && f == headerfield::TypeCode)) {
          EXPECT_EQ(shape.cells(1, j, k, f), bForm.cells(1, j, k, f)) << j << "," << k << "," << f;
          EXPECT_EQ(shape.corners(1, j, k, f), bForm.corners(1, j, k, f)) << j << "," << k << "," << f;
        }
      }
  for (int f = 1; f <= 12; ++f) EXPECT_EQ(shape.outline(1, 5, f), screen.outline(1, 5, f));
}

// Too few columns give one curved column over the whole arc and the four plates.
TEST(CylShape4, RaisesTheColumnCountToFive) {
  for (double nx : {1.0, 4.0}) {
    ShapeBranchRig rig(6, 6);
    ShellLine(rig, kR, 1, 0.5, nx, 4);
    rig.run(BuildCylShape4, "CYLSHAPE4");
    EXPECT_EQ(5, rig.header(headerfield::Nx)) << nx;
    EXPECT_EQ(5, rig.spec.cellsNx);
    EXPECT_EQ(5, rig.outlineCount());
    ExpectNear(180, rig.header(headerfield::Step1));
    ExpectSoundCells(rig, 5, 4);
  }
}

TEST(CylShape4, ZeroRowsRaiseBeforeWriting) {
  ShapeBranchRig rig(6, 6);
  ShellLine(rig, kR, 1, 0.5, 5, 0);
  EXPECT_THROW(rig.run(BuildCylShape4, "CYLSHAPE4"), VbError);
  EXPECT_TRUE(rig.untouched());
}

}  // namespace
}  // namespace qel::test
