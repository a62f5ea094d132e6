#pragma once
// A model built by the geometry (a thruster on line 1 and the lines given),
// with the thruster geometry, plume and shadowing run on it as the driver
// does, and everything the heat-flux pass takes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/effects/heat_flux.h"
#include "engine/geometry/builder_rig.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/plume_record_fixture.h"
#include "engine/plume/thruster_plume.h"
#include "engine/shadow/ray_trace.h"

namespace qel::test {

class PassRig {
 public:
  static constexpr Long kThruster = 1;

  // lines: the primitives after the thruster, which fires along +z from the origin.
  PassRig(const std::vector<const char*>& lines, Long maxNx, Long maxNy, Long nRot = 36)
      : rig(WithThruster(lines), maxNx, maxNy) {
    for (Long r = 1; r <= rig.nPrim; ++r) rig.model(r, 1) = "Al";
    materials.nMat = 1;
    materials.matName.redim(Bounds{1, 1});
    materials.matProp.redim(Bounds{1, 1}, Bounds{1, 80});
    materials.matName(1) = "Al";
    materials.matProp(1, 4) = 0.8;
    materials.matProp(1, 5) = 0.9;
    materials.matProp(1, 6) = 0.7;
    rotationTables.rotCellResults.redim(Bounds{0, nRot}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 3});
    for (Long k = 1; k <= 360 / 10; ++k) rotTable(k, 1) = 10.0 * (k - 1);
    rotTable(-1, 1) = 0.0;
    out.vectorLines.redim(Bounds{0, 12000}, Bounds{0, 3});
  }

  static std::vector<const char*> WithThruster(const std::vector<const char*>& lines) {
    std::vector<const char*> all{"Engine thr 0.1 0.1 cells 1 1"};
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
  }

  // The driver's phases before the heat flux.
  void prepare(double c13 = 1) {
    rig.build();
    for (const Text& w : rig.port.warnings) ADD_FAILURE() << w;
    const Vec3 source = rig.tables.cellTable.centre(kThruster, 1, 1);
    const Vec3 axis = rig.tables.cellTable.normal(kThruster, 1, 1);
    thruster = FramedThruster(source, axis);
    thruster.thrPrim = kThruster;
    for (int k = 1; k <= 3; ++k) thruster.posThr(k) = source(k);
    thruster.td = CosineXenonRecord(1.0, c13);
    const PassScope scope = PassScope::AllLines(rig.nPrim, kThruster);
    aSpaceApplicationAnglesThrusters(rig.port, rig.tables, thruster, scope, CompatRelease());
    aSpaceApplicationThrusterPLUME(rig.port, rig.tables, thruster, scope, plume, kPhysics);
    Text processText;
    aSpaceApplicationRayTrac(rig.port, shadow, rig.tables, scope, plume, 0, processText);
  }

  void heatFlux() { aSpaceApplicationEffectHEATFLUX(run, turning, options, out); }

  float f(Long p, Long i, Long j, int field) const { return rig.cells(p, i, j, field); }

  BuilderRig rig;
  ThrusterSetup thruster;
  MaterialTables materials;
  PlumeOutputs plume;
  ShadowMemory shadow;
  RotationTables rotationTables;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  HeatFluxOptions options;
  HeatFluxTables out;
  HeatFluxModel run{rig.model, rig.tables, rig.nPrim, thruster, materials, kPhysics, CompatRelease()};
  HeatFluxTurning turning{rig.env, rig.state, rig.rotation, plume, shadow, rotationTables, rotTable};
};

}  // namespace qel::test
