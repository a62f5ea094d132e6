#pragma once
// Cells made by hand for the sputtering of one primitive: the plume's fields
// written directly, a thruster record of one or two species and materials
// whose yields do not depend on the energy.
#include <cmath>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/cell_table.h"
#include "engine/effects/sputtering_one_primitive.h"
#include "support/scripted_port.h"

namespace qel::test {

constexpr double kSputCharge = 1.6e-19;
constexpr double kSputAvogadro = 6.023e+23;
inline const PhysicalConstants kSputPhysics{.elemCharge = kSputCharge, .avogadro = kSputAvogadro};

// Yields per ion (y0 = Ym, the angle of maximum yield at 90 degrees) that
// hold at every energy, so that the yield is y0 at every incidence up to 90.
// rows: the table's rows (energies spread from 1 eV to 1E6 eV).
inline SputterMaterial FlatYield(double y0, double b, double molarMass, double density, Long rows = 2) {
  SputterMaterial m;
  m.rowCount.redim(Bounds{1, 2});
  m.table.redim(Bounds{1, 2}, Bounds{0, rows}, Bounds{1, 5});
  for (int g = 1; g <= 2; ++g) {
    m.rowCount(g) = static_cast<int>(rows);
    for (Long r = 1; r <= rows; ++r) {
      m.table(g, r, 1) = std::pow(1e6, static_cast<double>(r - 1) / static_cast<double>(rows - 1));
      m.table(g, r, 2) = y0;
      m.table(g, r, 3) = y0;
      m.table(g, r, 4) = 90.0;
      m.table(g, r, 5) = b;
    }
  }
  m.molarMass = molarMass;
  m.density = density;
  return m;
}

// The erosion rate (m/s) of one species under the closed form.
inline double ErosionRate(double thetaDeg, double share, double Y, double J, double Z, const SputterMaterial& m) {
  const double flux = std::cos(thetaDeg * 0.017453292519943295) * share * Y * J / (Z * kSputCharge);
  return m.molarMass / 1000 * flux / kSputAvogadro / m.density;
}

class SputterRig {
 public:
  static constexpr double kJ = 0.5, kEnergy = 300;
  static constexpr double kY1 = 2, kB1 = 0.5, kY2 = 3, kB2 = 0.25;

  explicit SputterRig(Long maxNx = 12, Long maxNy = 8)
      : env{port, library},
        pass(env, database),
        first(FlatYield(kY1, kB1, 26.98, 2700)),
        second(FlatYield(kY2, kB2, 63.55, 8960, 40)) {
    cells.redim(Bounds{0, 12}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    td.redim(Bounds{-10, 300});
    td(1) = 1;
    td(2) = 1.0;
    td(5) = 1.0;
    td(6) = 2.0;
    td(9) = 0.0;
    td(15) = 90.0;
    td(19) = 90.0;
    td(24) = 0.0;
    td(-5) = 0;
    td(-6) = 0;
    noSecond.molarMass = 0;
  }

  // Primitive p: nx x ny cells of the given type, lit, at incidence 0 and
  // 10 degrees from the axis, current kJ, energy kEnergy.
  void primitive(Long p, Long nx, Long ny, double type = 1) {
    cells.set(p, 0, 0, headerfield::Nx, static_cast<float>(nx));
    cells.set(p, 0, 0, headerfield::Ny, static_cast<float>(ny));
    cells.set(p, 0, 0, headerfield::TypeCode, static_cast<float>(type));
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        cells.set(p, i, j, cellfield::Incidence, 0);
        cells.set(p, i, j, cellfield::AxisAngle, 10);
        cells.set(p, i, j, cellfield::Current, static_cast<float>(kJ));
        cells.set(p, i, j, cellfield::Energy, static_cast<float>(kEnergy));
      }
  }
  void fill(Long p, int field, float value) {
    const Long nx = static_cast<Long>(cells.header(p, headerfield::Nx));
    const Long ny = static_cast<Long>(cells.header(p, headerfield::Ny));
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) cells.set(p, i, j, field, value);
  }

  void run(Long p, bool twoMaterials = false) {
    const SputterPrimitive prim{.p = p,
                                .rotPrimIndex = rotPrim,
                                .first = first,
                                .second = twoMaterials ? second : noSecond,
                                .modelMatNumber = modelMat};
    a_SpaceApplicationEffectSPUTTERINGonePrimitive(pass, cells, ThrusterRecord(td), prim, options, kSputPhysics);
  }

  float f(Long p, Long i, Long j, int field) const { return cells(p, i, j, field); }

  ScriptedPort port;
  LibraryState library;
  Env env;
  DatabaseState database;
  SputterPassContext pass;
  CellTable cells;
  VbArray<Variant, 1> td;
  SputterMaterial first, second, noSecond;
  SputterCellOptions options;
  Long rotPrim = 0;
  Long modelMat = 1;
};

}  // namespace qel::test
