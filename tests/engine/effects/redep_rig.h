#pragma once
// Hand-made cells, the model's materials, the rotation tables and the pass's
// state the redeposition takes, as the sputtering pass holds them.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/effects/redeposition.h"
#include "engine/plume/plume_record_fixture.h"
#include "engine/plume/thruster_cells_fixture.h"
#include "support/scripted_port.h"

namespace qel::test {

struct RedepMaterial {
  const char* name;
  double density, molarMass;
};

class RedepRig {
 public:
  // nPrim primitives of up to maxN x maxN cells; rotation tables of nRot steps.
  explicit RedepRig(Long nPrim = 3, Long maxN = 4, Long nRot = 2) : t(nPrim, maxN, maxN) {
    model.nPrimSurf = nPrim;
    sizeRotation(nRot);
    setMaterials({{"Al", 2700, 26.98}, {"Cu", 8960, 63.55}});
    setModelMaterials({"Al", "Cu"});
    emitRate.redim(Bounds{0, maxN}, Bounds{0, maxN});
  }

  void sizeRotation(Long nRot) {
    rotation.rotCellResults.redim(Bounds{0, nRot}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 7});
    rotation.redepLive.redim(Bounds{0, nRot}, Bounds{0, 32}, Bounds{0, 32}, Bounds{0, 15}, Bounds{0, 40});
    rotation.redepStep.redim(Bounds{-1, nRot}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
  }

  void setMaterials(std::initializer_list<RedepMaterial> list) {
    const Long n = static_cast<Long>(list.size());
    materials.nMat = n;
    materials.matName.redim(Bounds{1, n});
    materials.matProp.redim(Bounds{1, n}, Bounds{1, 80});
    Long m = 0;
    for (const RedepMaterial& x : list) {
      ++m;
      materials.matName(m) = x.name;
      materials.matProp(m, 2) = x.density;
      materials.matProp(m, 3) = x.molarMass;
    }
  }

  void setModelMaterials(std::initializer_list<const char*> names) {
    const Long n = static_cast<Long>(names.size());
    modelMatList.redim(Bounds{0, n});
    modelMatList(0) = Variant(static_cast<double>(n)).toText();
    Long m = 0;
    for (const char* name : names) modelMatList(++m) = name;
  }

  // One cell (i, j) of p: centre, normal, area and emission exponent.
  void cell(Long p, Long i, Long j, const Vec3& c, const Vec3& n, double area = 1e-4, double beta = 1) {
    t.cell(p, i, j, c, n, area);
    t.cells.set(p, i, j, cellfield::BetaEmission, static_cast<float>(beta));
  }

  // p: an nx x ny plate of cells of side h in the plane z = height from
  // (x0, y0), facing up or down, of the given type code.
  void plate(Long p, Long nx, Long ny, double x0, double y0, double height, double h, double nz, double type = 1,
             double beta = 1) {
    t.header(p, nx, ny);
    t.cells.set(p, 0, 0, headerfield::TypeCode, static_cast<float>(type));
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j)
        cell(p, i, j, Vec3(x0 + (i - 0.5) * h, y0 + (j - 0.5) * h, height), Vec3(0, 0, nz), h * h, beta);
  }

  void header(Long p, Long nx, Long ny, double type = 1) {
    t.header(p, nx, ny);
    t.cells.set(p, 0, 0, headerfield::TypeCode, static_cast<float>(type));
  }

  // Every cell of p emits at rate (m/s).
  void emitAll(Long p, double rate) {
    emitRate.redim(Bounds{0, t.cells.ubound(2)}, Bounds{0, t.cells.ubound(3)});
    const Long nx = static_cast<Long>(t.cells(p, 0, 0, 1)), ny = static_cast<Long>(t.cells(p, 0, 0, 2));
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) emitRate(i, j) = rate;
  }

  // The material data of text, then the redeposition from p at step k.
  void redeposit(Long p, const Text& text, Long k = 0, bool atNominal = true) {
    MaterialStep(port, handler, materials, text, material);
    redepositAgain(p, k, atNominal);
  }
  void redepositAgain(Long p, Long k = 0, bool atNominal = true) {
    RedepositionEmitter emitter{p, k, atNominal, emitRate};
    RedepositFromPrimitive(port, handler, model, emitter, material, state, options);
  }

  float f(Long p, Long i, Long j, int field) const { return t.cells(p, i, j, field); }
  float live(Long k, Long i, Long j, Long s, Long q) const { return rotation.redepLive(k, i, j, s, q); }

  ScriptedPort port;
  CellTables t;
  MaterialTables materials;
  VbArray<Text, 1> modelMatList;
  RotationTables rotation;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  VbArray<double, 2> emitRate;
  ProcedureHandler handler{port,
                           ProcedureHandler::Options{.subscriptText = "Error fautea_SpaceApplicationEffectSPUTTERING ",
                                                     .title = "Error fautea_SpaceApplicationEffectSPUTTERING",
                                                     .perCell = true}};
  MaterialData material;
  RedepositionState state{port};
  RedepositionOptions options;
  RedepositionModel model{t.cells, rotation, modelMatList, rotTable, kPhysics};
};

}  // namespace qel::test
