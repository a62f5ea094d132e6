#pragma once
// A thruster at the origin firing along +z, hand-made primitives of cells,
// the materials and the option values of the heat flux, with the thruster
// geometry and the plume run on the cells before the heat flux.
#include <cmath>
#include <initializer_list>

#include "engine/effects/heat_flux.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/plume_record_fixture.h"
#include "engine/plume/thruster_cells_fixture.h"
#include "engine/plume/thruster_plume.h"
#include "support/scripted_port.h"

namespace qel::test {

struct Material {
  const char* name;
  double sigmaN, sigmaT, alphaE;
};

class HeatRig {
 public:
  static constexpr Long kThruster = 3;

  explicit HeatRig(Long maxNx = 9, Long maxNy = 9) : t(kThruster, maxNx, maxNy) {
    thruster = FramedThruster(Vec3(0, 0, 0), Vec3(0, 0, 1));
    thruster.thrPrim = kThruster;
    for (int k = 1; k <= 3; ++k) thruster.posThr(k) = 0.0;
    t.header(kThruster, 1, 1);
    t.cell(kThruster, 1, 1, {0, 0, 0}, {0, 0, 1}, 0);
    singleSpecies(1);
    modelTable.redim(Bounds{0, kThruster + 10}, Bounds{1, 11});
    modelTable(1, 1) = "Al";
    modelTable(2, 1) = "Al";
    setMaterials({{"Al", 0.8, 0.9, 0.7}, {"Cu", 0.3, 0.4, 0.5}});
    options.twall = 300;
  }

  // One singly or doubly charged xenon species, cosine law cos^c13 within 90 degrees.
  void singleSpecies(double charge, double c13 = 1) {
    thruster.td = CosineXenonRecord(charge, c13);
    thruster.td(3) = 1.0;
  }

  void setMaterials(std::initializer_list<Material> list) {
    const Long n = static_cast<Long>(list.size());
    materials.nMat = n;
    materials.matName.redim(Bounds{1, n});
    materials.matProp.redim(Bounds{1, n}, Bounds{1, 80});
    Long m = 0;
    for (const Material& x : list) {
      ++m;
      materials.matName(m) = x.name;
      materials.matProp(m, 4) = x.sigmaN;
      materials.matProp(m, 5) = x.sigmaT;
      materials.matProp(m, 6) = x.alphaE;
    }
  }

  // Primitive p: an nx x ny plate at height z, cells of side h centred on the
  // axis, facing the thruster (normal -z) or away from it.
  void plate(Long p, Long nx, Long ny, double z, double h, double type = 1, bool facing = true, double x0 = 0) {
    t.plate(p, nx, ny, x0 - nx * h / 2, -ny * h / 2, z, h);
    t.cells.set(p, 0, 0, 10, static_cast<float>(type));
    if (!facing)
      for (Long i = 1; i <= nx; ++i)
        for (Long j = 1; j <= ny; ++j) t.cells.set(p, i, j, 7, 1);
  }

  // Thruster geometry and plume on every primitive.
  void plume() {
    const PassScope scope = PassScope::AllLines(kThruster, kThruster);
    aSpaceApplicationAnglesThrusters(port, t.model, thruster, scope, CompatRelease());
    PlumeOutputs out;
    aSpaceApplicationThrusterPLUME(port, t.model, thruster, scope, out, kPhysics);
  }

  void sizeOutputs() {
    out.vectorLines.redim(Bounds{0, 12000}, Bounds{0, 3});
    out.plotVectorsNb = 0;
  }

  void heat(Long p) {
    if (!out.vectorLines.dimensioned()) sizeOutputs();
    aSpaceApplicationEffectHEATFLUXonePrimitive(port, p, run, options, out);
  }

  float f(Long p, Long i, Long j, int field) const { return t.cells(p, i, j, field); }
  void fill(Long p, Long i, Long j, int first, int last, float value) {
    for (int k = first; k <= last; ++k) t.cells.set(p, i, j, k, value);
  }

  ScriptedPort port;
  CellTables t;
  ThrusterSetup thruster;
  MaterialTables materials;
  VbArray<Text, 2> modelTable;
  Long nModelLines = kThruster;
  HeatFluxOptions options;
  HeatFluxTables out;
  HeatFluxModel run{modelTable, t.model, nModelLines, thruster, materials, kPhysics, CompatRelease()};
};

// The mass of the xenon ion and the wall's thermal velocity.
inline double WallSpeed(double twall) { return std::sqrt(2 * kBoltzmann * twall / kXenonMass); }

}  // namespace qel::test
