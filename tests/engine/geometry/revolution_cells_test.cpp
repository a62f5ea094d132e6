// The rounding check of cell normals and the builder's error flag it shares
// with the cylinder branch.
#include "engine/geometry/revolution_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numerics/constants.h"
#include "numerics/vector_double.h"
#include "revolution_fixture.h"

namespace qel::test::sweep {
namespace {

TEST(NormalRoundingCheck, AsksOncePerFlagAndLogsACancel) {
  Rig rig(2, 2);
  rig.port.separators = {",", "."};
  rig.port.answer(MsgAnswer::Cancel).answer(MsgAnswer::Ignore);
  BranchContext ctx{rig.env,  rig.state, rig.names,    rig.cells, rig.corners, rig.outline,
                    rig.spec, rig.prim,  rig.genCount, rig.nPrim, rig.prefix};
  const Vec3 corner(1, 0, 0);
  const Vec3 centre(0, 0, 0);

  CheckNormalPerpendicular(ctx, corner, centre, Vec3(0, 0, 1), 0.01, "faute x12 ");
  EXPECT_EQ(0, rig.state.builderErrorFlag) << "perpendicular: nothing to report";

  CheckNormalPerpendicular(ctx, corner, centre, Vec3(0.6, 0.8, 0), 0.01, "faute x12 ");
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("small error rounding in Geometry, see Tavrin ,6  that should be very small or null",
            rig.port.prompts[0].prompt);
  EXPECT_EQ("Error rounding", rig.port.prompts[0].title);
  EXPECT_EQ(MsgButtons::OKCancel, rig.port.prompts[0].buttons);
  ASSERT_EQ(1u, rig.port.warnings.size());
  EXPECT_EQ("faute x12 ", rig.port.warnings[0]);

  // Later problems of the same call only count.
  CheckNormalPerpendicular(ctx, corner, centre, Vec3(0.6, 0.8, 0), 0.01, "faute x12 ");
  EXPECT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ(2, rig.state.builderErrorFlag);
}

// One cell of a 60 x 60 unit sphere's second ring as the cap branch stores
// it: Single corners, the centre summed a quarter at a time in Single.
struct CapCell {
  std::array<Vec3, 4> q;
  Vec3 centre;
  Vec3 normal;
};
CapCell SphereCell(double liftCorner4) {
  const double dphi = 2 * kPi / 60, dz = 2.0 / 60;
  const auto [zLow, zHigh] = RingEdgeHeights(2, dz);
  const auto r = [](double z) { return std::sqrt(std::max(0.0, 1 - (z - 1) * (z - 1))); };
  CapCell cell;
  cell.q = RingSectorCorners(7 * dphi, 8 * dphi, r(zLow), zLow, r(zHigh), zHigh);
  cell.q[3](3) = Stored(cell.q[3](3) + liftCorner4);
  for (int axis = 1; axis <= 3; ++axis) {
    float sum = 0;
    for (const Vec3& c : cell.q) sum = static_cast<float>(sum + c(axis) / 4);
    cell.centre(axis) = sum;
  }
  cell.normal = Cross(cell.q[0] - cell.q[1], cell.q[2] - cell.q[1]);
  NormaliseInPlace(cell.normal);
  return cell;
}

TEST(NormalRoundingCheck, CapToleranceTakesRoundingButNotAFault) {
  // Corner 4 lifted off the cell's plane: by about an ulp of the radius
  // (what Single storage may do) the check stays quiet; by a thousandth of
  // the cell it is a fault and the box comes.
  const struct {
    double lift;
    bool asks;
  } cases[] = {{0, false}, {1.2e-7, false}, {1e-4, true}, {-1e-4, true}};
  for (const auto& tc : cases) {
    Rig rig(2, 2);
    if (tc.asks) rig.port.answer(MsgAnswer::OK);
    BranchContext ctx{rig.env,  rig.state, rig.names,    rig.cells, rig.corners, rig.outline,
                      rig.spec, rig.prim,  rig.genCount, rig.nPrim, rig.prefix};
    const CapCell cell = SphereCell(tc.lift);
    const double tolerance = CapNormalTolerance(cell.q, cell.centre, 1e-6);
    EXPECT_GE(tolerance, 1e-6);
    EXPECT_LT(tolerance, 1e-3) << "a tolerance that hides faults";
    CheckNormalPerpendicular(ctx, cell.q[0], cell.centre, cell.normal, tolerance, "faute x13 ");
    EXPECT_EQ(tc.asks ? 1u : 0u, rig.port.prompts.size()) << "lift " << tc.lift;
    if (tc.asks) {
      EXPECT_EQ("Error rounding", rig.port.prompts[0].title);
    }
  }
}

TEST(NormalRoundingCheck, FineCapsBringNoBox) {
  // Correct caps, whatever their fineness and size: no prompt at all (the
  // scripted port fails on any), the builder's flag stays 0.
  const struct {
    const char* type;
    double sizeX, sizeY, percent, extra;
    Long n;
  } cases[] = {
      {"SPH", 1, 2, 1, 0, 60},     {"SPH", 1, 2, 1, 0, 72},      {"SPH", 1, 2, 1, 0, 90},
      {"SPH", 0.05, 0.1, 1, 0, 60}, {"SPH", 3.7, 7.4, 1, 0, 90},  {"SPH", 250, 500, 1, 0, 60},
      {"SPH", 1, 1, 1, 0, 90},      {"SPH", 1, 1.3, 0.5, 0, 60},  {"PAR", 1, 0.5, 1, 0, 60},
      {"PAR", 0.8, 0.3, 1, 0, 90},  {"PAR", 40, 12, 1, 0, 72},    {"ELLI", 1, 1, 1, 0.5, 90},
      {"ELLI", 0.5, 4, 1, 2, 60},
  };
  for (const auto& tc : cases) {
    Rig rig(tc.n, tc.n);
    rig.line(tc.type, tc.sizeX, tc.sizeY, tc.percent, tc.n, tc.n);
    rig.spec.sizeExtra(1) = tc.extra;
    rig.run(BuildSphereEllipsoidParaboloid);
    EXPECT_TRUE(rig.port.prompts.empty()) << tc.type << " " << tc.sizeX << " " << tc.sizeY << " " << tc.n << " x "
                                          << tc.n;
    EXPECT_EQ(0, rig.state.builderErrorFlag) << tc.type << " " << tc.sizeX << " " << tc.n;
  }
}

TEST(NormalRoundingCheck, FaultyCellAsksOnceAndACylinderLineRearmsTheBox) {
  Rig rig(72, 72);
  BranchContext ctx{rig.env,  rig.state, rig.names,    rig.cells, rig.corners, rig.outline,
                    rig.spec, rig.prim,  rig.genCount, rig.nPrim, rig.prefix};
  const CapCell faulty = SphereCell(1e-4);
  const auto check = [&] {
    CheckNormalPerpendicular(ctx, faulty.q[0], faulty.centre, faulty.normal,
                             CapNormalTolerance(faulty.q, faulty.centre, 1e-6), "faute x13 ");
  };
  rig.port.answer(MsgAnswer::OK);
  check();
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ("Error rounding", rig.port.prompts[0].title);
  check();
  EXPECT_EQ(1u, rig.port.prompts.size()) << "the same builder call: no second box";
  EXPECT_EQ(2, rig.state.builderErrorFlag);

  // A correct fine sphere leaves the flag as it is.
  rig.line("SPH", 1, 2, 1, 72, 72).run(BuildSphereEllipsoidParaboloid);
  EXPECT_EQ(2, rig.state.builderErrorFlag);

  rig.line("CYL", 1, 1, 1, 4, 2).run(BuildCylinder);
  EXPECT_EQ(0, rig.state.builderErrorFlag);
  rig.port.answer(MsgAnswer::OK);
  check();
  EXPECT_EQ(2u, rig.port.prompts.size());
  EXPECT_TRUE(rig.port.warnings.empty()) << "OK logs nothing";
}

}  // namespace
}  // namespace qel::test::sweep
