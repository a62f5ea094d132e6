#pragma once
// The heat-flux benchmark's model made ready for the effect passes: about
// 150,000 cells (40 primitives of mixed types of 60 x 60 cells round a
// thruster of two xenon species, a 72 x 72 array marked for rotation), built
// by the geometry, with the thruster geometry, plume and shadowing run on it,
// and aluminium, copper and silver whose sputtering yields hold at every
// energy.
#include <cmath>
#include <string>
#include <vector>

#include "engine/database/database_state.h"
#include "engine/driver/run_state.h"
#include "engine/effects/flat_yields.h"
#include "engine/effects/mixed_model.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/thruster_plume.h"
#include "engine/shadow/ray_trace.h"
#include "mixed_model_build.h"
#include "silent_port.h"

namespace qel::bench {

struct MixedModelRun {
  SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  ShadowMemory memory;
  DatabaseState database;
  VbArray<Text, 2> model;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  Long nPrim = 0;
  PhysicalConstants physics;

  MixedModelRun() {
    nPrim = BuildModel(env, geometry, run, model, test::MixedModelLines(11, 40, 60, 72));
    rotPercent(10);

    ThrusterSetup& t = run.thruster;
    t.thrPrim = 1;
    const Vec3 s = run.model.cellTable.centre(1, 1, 1), a = run.model.cellTable.normal(1, 1, 1);
    const Vec3 e = Unit(Cross(a, Vec3(1, 0, 0))), b = Unit(Cross(e, a));
    const Vec3 rows[] = {s, a, b, e};
    for (int row = 1; row <= 4; ++row)
      for (int k = 1; k <= 3; ++k) t.thrFrame(row, k) = rows[row - 1](k);
    for (int k = 1; k <= 3; ++k) t.posThr(k) = s(k);
    run.SizeThrusterRecord();
    VbArray<Variant, 1>& TD = t.td;
    TD(-3) = Variant(static_cast<Integer>(24));
    TD(1) = 2;
    TD(2) = 1.0;
    TD(4) = 131.29;
    TD(5) = 0.76;
    TD(6) = 2.0;
    TD(8) = 131.29;
    TD(9) = 0.24;
    TD(10) = 2.0;
    TD(11) = 300.0;
    TD(12) = 1.0;
    TD(13) = 1.0;
    TD(14) = 0.0;
    TD(15) = 90.0;
    TD(24) = 0.0;

    struct Material {
      const char* name;
      double density, molarMass, yield;
    };
    const Material materials[] = {{"Al", 2700, 26.98, 2}, {"Cu", 8960, 63.55, 3}, {"Ag", 10490, 107.87, 4}};
    run.SizeMaterials(3);
    MaterialTables& m = run.materials;
    m.nMat = 3;
    for (Long n = 1; n <= 3; ++n) {
      const Material& x = materials[n - 1];
      m.matName(n) = x.name;
      m.modelMatList(n) = x.name;
      m.matProp(n, 2) = x.density;
      m.matProp(n, 3) = x.molarMass;
      m.matProp(n, 4) = 0.8;
      m.matProp(n, 5) = 0.9;
      m.matProp(n, 6) = 0.7;
      test::SetFlatYields(m, n, x.yield, 0.5);
    }
    m.modelMatList(0) = "3";

    const PassScope scope = PassScope::AllLines(nPrim, 1);
    aSpaceApplicationAnglesThrusters(port, run.model, t, scope, CompatRelease());
    aSpaceApplicationThrusterPLUME(port, run.model, t, scope, run.plume, physics);
    Text text;
    aSpaceApplicationRayTrac(port, memory, run.model, scope, run.plume, 0, text);
  }

  // A Rot% table of equal shares in steps of step degrees from 0, and the
  // rotation values and step memories the driver sets and sizes from it.
  void rotPercent(double step) {
    RotationTables& r = run.rotation;
    r.rotStart = 0;
    r.rotStep = step;
    r.rotEnd = 360;
    r.nRot = static_cast<Integer>(RotationOption{0, 360, step}.stepCount());
    for (Long k = 1; k <= r.nRot; ++k) {
      rotTable(k, 1) = step * static_cast<double>(k - 1);
      rotTable(k, 2) = 1.0 / r.nRot;
    }
    rotTable(0, 2) = 1.0;
    rotTable(-1, 1) = 0.0;
    run.SizeRotationTables(r.nRot);
  }

  static Vec3 Unit(const Vec3& v) { return v / std::sqrt(Dot(v, v)); }
};

}  // namespace qel::bench
