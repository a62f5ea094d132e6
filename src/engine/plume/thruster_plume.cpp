#include "engine/plume/thruster_plume.h"

#include <tbb/global_control.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <exception>

#include "numerics/interpolate_table.h"
#include "engine/plume/plume_cone.h"
#include "engine/core/cell_fields.h"
#include "engine/core/cells_in_parallel.h"
#include "engine/core/thruster_record.h"
#include "engine/plume/plume_tables.h"
#include "engine/core/procedure_handler.h"
#include "engine/core/support_contact.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/scalar_helpers.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// x / r^2. A cell at the source point (r = 0) gets no current and no density.
double OverR2(double x, double r) { return r == 0 ? 0 : x / (r * r); }

// Ion velocity at energy E (eV) for the charge q (C) and the mass m (kg); an
// energy law that falls below 0 gives ions at rest.
double Velocity(double q, double E, double m) {
  const double s = Divide(2 * q * E, m);
  return s > 0 ? std::sqrt(s) : 0;
}

// base^exponent, or nothing where the power is undefined (a negative base
// with a fractional exponent, 0 with a negative one): the law then leaves
// its normalised current at 0.
bool DefinedPower(double base, double exponent, double& out) {
  if ((base < 0 && exponent != std::floor(exponent)) || (base == 0 && exponent < 0)) return false;
  out = std::pow(base, exponent);
  return true;
}

// What is derived once per call from the thruster record.
struct PlumeLaw {
  std::array<double, 25> c{};  // the coefficients c10..c24
  double code = 0;
  double E0 = 0, f1 = 0, f2 = 0;
  double elemCharge = 0, m = 0, I = 0, q1 = 0, q2 = 0;
  double w0 = 0, w1 = 0, w2 = 0;  // velocities at E0
  PlumeTables tables;
};

// One cell's results before they are written.
struct CellPlume {
  double n = 0, N = 0, Jr = 0;
  double E = 0, w1 = 0;
  bool species = false;
  float density1 = 0, density2 = 0;
  bool relCurrent = false;
  double f1 = 0;
};

class PlumeCells {
 public:
  PlumeCells(UserPort& port, CellTable& cells, const PlumeLaw& law, const PlumeCone& cone,
             ProcedureHandler& handler)
      : port_(port), cells_(cells), law_(law), cone_(cone), handler_(handler) {}

  void cell(Long p, Long i, Long j) {
    cell(p, i, j, [&](const VbError& e) { handler_.report(e); });
  }

  // Every cell of p computed in parallel, the errors of the law reported
  // afterwards in cell order. False, with nothing done, when the plain loop
  // must run: the law may speak from a cell (the tabulated law and unknown
  // codes), the fields lie outside the table or there is no cell.
  bool cellsInParallel(Long p) {
    const double code = law_.code;
    if (code != 0 && code != 1 && code != 2 && code != 3 && code != 100) return false;
    CellCounts n;
    try {
      n = ReadCellCounts(cells_, p);
    } catch (const VbError&) {
      return false;
    }
    if (n.nx < 1 || n.ny < 1 || !cells_.contains(p, 0, 0, headerfield::PotentialSet)) return false;
    for (int f : kCellFields)
      if (!cells_.contains(p, 1, 1, f) || !cells_.contains(p, n.nx, n.ny, f)) return false;
    cells_.makePlanes(p, n.nx, n.ny, kCellFields);
    const std::size_t ny = static_cast<std::size_t>(n.ny);
    CellsReportingInOrder(static_cast<std::size_t>(n.nx) * ny, false, handler_, [&](std::size_t k) {
      std::exception_ptr error;
      cell(p, static_cast<Long>(k / ny) + 1, static_cast<Long>(k % ny) + 1,
           [&](const VbError&) { error = std::current_exception(); });
      return error;
    });
    return true;
  }

 private:
  // The fields a cell reads or writes.
  static constexpr int kCellFields[] = {cellfield::Distance, cellfield::AxisAngle,   cellfield::Potential,
                                        cellfield::Density1, cellfield::Density2,    cellfield::RelCurrent,
                                        cellfield::Density,  cellfield::NormCurrent, cellfield::Current,
                                        cellfield::Energy,   cellfield::Velocity};

  // onError takes a run-time error of the law; the cell keeps what was
  // computed before it.
  template <class OnError>
  void cell(Long p, Long i, Long j, OnError&& onError) {
    const double angle = cells_(p, i, j, cellfield::AxisAngle);
    const double r = cells_(p, i, j, cellfield::Distance);
    if (!cone_.contains(angle)) {
      for (int f = cellfield::Density; f <= cellfield::Velocity; ++f) cells_.set(p, i, j, f, 0);
      return;
    }
    // The laws without an energy of their own start every cell from E0.
    CellPlume v;
    v.E = law_.E0;
    v.w1 = law_.w1;
    try {
      evaluate(v, angle, r);
    } catch (const VbError& e) {
      onError(e);
    }
    write(p, i, j, v);
  }

  const std::array<double, 25>& c() const { return law_.c; }

  // The angle the energy laws take, held at c23.
  double energyAngle(double angle) const { return angle < c()[23] ? angle : c()[23]; }

  double cosineLaw(double angle) const {
    double power = 0;
    if (!DefinedPower(std::cos(angle * kDegree), c()[13], power)) return 0;
    return (1 / kPi) * (c()[12] * power + c()[14]);
  }

  // Densities of the two species moving at w1 and w2 with current shares f1
  // and f2. A species at rest, without charge or without share adds nothing,
  // so a single-species thruster's density is that of its first species.
  void species(CellPlume& v, double r, double w1, double w2, double f1, double f2) const {
    const double d1 = w1 == 0 ? 0 : OverR2(v.N * law_.I / law_.q1, r) / w1 * f1;
    const double d2 = (f2 == 0 || law_.q2 == 0 || w2 == 0) ? 0 : OverR2(v.N * law_.I / law_.q2, r) / w2 * f2;
    v.species = true;
    v.density1 = static_cast<float>(d1);
    v.n = d1 + d2;
    // Without a second species the first one's rounding to the stored field
    // is not a density of the second.
    v.density2 = d2 == 0 ? 0.0f : static_cast<float>(v.n - v.density1);
  }

  void singleSpecies(CellPlume& v) const {
    v.species = true;
    v.density1 = static_cast<float>(v.n);
    v.density2 = 0;
  }

  void evaluate(CellPlume& v, double angle, double r) {
    const double code = law_.code;
    if (code == 1) {
      angularLaw(v, angle, r);
    } else if (code == 0 || code == 2 || code == 3) {
      v.N = cosineLaw(angle);
      v.Jr = OverR2(v.N * law_.I, r);
      if (code == 3) {
        // One singly charged species at E0.
        v.n = law_.w0 == 0 ? 0 : OverR2(v.N * law_.I / law_.elemCharge, r) / law_.w0;
        singleSpecies(v);
      } else if (code == 2) {
        v.E = 0;
        if (angle < c()[19]) v.E = c()[20] + Divide(c()[21], std::pow(energyAngle(angle), 2) + c()[22]);
        v.w1 = Velocity(law_.q1, v.E, law_.m);
        species(v, r, v.w1, Velocity(law_.q2, v.E, law_.m), law_.f1, law_.f2);
      } else {
        species(v, r, law_.w1, law_.w2, law_.f1, law_.f2);
      }
    } else if (code == 100) {
      exponentialLaw(v, angle, r);
    } else if (code == 1000) {
      tabulatedLaw(v, angle, r);
    } else if (code <= 3) {
      v.N = cosineLaw(angle);
      v.Jr = OverR2(v.N * law_.I, r);
      unknownModel("faute x14 ");
    } else {
      unknownModel("faute x15 ");
    }
  }

  void angularLaw(CellPlume& v, double angle, double r) {
    double C = 0;
    v.E = 0;
    if (angle < c()[19]) {
      C = c()[16] + Divide(c()[17], std::pow(angle, 2) + c()[18]);
      v.E = c()[20] + Divide(c()[21], std::pow(energyAngle(angle), 2) + c()[22]);
    }
    v.N = Divide(C / 1000 * 10000, law_.I);
    v.Jr = OverR2(C / 1000 * 10000, r);
    const double u = Velocity(law_.elemCharge, v.E, law_.m);
    v.n = OverR2(v.N * law_.I / law_.elemCharge, r) / (u + 1E-05);
    singleSpecies(v);
  }

  void exponentialLaw(CellPlume& v, double angle, double r) {
    const double theta = DegToRad(angle);
    const double thetaE = DegToRad(energyAngle(angle));
    double power = 0;
    if (DefinedPower(theta, c()[16], power)) v.N = c()[12] * std::exp(c()[13] * theta) + c()[14] * power + c()[17];
    v.E = c()[18] * std::exp(-Divide(std::pow(std::sin(thetaE), 2), c()[19])) -
          c()[20] * std::exp(-std::pow(Divide(thetaE, c()[21]), 2)) + c()[22];
    v.Jr = OverR2(v.N * law_.I, r);
    v.w1 = Velocity(law_.q1, v.E, law_.m);
    species(v, r, v.w1, Velocity(law_.q2, v.E, law_.m), law_.f1, law_.f2);
  }

  void tabulatedLaw(CellPlume& v, double angle, double r) {
    const PlumeTables& t = law_.tables;
    v.N = lookUp(t.density, t.n1, angle);
    v.E = lookUp(t.energy, t.n2, energyAngle(angle));
    double f1 = law_.f1, f2 = law_.f2;
    if (t.n3 > 0) {
      const double R = lookUp(t.ratio, t.n3, angle);
      const double a1 = R * std::pow(law_.q1, 1.5);
      f1 = Divide(a1, a1 + (1 - R) * std::pow(law_.q2, 1.5));
      f2 = 1 - f1;
    }
    v.relCurrent = true;
    v.f1 = f1;
    v.Jr = OverR2(v.N * law_.I, r);
    v.w1 = Velocity(law_.q1, v.E, law_.m);
    species(v, r, v.w1, Velocity(law_.q2, v.E, law_.m), f1, f2);
  }

  // A table without rows is reported at its first look-up of the call; later
  // look-ups only log it.
  double lookUp(const VbArray<double, 2>& table, Long n, double x) {
    if (n >= 1 || !emptyTableReported_) {
      if (n < 1) emptyTableReported_ = true;
      return InterpolateTable(port_, table, n, x);
    }
    PetiteErreur(port_, "_Warning Interpolation This should never occur Except big wrong database");
    return 0;
  }

  void unknownModel(const char* fault) {
    if (unknownModelShown_) {
      PetiteErreur(port_, Text("_") + fault);
      return;
    }
    unknownModelShown_ = true;
    port_.messageBox("Model type not existing. If you need a new Model please contact Dravik.", kSupportContactTitle,
                     MsgButtons::OK, MsgIcon::Information);
    PetiteErreur(port_, fault);
  }

  void write(Long p, Long i, Long j, CellPlume& v) {
    auto field = [&](int f) -> float& { return cells_.ref(p, i, j, f); };
    if (v.species) {
      field(cellfield::Density1) = v.density1;
      field(cellfield::Density2) = v.density2;
    }
    if (v.relCurrent) field(cellfield::RelCurrent) = static_cast<float>(v.f1);
    field(cellfield::Density) = static_cast<float>(v.n);
    field(cellfield::NormCurrent) = static_cast<float>(v.N);
    field(cellfield::Current) = static_cast<float>(v.Jr);
    field(cellfield::Energy) = static_cast<float>(v.E);
    // A charged surface slows the ions down by its potential; a surface at
    // exactly 0 V stops them.
    const bool charged = cells_.header(p, headerfield::PotentialSet) == 1;
    const double potential = cells_(p, i, j, cellfield::Potential);
    if (charged) field(cellfield::Energy) = static_cast<float>(GetMax(Variant(v.E - potential), Variant(0.0)).toDouble());
    if (charged && potential == 0) {
      field(cellfield::Energy) = 0;
      v.E = 0;
    }
    field(cellfield::Velocity) = static_cast<float>(v.w1);
    if (charged && v.E != 0) {
      const double ratio = field(cellfield::Energy) / v.E;
      if (ratio >= 0) field(cellfield::Velocity) = static_cast<float>(v.w1 * std::pow(ratio, 0.5));
    }
  }

  UserPort& port_;
  CellTable& cells_;
  const PlumeLaw& law_;
  const PlumeCone& cone_;
  ProcedureHandler& handler_;
  bool unknownModelShown_ = false;
  bool emptyTableReported_ = false;
};

// Reads one entry of the record; a failure is reported and the value stays 0.
template <class Read>
double Entry(Read read, ProcedureHandler& handler) {
  try {
    return read();
  } catch (const VbError& e) {
    handler.report(e);
    return 0;
  }
}

void DeriveSpecies(const ThrusterRecord& td, PlumeLaw& law, double elemCharge, double avogadro,
                   ProcedureHandler& handler) {
  law.elemCharge = elemCharge;
  law.E0 = law.c[11];
  law.I = law.c[10] / 2;
  law.f1 = Entry([&] { return td.share1(); }, handler);
  law.f2 = Entry([&] { return td.share2(); }, handler);
  law.q1 = elemCharge * Entry([&] { return td.charge1(); }, handler);
  law.q2 = elemCharge * Entry([&] { return td.charge2(); }, handler);
  const double molarMass = Entry([&] { return td.molarMass1(); }, handler);
  try {
    law.m = molarMass / 1000 / avogadro;
    law.w0 = Velocity(elemCharge, law.E0, law.m);
    law.w1 = Velocity(law.q1, law.E0, law.m);
    law.w2 = Velocity(law.q2, law.E0, law.m);
  } catch (const VbError& e) {
    handler.report(e);
  }
}
}  // namespace

void aSpaceApplicationThrusterPLUME(UserPort& port, ModelTables& model, const ThrusterSetup& thruster,
                                    const PassScope& scope, PlumeOutputs& out, const PhysicalConstants& physics) {
  ProcedureHandler handler(port, {.subscriptText = "faute x16 ",
                                  .notice = ProcedureHandler::SubscriptNotice::Warning,
                                  .title = "Error fautea_SpaceApplicationThrusterPLUME",
                                  .perCell = true});
  const ThrusterRecord td = thruster.record();
  const Long spectrumStep = scope.spectrumStep();
  PlumeLaw law;
  for (Long k = thrslot::FirstCoefficient; k <= thrslot::LastCoefficient; ++k)
    law.c[static_cast<std::size_t>(k)] = Entry([&] { return td.coefficient(k); }, handler);
  law.code = law.c[thrslot::ModelCode];
  try {
    if (spectrumStep != -1) PlumeSpectrumChecks(port, td, law.code, out.spectrumChecksShown);
    if (law.code == 1000) {
      ReadPlumeTables(port, td, law.tables, out.tableChecksShown);
      if (spectrumStep != -1) out.spectrumAngle = ApplySpectrumWindow(law.tables, spectrumStep);
    }
  } catch (const VbError& e) {
    handler.report(e);
  }
  DeriveSpecies(td, law, physics.elemCharge, physics.avogadro, handler);

  const PlumeCone cone{law.code, law.c[15], law.c[19]};
  out.plumeMaxAngle = cone.maxAngle();

  PlumeCells cells(port, model.cellTable, law, cone, handler);
  const auto plainLoop = [&](const PassScope& s) {
    ForEachCell(s, model.cellTable, handler, [&](Long p, Long i, Long j) { cells.cell(p, i, j); });
  };
  // One thread runs the plain loop, which the parallel one must match.
  if (scope.oneCell() || tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) <= 1) {
    plainLoop(scope);
    return;
  }
  ForEachPrimitive(scope, [&](Long p) {
    if (!cells.cellsInParallel(p)) plainLoop(PassScope::OnlyPrimitive(scope.modelLines(), scope.thrPrim(), p));
  });
}

}  // namespace qel
