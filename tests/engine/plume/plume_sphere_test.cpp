// The whole road from the geometry to the plume: a cosine-law plume on a fine
// sphere of cells round the thruster's source point must deliver the current
// the law is normalised to.
#include <gtest/gtest.h>

#include "engine/geometry/builder_rig.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/thruster_plume.h"
#include "numerics/vb_text.h"
#include "plume_record_fixture.h"

namespace qel {
namespace {

TEST(PlumeOnASphere, CosineLawDeliversTheThrusterCurrent) {
  // The thruster fires along x, across the sphere's equator where its cells
  // are finest, and the plume's edge follows cell borders.
  test::BuilderRig rig({"Engine thr 0.5 1 cells 4 3 R Y 90", "Ball sph 0.1 0.2 1 cells 36 36 T 0 0 -0.1"}, 36, 36);
  rig.build();
  ASSERT_TRUE(rig.port.prompts.empty());
  for (const Text& w : rig.port.warnings) ADD_FAILURE() << FromCp1252(w);

  const Long thruster = 1, ball = 2;
  const Vec3 source(rig.cells(thruster, 1, 1, 1), rig.cells(thruster, 1, 1, 2), rig.cells(thruster, 1, 1, 3));
  const Vec3 axis(rig.cells(thruster, 1, 1, 5), rig.cells(thruster, 1, 1, 6), rig.cells(thruster, 1, 1, 7));
  const PassScope scope = PassScope::AllLines(rig.nPrim, thruster);
  ThrusterSetup setup = test::FramedThruster(source, axis);
  aSpaceApplicationAnglesThrusters(rig.port, rig.tables, setup, scope, 70064);
  ASSERT_TRUE(rig.port.prompts.empty());

  for (double exponent : {0.0, 1.0, 2.0, 5.0}) {
    setup.td = test::XenonRecord(0);  // 1 A
    VbArray<Variant, 1>& TD = setup.td;
    TD(12) = (exponent + 1) / 2;
    TD(13) = exponent;
    TD(14) = 0.0;
    TD(15) = 90.0;
    PlumeOutputs out;
    aSpaceApplicationThrusterPLUME(rig.port, rig.tables, setup, scope, out, test::kPhysics);
    double current = 0;
    for (Long i = 1; i <= 36; ++i)
      for (Long j = 1; j <= 36; ++j) current += double(rig.cells(ball, i, j, 15)) * rig.cells(ball, i, j, 4);
    EXPECT_NEAR(1.0, current, 0.01) << "cos^" << exponent;
  }
  EXPECT_TRUE(rig.port.prompts.empty());
}

}  // namespace
}  // namespace qel
