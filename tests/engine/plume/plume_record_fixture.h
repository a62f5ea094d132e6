#pragma once
// A thruster record and a primitive of cells placed by their distance and
// angle from the thruster, for the plume model tests.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/plume/thruster_plume.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "support/scripted_port.h"
#include "thruster_cells_fixture.h"

namespace qel::test {

constexpr double kCharge = 1.6e-19;
constexpr double kAvogadro = 6.023e+23;
constexpr double kXenonMolarMass = 131.29;
constexpr double kXenonMass = kXenonMolarMass / 1000 / kAvogadro;
inline const PhysicalConstants kPhysics{.elemCharge = kCharge, .avogadro = kAvogadro};

// Xe+ and Xe++ with the record's current shares, 1 A (TD(10) = 2 I), 300 eV.
inline VbArray<Variant, 1> XenonRecord(double code) {
  VbArray<Variant, 1> TD(Bounds{-10, 300});
  TD(-3) = Variant(static_cast<Integer>(24));
  TD(1) = 2;
  TD(2) = 1.0;
  TD(4) = kXenonMolarMass;
  TD(5) = 0.76088;
  TD(6) = 2.0;
  TD(8) = kXenonMolarMass;
  TD(9) = 0.23912;
  TD(10) = 2.0;
  TD(11) = 300.0;
  TD(24) = code;
  return TD;
}

// One species of the given charge carrying the whole current, on the cosine
// law cos^c13 within 90 degrees whose coefficient makes the current I.
inline VbArray<Variant, 1> CosineXenonRecord(double charge, double c13) {
  VbArray<Variant, 1> TD = XenonRecord(0);
  TD(1) = 1;
  TD(2) = charge;
  TD(5) = 1.0;
  TD(12) = (c13 + 1) / 2;
  TD(13) = c13;
  TD(14) = 0.0;
  TD(15) = 90.0;
  return TD;
}

// Writes tables-in-cell from TD(25) on as the thruster record lays them out.
inline void PutTables(VbArray<Variant, 1>& TD, const std::vector<std::vector<double>>& tables) {
  Long at = 24;
  const Long ends[] = {-4, -5, -6};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (double v : tables[t]) TD(++at) = v;
    TD(ends[t]) = static_cast<int>(at);
  }
}

class PlumeRig {
 public:
  static constexpr Long kThruster = 3;

  PlumeRig() : t(3, 9, 9) {
    thruster.td = XenonRecord(0);
    t.header(kThruster, 1, 1);
    t.cell(kThruster, 1, 1, {0, 0, 0}, {0, 0, 1}, 0);
  }

  // Primitive p as a row of cells: cell (i, 1) at angle angles[i - 1] and distance r.
  void row(Long p, std::initializer_list<double> angles, double r = 1) {
    t.header(p, static_cast<Long>(angles.size()), 1);
    Long i = 0;
    for (double a : angles) place(p, ++i, 1, a, r);
  }
  void place(Long p, Long i, Long j, double angle, double r) {
    t.cells.set(p, i, j, 8, static_cast<float>(r));
    t.cells.set(p, i, j, 10, static_cast<float>(angle));
  }
  // Potentials on primitive p (header flag 1).
  void potentials(Long p, std::initializer_list<double> volts) {
    t.cells.set(p, 0, 0, 63, 1);
    Long i = 0;
    for (double v : volts) t.cells.set(p, ++i, 1, 63, static_cast<float>(v));
  }

  // Primitives 1..3, or onlyPrim alone.
  void run(Long onlyPrim = 0, Long spectrumStep = -1) {
    run(PassScope::OnlyPrimitive(3, kThruster, onlyPrim).AtSpectrumStep(spectrumStep));
  }
  void runCell(Long p, Long i, Long j) { run(PassScope::OnlyCell(3, kThruster, p, i, j)); }
  void run(const PassScope& scope) {
    aSpaceApplicationThrusterPLUME(port, t.model, thruster, scope, out, kPhysics);
  }
  double f(Long p, Long i, int field) const { return t.cells(p, i, 1, field); }

  ScriptedPort port;
  CellTables t;
  ThrusterSetup thruster;
  VbArray<Variant, 1>& TD = thruster.td;
  PlumeOutputs out{.plumeMaxAngle = -7, .spectrumAngle = -7};
  double& maxAngle = out.plumeMaxAngle;
  double& spectrumAngle = out.spectrumAngle;
};

// The velocity of an ion of charge number z at E eV.
inline double Speed(double z, double E) { return std::sqrt(2 * kCharge * z * E / kXenonMass); }

}  // namespace qel::test
