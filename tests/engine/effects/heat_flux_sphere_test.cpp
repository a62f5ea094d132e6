// The physics of the whole road, geometry to heat flux: on a fine sphere of
// cells round the thruster's source point, fully absorbing every ion, the
// heat flux must carry the beam's power and the forces its momentum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/cell_fields.h"
#include "engine/effects/heat_flux.h"
#include "engine/geometry/builder_rig.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/plume_record_fixture.h"
#include "engine/plume/thruster_plume.h"
#include "numerics/vb_text.h"

namespace qel {
namespace {

namespace cf = cellfield;

TEST(HeatFluxOnASphere, AbsorbsTheBeamPowerAndMomentum) {
  // As the plume's own sphere check: the thruster fires along x, across the
  // sphere's equator where its cells are finest.
  test::BuilderRig rig({"Engine thr 0.5 1 cells 4 3 R Y 90", "Ball sph 0.1 0.2 1 cells 36 36 T 0 0 -0.1"}, 36, 36);
  rig.build();
  ASSERT_TRUE(rig.port.prompts.empty());
  for (Long r = 1; r <= 2; ++r) rig.model(r, 1) = "Black";
  const Long thruster = 1, ball = 2;
  const Vec3 source = rig.cells.centre(thruster, 1, 1);
  const Vec3 axis = rig.cells.normal(thruster, 1, 1);
  ThrusterSetup setup = test::FramedThruster(source, axis);
  setup.thrPrim = thruster;
  for (int k = 1; k <= 3; ++k) setup.posThr(k) = source(k);
  const PassScope scope = PassScope::AllLines(rig.nPrim, thruster);
  aSpaceApplicationAnglesThrusters(rig.port, rig.tables, setup, scope, CompatRelease());

  MaterialTables materials;
  materials.nMat = 1;
  materials.matName.redim(Bounds{1, 1});
  materials.matProp.redim(Bounds{1, 1}, Bounds{1, 80});
  materials.matName(1) = "Black";
  for (int c = 4; c <= 6; ++c) materials.matProp(1, c) = 1.0;

  for (double exponent : {1.0, 5.0}) {
    SCOPED_TRACE(exponent);
    setup.td = test::XenonRecord(0);  // 1 A at 300 eV
    VbArray<Variant, 1>& TD = setup.td;
    TD(1) = 1;  // the singly charged species alone
    TD(5) = 1.0;
    TD(12) = (exponent + 1) / 2;
    TD(13) = exponent;
    TD(14) = 0.0;
    TD(15) = 90.0;
    PlumeOutputs plume;
    aSpaceApplicationThrusterPLUME(rig.port, rig.tables, setup, scope, plume, test::kPhysics);

    HeatFluxOptions options;
    options.twall = 1e-6;  // S is large
    HeatFluxTables out;
    out.vectorLines.redim(Bounds{0, 12000}, Bounds{0, 3});
    HeatFluxModel run{rig.model, rig.tables, rig.nPrim, setup, materials, test::kPhysics, CompatRelease()};
    for (Long i = 1; i <= 36; ++i)
      for (Long j = 1; j <= 36; ++j)
        for (int f = cf::HeatFlux; f <= cf::MomentAtRefPos + 2; ++f)
          if (f <= cf::Moment + 2 || (f >= cf::MomentAtRef && f <= cf::MomentAtRefWC2 + 2) || f >= cf::ForceMin)
            rig.cells.set(ball, i, j, f, 0);
    aSpaceApplicationEffectHEATFLUXonePrimitive(rig.port, ball, run, options, out);
    EXPECT_TRUE(rig.port.prompts.empty());

    double power = 0;
    Vec3 force;
    for (Long i = 1; i <= 36; ++i)
      for (Long j = 1; j <= 36; ++j) {
        power += double(rig.cells(ball, i, j, cf::HeatFlux)) * rig.cells(ball, i, j, cf::Area);
        for (int k = 1; k <= 3; ++k) force(k) += rig.cells(ball, i, j, cf::Force + k - 1);
      }
    const double E = 300, I = 1;
    EXPECT_NEAR(I * E, power, 0.01 * I * E);
    const double v = std::sqrt(2 * test::kCharge * E / test::kXenonMass);
    const double momentum = I / test::kCharge * test::kXenonMass * v * (exponent + 1) / (exponent + 2);
    const double along = Dot(force, axis);
    EXPECT_NEAR(momentum, along, 0.01 * momentum);
    const Vec3 across = force - along * axis;
    EXPECT_LT(std::sqrt(Dot(across, across)), 1e-3 * momentum);
  }
}

}  // namespace
}  // namespace qel
