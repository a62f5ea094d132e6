#pragma once
// A model built by the geometry (a thruster on line 1 and the lines given),
// the thruster geometry, plume and shadowing run on it as the driver does,
// materials whose sputtering yield does not depend on the energy, a Rot%
// table, and everything the sputtering pass takes.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/effects/flat_yields.h"
#include "engine/effects/sputtering_pass.h"
#include "engine/geometry/builder_rig.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/plume_record_fixture.h"
#include "engine/plume/thruster_plume.h"
#include "engine/shadow/ray_trace.h"

namespace qel::test {

inline const PhysicalConstants kPassPhysics{.elemCharge = 1.6e-19, .avogadro = 6.023e+23};

struct YieldMaterial {
  const char* name;
  double density, molarMass, yield, beta;
};

class SputterPassRig {
 public:
  static constexpr Long kThruster = 1;

  // lines: the primitives after the thruster, which fires along +z from the origin.
  SputterPassRig(const std::vector<const char*>& lines, Long maxNx, Long maxNy)
      : rig(WithThruster(lines), maxNx, maxNy) {
    for (Long r = 1; r <= rig.nPrim; ++r) rig.model(r, 1) = "Al";
    setMaterials({{"Al", 2700, 26.98, 2, 0.5}, {"Cu", 8960, 63.55, 3, 0.25}, {"Ag", 10490, 107.87, 4, 1}});
    setModelMaterials({"Al"});
  }

  static std::vector<const char*> WithThruster(const std::vector<const char*>& lines) {
    std::vector<const char*> all{"Engine thr 0.1 0.1 cells 1 1"};
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
  }

  // Yields that hold at every energy and every incidence up to 90 degrees.
  void setMaterials(std::initializer_list<YieldMaterial> list) {
    const Long n = static_cast<Long>(list.size());
    materials.nMat = n;
    materials.matName.redim(Bounds{1, n});
    materials.matProp.redim(Bounds{1, n}, Bounds{1, 80});
    Long m = 0;
    for (const YieldMaterial& x : list) {
      ++m;
      materials.matName(m) = x.name;
      materials.matProp(m, 2) = x.density;
      materials.matProp(m, 3) = x.molarMass;
      SetFlatYields(materials, m, x.yield, x.beta);
    }
  }

  void setModelMaterials(std::initializer_list<const char*> names) {
    const Long n = static_cast<Long>(names.size());
    materials.modelMatList.redim(Bounds{0, n});
    materials.modelMatList(0) = Variant(static_cast<double>(n)).toText();
    Long m = 0;
    for (const char* name : names) materials.modelMatList(++m) = name;
  }

  // A Rot% table of the given angles and weights; the rotation values and the
  // step memories as the driver sets and sizes them (nRot < 0: the count of
  // angles).
  void rotPercent(const std::vector<double>& angles, const std::vector<double>& weights, Long nRot = -1) {
    double sum = 0;
    for (std::size_t k = 0; k < angles.size(); ++k) {
      rotTable(static_cast<Long>(k) + 1, 1) = angles[k];
      rotTable(static_cast<Long>(k) + 1, 2) = weights[k];
      sum += weights[k];
    }
    rotTable(0, 2) = sum;
    rotTable(-1, 1) = 0.0;
    RotationTables& r = rotationTables;
    r.rotStart = angles[0];
    r.rotStep = angles.size() > 1 ? angles[1] - angles[0] : 360;
    r.rotEnd = 360;
    r.nRot = static_cast<Integer>(nRot < 0 ? static_cast<Long>(angles.size()) : nRot);
    r.rotCellResults.redim(Bounds{0, r.nRot}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 120});
    r.rotStepMinMax.redim(Bounds{-1, r.nRot}, Bounds{1, 2});
    r.redepLive.redim(Bounds{0, r.nRot}, Bounds{0, 32}, Bounds{0, 32}, Bounds{0, 15}, Bounds{0, 40});
    r.redepStep.redim(Bounds{-1, r.nRot}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
    r.rotCellVec.redim(Bounds{0, r.nRot}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 3}, Bounds{0, 20});
  }

  // Equal shares of a turn in steps of step degrees from start.
  void evenTurn(double start, double step, Long nRot = -1) {
    std::vector<double> angles, weights;
    for (double a = start; a < 360 - 0.001; a += step) angles.push_back(a);
    weights.assign(angles.size(), 1.0 / static_cast<double>(angles.size()));
    rotPercent(angles, weights, nRot);
  }

  // The driver's phases before the sputtering; the geometry's warnings fail
  // the test unless expected.
  void prepare(bool quietGeometry = true) {
    rig.build();
    if (quietGeometry)
      for (const Text& w : rig.port.warnings) ADD_FAILURE() << w;
    const Vec3 source = rig.tables.cellTable.centre(kThruster, 1, 1);
    const Vec3 axis = rig.tables.cellTable.normal(kThruster, 1, 1);
    thruster = FramedThruster(source, axis);
    thruster.thrPrim = kThruster;
    for (int k = 1; k <= 3; ++k) thruster.posThr(k) = source(k);
    thruster.td = CosineXenonRecord(1.0, 1);
    const PassScope scope = PassScope::AllLines(rig.nPrim, kThruster);
    aSpaceApplicationAnglesThrusters(rig.port, rig.tables, thruster, scope, CompatRelease());
    aSpaceApplicationThrusterPLUME(rig.port, rig.tables, thruster, scope, plume, kPassPhysics);
    Text text;
    aSpaceApplicationRayTrac(rig.port, shadow, rig.tables, scope, plume, 0, text);
    options.rotPrim = static_cast<double>(rig.rotPrim);
  }

  // The plot's switches as the driver sets them.
  void plot(double n) {
    options.indexPlotShown = n;
    options.redepOn = n >= 90 ? 1 : 0;
    options.cleaningOn = n >= 95 ? 1 : 0;
  }

  void sputter() { aSpaceApplicationEffectSPUTTERING(run, turning, options, memory); }

  float f(Long p, Long i, Long j, int field) const { return rig.cells(p, i, j, field); }

  BuilderRig rig;
  ThrusterSetup thruster;
  MaterialTables materials;
  DatabaseState database;
  PlumeOutputs plume;
  ShadowMemory shadow;
  RotationTables rotationTables;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  Text processText;
  SputteringOptions options;
  SputteringMemory memory;
  SputteringModel run{rig.model, rig.tables, rig.nPrim, thruster, materials, kPassPhysics, CompatRelease(), database};
  SputteringTurning turning{rig.env,        rig.state, rig.rotation, plume,      shadow,
                            rotationTables, rotTable,  Long{-1},     processText};
};

}  // namespace qel::test
