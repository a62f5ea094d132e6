// The rounding check of cell normals and the builder's error flag it shares
// with the cylinder branch.
#include "engine/geometry/revolution_cells.h"

#include <gtest/gtest.h>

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

TEST(NormalRoundingCheck, FineSphereAsksOnceAndACylinderLineRearmsTheBox) {
  // Single corners of a 72 x 72 sphere stray from the cell planes by more
  // than the caps' tolerance here and there.
  Rig rig(72, 72);
  rig.port.answer(MsgAnswer::OK);
  rig.line("SPH", 1, 2, 1, 72, 72).run(BuildSphereEllipsoidParaboloid);
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ("Error rounding", rig.port.prompts[0].title);
  EXPECT_GT(rig.state.builderErrorFlag, 1);

  rig.prim = 2;
  rig.nPrim = 3;
  rig.line("SPH", 1, 2, 1, 72, 72).run(BuildSphereEllipsoidParaboloid);
  EXPECT_EQ(1u, rig.port.prompts.size()) << "the same builder call: no second box";

  rig.line("CYL", 1, 1, 1, 4, 2).run(BuildCylinder);
  EXPECT_EQ(0, rig.state.builderErrorFlag);
  rig.port.answer(MsgAnswer::OK);
  rig.line("SPH", 1, 2, 1, 72, 72).run(BuildSphereEllipsoidParaboloid);
  EXPECT_EQ(2u, rig.port.prompts.size());
  EXPECT_TRUE(rig.port.warnings.empty()) << "OK logs nothing";
}

}  // namespace
}  // namespace qel::test::sweep
