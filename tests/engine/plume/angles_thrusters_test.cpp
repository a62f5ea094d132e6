/*
 * Checks aSpaceApplicationAnglesThrusters on small tables whose expected values can be worked out
 * by hand. Single-cell cases compare fields 8 to 12, 35 and 60 with values derived from the cell's
 * centre, normal and area. The AnglesTables fixture places two plates one metre above a thruster
 * at the origin and checks the corner angles, the patches copied into the outline table, the
 * limits a PassScope sets, and the boxes and log lines the ScriptedPort records. Each test builds
 * its own tables and port.
 */
#include "engine/plume/angles_thrusters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/constants.h"
#include "support/scripted_port.h"
#include "thruster_cells_fixture.h"

namespace qel {
namespace {

using test::CellTables;
using test::ScriptedPort;
using test::FramedThruster;

// Passed as the compat argument. At 30, field 9 equals field 60, so face on gives 180 there and 0
// here.
constexpr double kModernRelease = 70064;

// Expected values follow the field order 8, 9, 10, 11, 12, 35 and 60. axis is the thruster's
// direction; centre and normal belong to the single cell.
struct AngleCase {
  const char* what;
  Vec3 axis;
  Vec3 centre, normal;
  double compat;
  double distance, incidence, axisAngle, declination, azimuth, solidAngle, incidenceOld;
};

// Thruster at the origin; one cell of area 0.01 per case.
TEST(AnglesThrusters, CellAnglesFromTheThruster) {
  const Vec3 z(0, 0, 1), down(0, 0, -1);
  const double tilt = std::sqrt(3.0) / 2;
  const double r2 = std::sqrt(2.0);
  const double oblique = 0.01 * std::cos(kPi14 / 4) / 2;  // at 45 degrees and sqrt(2) m
  // The expected solid angle is the area times the cosine of the folded incidence, divided by the
  // squared distance. Face on at 2 m this is 0.01 / 4 = 0.0025; tilted by 60 degrees it is 0.01 *
  // 0.5 / 4 = 0.00125. In the modern cases field 60 is 180 minus field 9.
  const AngleCase cases[] = {
      {"face on", z, {0, 0, 2}, down, kModernRelease, 2, 0, 0, 0, 0, 0.0025, 180},
      {"facing away: folded for the solid angle", z, {0, 0, 2}, z, kModernRelease, 2, 180, 0, 0, 0, 0.0025, 0},
      {"older release, facing away", z, {0, 0, 2}, z, 30, 2, 0, 0, 0, 0, 0.0025, 0},
      {"older release, face on", z, {0, 0, 2}, down, 30, 2, 180, 0, 0, 0, 0.0025, 180},
      {"tilted by 60 degrees", z, {0, 0, 2}, {0, tilt, -0.5}, kModernRelease, 2, 60, 0, 0, 0, 0.00125, 120},
      {"towards b", z, {1, 0, 1}, down, kModernRelease, r2, 45, 45, 45, 0, oblique, 135},
      {"towards e", z, {0, 1, 1}, down, kModernRelease, r2, 45, 45, 45, 90, oblique, 135},
      {"against e", z, {0, -1, 1}, down, kModernRelease, r2, 45, 45, 45, 270, oblique, 135},
      {"against b", z, {-1, 0, 1}, down, kModernRelease, r2, 45, 45, 45, 180, oblique, 135},
      {"behind the thruster", z, {0, 0, -2}, z, kModernRelease, 2, 0, 180, 180, 0, 0.0025, 180},
      // Along x the reference turns to y: e = z and b = y.
      {"thruster along x", {1, 0, 0}, {1, 0, 1}, {-1, 0, 0}, kModernRelease, r2, 45, 45, 45, 90, oblique, 135},
  };
  for (const AngleCase& c : cases) {
    ScriptedPort port;
    CellTables t(2, 5, 8);
    t.header(1, 1, 1);
    t.cell(1, 1, 1, c.centre, c.normal, 0.01);
    aSpaceApplicationAnglesThrusters(port, t.model, FramedThruster({0, 0, 0}, c.axis), PassScope::AllLines(1),
                                     c.compat);
    auto f = [&](int field) { return static_cast<double>(t.cells(1, 1, 1, field)); };
    EXPECT_NEAR(c.distance, f(8), 1e-6) << c.what;
    EXPECT_NEAR(c.incidence, f(9), 1e-4) << c.what;
    EXPECT_NEAR(c.axisAngle, f(10), 1e-4) << c.what;
    EXPECT_NEAR(c.declination, f(11), 1e-4) << c.what;
    EXPECT_NEAR(c.azimuth, f(12), 1e-4) << c.what;
    EXPECT_NEAR(c.solidAngle, f(35), 1e-8) << c.what;
    EXPECT_NEAR(c.incidenceOld, f(60), 1e-4) << c.what;
    EXPECT_TRUE(port.prompts.empty()) << c.what;
  }
}

class AnglesTables : public ::testing::Test {
 protected:
  AnglesTables() : t(3, 4, 8) {
    // Plates 1 and 3 one metre above the thruster (primitive 2) at the origin.
    t.plate(1, 3, 2, -1, -1, 1, 0.5);
    t.plate(3, 2, 2, 0, 0, 1, 0.5);
    t.header(2, 1, 1);
    t.cell(2, 1, 1, {0, 0, 0}, {0, 0, 1}, 0);
  }
  // onlyPrim 0 computes every primitive; any other value limits the cells to that primitive.
  void Run(Long onlyPrim = 0) {
    aSpaceApplicationAnglesThrusters(port, t.model, thruster, PassScope::OnlyPrimitive(3, 2, onlyPrim), kModernRelease);
  }

  ScriptedPort port;
  CellTables t;
  ThrusterSetup thruster = FramedThruster({0, 0, 0}, {0, 0, 1});
};

TEST_F(AnglesTables, CornerAnglesAndTheirPatches) {
  // Plate 1 keeps one strip per column, checked below, while the 1 here makes plate 3 a single
  // patch.
  t.outline(3, 0, 0) = 1;  // plate 3 as a single patch
  Run();
  // Plate 3, cell (1, 1) spans (0, 0)..(0.5, 0.5) at height 1: corner 1 on the
  // axis, corner 2 towards b, corner 3 diagonal, corner 4 towards e.
  const double diagonal = std::atan(std::sqrt(0.5)) / kPi14 * 180;
  // With the thruster along z, a corner 0.5 m off the axis lies atan(0.5), about 26.57 degrees,
  // from it. The diagonal corner lies atan(sqrt(0.5)), about 35.26 degrees, from it.
  const double side = std::atan(0.5) / kPi14 * 180;
  const double expected[4][2] = {{0, 0}, {side, 0}, {diagonal, 45}, {side, 90}};
  for (int k = 1; k <= 4; ++k) {
    // Corner fields 13 to 16 hold the axis angles of corners 1 to 4, and fields 17 to 20 hold
    // their azimuths.
    EXPECT_NEAR(expected[k - 1][0], t.corners(3, 1, 1, 12 + k), 1e-4) << "corner " << k;
    EXPECT_NEAR(expected[k - 1][1], t.corners(3, 1, 1, 16 + k), 1e-4) << "corner " << k;
  }
  // Strips: corners 1 and 2 of the column's first cell, 3 and 4 of its last.
  for (Long k = 1; k <= 3; ++k)
    for (int base : {12, 16}) {
      EXPECT_EQ(t.corners(1, k, 1, base + 1), t.outline(1, k, base + 1));
      EXPECT_EQ(t.corners(1, k, 1, base + 2), t.outline(1, k, base + 2));
      EXPECT_EQ(t.corners(1, k, 2, base + 3), t.outline(1, k, base + 3));
      EXPECT_EQ(t.corners(1, k, 2, base + 4), t.outline(1, k, base + 4));
    }
  // A single patch: corner 1 of cell (Nx, 1), 2 of (1, 1), 3 of (1, Ny), 4 of (Nx, Ny).
  for (int base : {12, 16}) {
    EXPECT_EQ(t.corners(3, 2, 1, base + 1), t.outline(3, 1, base + 1));
    EXPECT_EQ(t.corners(3, 1, 1, base + 2), t.outline(3, 1, base + 2));
    EXPECT_EQ(t.corners(3, 1, 2, base + 3), t.outline(3, 1, base + 3));
    EXPECT_EQ(t.corners(3, 2, 2, base + 4), t.outline(3, 1, base + 4));
  }
  EXPECT_EQ(0, t.outline(3, 2, 13)) << "one patch only";
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_TRUE(port.warnings.empty());
}

TEST_F(AnglesTables, OnePrimitiveAloneButEveryPatchRefreshed) {
  t.corners.set(1, 2, 1, 13, 12.5f);  // stands for angles of an earlier call
  // Only the cells of primitive 3 are computed. Even so, the strip for column 2 of plate 1 is
  // rebuilt from the corner table, so it carries the 12.5 set above.
  Run(3);
  EXPECT_EQ(10000, t.cells(1, 1, 1, 8)) << "primitive 1 is not computed";
  EXPECT_EQ(0, t.cells(1, 1, 1, 10));
  EXPECT_EQ(0, t.corners(1, 1, 1, 14));
  EXPECT_NE(10000, t.cells(3, 1, 1, 8));
  EXPECT_NE(0, t.corners(3, 2, 2, 15));
  EXPECT_EQ(12.5f, t.outline(1, 2, 13)) << "patches of every primitive come from the corner table";
  EXPECT_EQ(t.corners(3, 2, 1, 18), t.outline(3, 2, 18));
}

TEST_F(AnglesTables, ThrusterPrimitiveKeepsItsCells) {
  // The thruster's own cell keeps 10000 in field 8 and zeros in its angle fields. This holds both
  // when every primitive runs and when onlyPrim names the thruster.
  Run();
  EXPECT_EQ(10000, t.cells(2, 1, 1, 8));
  for (int f : {9, 10, 11, 12, 35, 60}) EXPECT_EQ(0, t.cells(2, 1, 1, f)) << f;
  Run(2);
  EXPECT_EQ(10000, t.cells(2, 1, 1, 8));
}

TEST_F(AnglesTables, OneCellComputesItsSevenFieldsOnly) {
  // No corner table nor outline: any access would be reported.
  t.corners.erase();
  t.outline.erase();
  aSpaceApplicationAnglesThrusters(port, t.model, thruster, PassScope::OnlyCell(3, 2, 1, 2, 1), kModernRelease);
  // sqrt(0.0625 + 0.5625 + 1) = sqrt(1.625), about 1.2748 m. Cells outside the scope keep 10000.
  EXPECT_NEAR(std::sqrt(0.25 * 0.25 + 0.75 * 0.75 + 1), t.cells(1, 2, 1, 8), 1e-6);  // centre (-0.25, -0.75, 1)
  EXPECT_GT(t.cells(1, 2, 1, 35), 0);
  EXPECT_EQ(10000, t.cells(1, 1, 1, 8));
  EXPECT_EQ(10000, t.cells(3, 1, 1, 8));
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(AnglesTables, CellAtTheSourcePointGetsAnglesZeroAndALogLine) {
  t.cell(1, 2, 1, {0, 0, 0}, {0, 0, -1}, 0.25);
  // A centre at the source point has its fields set to 0, and one log line names its primitive and
  // cell.
  Run();
  EXPECT_EQ(0, t.cells(1, 2, 1, 8));
  for (int f : {9, 10, 11, 12, 35, 60}) EXPECT_EQ(0, t.cells(1, 2, 1, f)) << f;
  // The next cell does not inherit anything from it.
  EXPECT_NEAR(std::atan(std::sqrt(2 * 0.25 * 0.25)) / kPi14 * 180, t.cells(1, 2, 2, 10), 1e-4);
  EXPECT_NEAR(225, t.cells(1, 2, 2, 12), 1e-4);  // centre (-0.25, -0.25, 1)
  EXPECT_TRUE(port.prompts.empty());
  ASSERT_EQ(1u, port.warnings.size());
  EXPECT_EQ("_Cell centre at the thruster source point, angles set to 0: primitive 1 cell 2 1", port.warnings[0]);
}

TEST_F(AnglesTables, TooManyPatchesReportedOnceThenLogged) {
  t.outline(1, 0, 0) = 9;  // beyond the corner table's 4 columns
  t.outline(3, 0, 0) = 9;
  // Answers are used in turn: OK closes the information box and Retry answers the abort, retry,
  // ignore box. The run then carries on, as the computed cells of primitive 3 show.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  Run();
  ASSERT_EQ(2u, port.prompts.size());
  EXPECT_EQ("Error fautea_SpaceApplicationAnglesThrusters ", port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Information, port.prompts[0].icon);
  EXPECT_EQ("Error aSpaceApplicationAnglesThrusters", port.prompts[1].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, port.prompts[1].buttons);
  ASSERT_EQ(1u, port.warnings.size()) << "the same error on primitive 3 is only logged";
  EXPECT_NE(0, t.outline(1, 3, 13)) << "patches before the failing one are written";
  EXPECT_NE(10000, t.cells(3, 1, 1, 8));
}

}  // namespace
}  // namespace qel
