#include "engine/effects/heat_flux.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/cells_in_parallel.h"
#include "engine/core/pass_scope.h"
#include "engine/core/plot_kind.h"
#include "engine/core/prim_type.h"
#include "engine/core/procedure_handler.h"
#include "engine/effects/turning_step.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/plume_cone.h"
#include "engine/plume/thruster_plume.h"
#include "numerics/constants.h"
#include "numerics/material_list.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/vector_segments.h"
#include "numerics/vector_variant.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

namespace cf = cellfield;

const double kRootTwo = std::pow(2.0, 0.5);

// The fields the heat flux writes are those of its plots: 22..28, 36..56
// and 64..81.
constexpr int kFirstResult = cf::HeatFlux, kLastResult = cf::MomentAtRefPos + 2;

// The result fields in order, for making their planes at once.
constexpr std::size_t kResultFieldCount = [] {
  std::size_t n = 0;
  for (int f = kFirstResult; f <= kLastResult; ++f) n += plotkind::IsHeatFluxPlot(f) ? 1 : 0;
  return n;
}();
constexpr std::array<int, kResultFieldCount> kResultFields = [] {
  std::array<int, kResultFieldCount> all{};
  std::size_t n = 0;
  for (int f = kFirstResult; f <= kLastResult; ++f)
    if (plotkind::IsHeatFluxPlot(f)) all[n++] = f;
  return all;
}();

void ClearResults(CellTable& t, Long p, Long i, Long j) {
  for (int f = kFirstResult; f <= kLastResult; ++f)
    if (plotkind::IsHeatFluxPlot(f)) t.set(p, i, j, f, 0);
}

// Columns firstX..n.nx of p; each field is a plane of its own, cleared side by side.
void ClearResults(CellTable& t, Long p, const CellCounts& n, Long firstX = 1) {
  tbb::parallel_for(kFirstResult, kLastResult + 1, [&](int f) {
    if (plotkind::IsHeatFluxPlot(f)) t.clearCells(p, firstX, n.nx, 1, n.ny, f);
  });
}

// The cells whose results the pass clears before a call of the heat flux
// computes them. The call may take the clear over: it writes the results of
// every cell it computes anyway, so it writes the zeros of the others in the
// same sweep and the planes are written once instead of twice. Otherwise the
// plain clear runs, at the latest when this goes out of scope.
class ResultsClear {
 public:
  // Raises the subscript error when the cells lie beyond the table.
  ResultsClear(CellTable& t, Long p) : t_(t), p_(p), n_(ReadCellCounts(t, p)) {
    if (n_.nx < 1 || n_.ny < 1) return;
    if (!t.contains(p, n_.nx, n_.ny, kLastResult)) throw SubscriptError();
    pending_ = true;
  }
  ResultsClear(const ResultsClear&) = delete;
  ResultsClear& operator=(const ResultsClear&) = delete;
  ~ResultsClear() {
    try {
      apply();
    } catch (...) {
    }
  }

  // The plain clear, unless done.
  void apply() {
    if (!pending_) return;
    pending_ = false;
    ClearResults(t_, p_, n_);
  }

  // A call that computes columns 1..computedX of nx, ny takes the clear over:
  // the columns beyond are cleared now. False when the counts differ from
  // those read at the clear (the plain clear has then run).
  bool takeOver(Long nx, Long ny, Long computedX) {
    if (!pending_ || nx != n_.nx || ny != n_.ny) {
      apply();
      return false;
    }
    pending_ = false;
    if (computedX < n_.nx) ClearResults(t_, p_, n_, computedX + 1);
    return true;
  }

 private:
  CellTable& t_;
  Long p_;
  CellCounts n_;
  bool pending_ = false;
};

struct Coefficients {
  double sigmaN = 0, sigmaT = 0, alphaE = 0;
  // False for a line whose material the database lacks: its heat flux,
  // forces and moments are not computed.
  bool known = true;
};

// The fields 22..81 of one cell while it is computed, as Singles.
struct CellFields {
  std::array<float, kLastResult - kFirstResult + 1> v{};
  float& operator[](int f) { return v[static_cast<std::size_t>(f - kFirstResult)]; }
  float operator[](int f) const { return v[static_cast<std::size_t>(f - kFirstResult)]; }
  // The old Single plus a Double, stored as a Single.
  void add(int f, double x) { (*this)[f] = static_cast<float>((*this)[f] + x); }
  void add3(int f, const Vec3& x) {
    for (int k = 0; k < 3; ++k) add(f + k, x.v[static_cast<std::size_t>(k)]);
  }
  void set3(int f, const Vec3& x) {
    for (int k = 0; k < 3; ++k) (*this)[f + k] = static_cast<float>(x.v[static_cast<std::size_t>(k)]);
  }
  Vec3 get3(int f) const { return Vec3((*this)[f], (*this)[f + 1], (*this)[f + 2]); }
};

struct Species {
  double charge = 0;
  bool known = false;  // its record entries could be read
};

// What a call derives once from the thruster record, the options and the
// materials.
struct CallData {
  double m = 0;   // ion mass (kg)
  double vw = 0;  // thermal velocity of the wall
  Vec3 posThr;
  Vec3 refPoint;
  std::vector<Species> species;
  std::optional<PlumeCone> cone;
  Coefficients first, second;
  bool twoMaterials = false;
  double type = 0;
  Long nx = 0, ny = 0;
  float nyHeader = 0;
};

// Where the hottest cell's view vectors go.
struct VectorSink {
  VbArray<float, 2>& table;
  Long& rows;
};

// The force of one species under the coefficients (sigmaN, sigmaT).
// rootPiOverS2 is (pi / S2)^0.5.
Vec3 SpeciesForce(double sigmaN, double sigmaT, double theta, double rootPiOverS2, double A, double K,
                  const Vec3& nPrime, const Vec3& tHat) {
  const double c = std::cos(theta * kDegree), s = std::sin(theta * kDegree);
  const double Ct = sigmaT * s * c;
  const double Cn = (2 - sigmaN) * (c * c) + c * rootPiOverS2 * sigmaN / 2;
  const double twoK = 2 * K;
  const double Ft = A * Ct * twoK;
  const double Fn = A * Cn * twoK;
  Vec3 F;
  VecLinCombV(nPrime, Fn, tHat, Ft, F);
  return F;
}

// The cell terms: moments of the worst cases, envelopes and term bounds.
void CellTerms(CellFields& r, const Vec3& c, const Vec3& T) {
  const Vec3 F1 = r.get3(cf::ForceWC1), F2 = r.get3(cf::ForceWC2);
  const Vec3 arm = c - T;
  Vec3 x;
  CrossV(c, F1, x);
  r.set3(cf::MomentWC1, x);
  CrossV(arm, F1, x);
  r.set3(cf::MomentAtRefWC1, x);
  CrossV(c, F2, x);
  r.set3(cf::MomentWC2, x);
  CrossV(arm, F2, x);
  r.set3(cf::MomentAtRefWC2, x);
  const auto envelope = [&](int a, int b, int lo, int hi) {
    for (int k = 0; k < 3; ++k) {
      const float va = r[a + k], vb = r[b + k];
      r[lo + k] = va > vb ? vb : va;
      r[hi + k] = va > vb ? va : vb;
    }
  };
  envelope(cf::ForceWC1, cf::ForceWC2, cf::ForceMin, cf::ForceMax);
  envelope(cf::MomentAtRefWC1, cf::MomentAtRefWC2, cf::MomentAtRefMin, cf::MomentAtRefMax);
  Vec3 P1, N1, P2, N2;
  CrossPlusV(arm, F1, P1);
  CrossMinusV(arm, F1, N1);
  CrossPlusV(arm, F2, P2);
  CrossMinusV(arm, F2, N2);
  for (int k = 1; k <= 3; ++k) {
    double neg = 0, pos = 0;
    const auto bound = [&](double a, double b) {
      const double lo = a < b ? a : b;
      const double hi = a > b ? a : b;
      if (lo < 0) neg = neg + lo;
      if (hi > 0) pos = pos + hi;
    };
    bound(P1(k), P2(k));
    bound(N1(k), N2(k));
    r[cf::MomentAtRefNeg + k - 1] = static_cast<float>(neg);
    r[cf::MomentAtRefPos + k - 1] = static_cast<float>(pos);
  }
}

// One cell: reads its own fields only and returns what it writes, so cells
// may run on any thread. Nothing is written when it is hidden or skipped.
// A run-time error leaves the fields computed before it. With fromCleared the
// cell's results are taken as 0 instead of read: they are being cleared.
bool ComputeCell(const CellTable& t, Long p, Long i, Long j, const CallData& d, const Coefficients& co, CellFields& r,
                 VectorSink* vectors, bool fromCleared = false) {
  if (!(t(p, i, j, cf::Hidden) < 0.25)) return false;
  if (!fromCleared)
    for (int f = kFirstResult; f <= kLastResult; ++f) r[f] = t(p, i, j, f);
  const Vec3 c = t.centre(p, i, j);
  if (d.cone) {
    for (std::size_t s = 0; s < d.species.size(); ++s) {
      if (!d.species[s].known) continue;
      double v = t(p, i, j, cf::Velocity);
      if (d.species[s].charge == 2) v = v * kRootTwo;
      const double n = s == 0 ? t(p, i, j, cf::Density1) : t(p, i, j, cf::Density2);
      const double psi = t(p, i, j, cf::AxisAngle);
      if (!d.cone->contains(psi)) continue;
      const double rho = n * d.m;
      const double K = 0.5 * rho * (v * v);
      const Vec3 dist = c - d.posThr;
      double sigma = 1;
      double theta = t(p, i, j, cf::IncidenceOld);
      if ((primtype::IsTwoSheetFamily(d.type) && t(p, i, j, cf::Incidence) > 90) ||
          (d.type == primtype::kCylinder && theta < 90))
        return false;
      if (theta > 90) {
        theta = 180 - theta;
        sigma = -1;
      }
      const Vec3 nPrime = sigma * t.normal(p, i, j);
      Vec3 X, tPrime, tHat;
      CrossV(dist, nPrime, X);
      CrossV(nPrime, X, tPrime);
      double len = 0;
      Normalise1(tPrime, tHat, len);
      if (vectors != nullptr) {
        AddVectorSegment(vectors->table, vectors->rows, 1, c, dist, Vec3());
        AddVectorSegment(vectors->table, vectors->rows, 0.25 * NormV(dist), c, tHat, Vec3());
      }
      const double S2 = v < d.vw ? 1 : std::pow(v / d.vw, 2);
      const double cosT = std::cos(theta * kDegree);
      const double A = t(p, i, j, cf::Area);
      const double root = std::pow(kPi / S2, 0.5);
      if (co.known) {
        const double f = S2 > 2 ? cosT * co.alphaE * (1 - 2 / S2) : cosT * co.alphaE;
        r.add(cf::HeatFlux, f * v * K);

        const Vec3 F = SpeciesForce(co.sigmaN, co.sigmaT, theta, root, A, K, nPrime, tHat);
        r.add3(cf::Force, F);
        Vec3 M;
        CrossV(c, F, M);
        r.add3(cf::Moment, M);
        CrossV(c - d.refPoint, F, M);
        r.add3(cf::MomentAtRef, M);
      }
      r.add3(cf::ForceWC1, SpeciesForce(1, 0, theta, root, A, K, nPrime, tHat));
      r.add3(cf::ForceWC2, SpeciesForce(0, 2, theta, root, A, K, nPrime, tHat));
    }
  }
  CellTerms(r, c, d.refPoint);
  return true;
}

void WriteCell(CellTable& t, Long p, Long i, Long j, const CellFields& r) {
  for (int f = kFirstResult; f <= kLastResult; ++f)
    if (plotkind::IsHeatFluxPlot(f)) t.set(p, i, j, f, r[f]);
}

const Text kTypeMessage = "Type not identified in Heat Flux";

// The state of one call of the heat flux on a primitive.
class PrimitiveCall {
 public:
  PrimitiveCall(UserPort& port, Long p, HeatFluxModel& run, const HeatFluxOptions& options, HeatFluxTables& out,
                ResultsClear* clear)
      : port_(port),
        p_(p),
        run_(run),
        options_(options),
        out_(out),
        clear_(clear),
        cells_(run.model.cellTable),
        once_(port),
        handler_(port,
                 ProcedureHandler::Options{.subscriptText = "Error fautea_SpaceApplicationEffectHEATFLUXonePrimitive ",
                                           .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                           .title = "Error aSpaceApplicationEffectHEATFLUXonePrimitive",
                                           .perCell = true}) {}

  void run() {
    prepare();
    cellPass();
    if (clear_ != nullptr) clear_->apply();
    cornerMaximum();
  }

 private:

  Coefficients lookUp(const Text& name) {
    Coefficients co;
    int m = -1;
    FindMaterial(port_, run_.materials.matName, static_cast<int>(run_.materials.nMat), name, m);
    const auto& prop = run_.materials.matProp;
    handler_.guard([&] { co.sigmaN = prop(m, 4).toDouble(); });
    handler_.guard([&] { co.sigmaT = prop(m, 5).toDouble(); });
    handler_.guard([&] { co.alphaE = prop(m, 6).toDouble(); });
    return co;
  }

  void prepare() {
    const ThrusterRecord td = run_.thruster.record();
    handler_.guard([&] { d_.m = td.molarMass1() / 1000 / run_.physics.avogadro; });
    const double tw = options_.twall > 1E-30 ? options_.twall : 1E-30;
    d_.vw = std::pow(2 * run_.physics.boltzmann * tw / d_.m, 0.5);
    for (int k = 1; k <= 3; ++k) {
      handler_.guard([&] { d_.posThr(k) = run_.thruster.posThr(k).toDouble(); });
    }
    d_.refPoint = options_.refPoint;
    handler_.guard([&] {
      // A count beyond the record stops at its end (the subscript error).
      const Long n = LoopCount(td.at(thrslot::SpeciesCount));
      for (Long s = 1; s <= n; ++s) {
        Species species;
        try {
          species.charge = td.at(thrslot::Charge(static_cast<int>(s)));
          species.known = true;
        } catch (const VbError& e) {
          handler_.report(e);
          if (IsSubscriptError(e)) break;
        }
        d_.species.push_back(species);
      }
    });
    handler_.guard([&] { d_.cone = PlumeCone::FromRecord(td); });

    Text first, second;
    ParseCellList(Trim(run_.modelTable(p_, run_.model.materialCol)), first, second);
    if (run_.materials.skipsLine(p_)) {
      // The person was told when the materials were read.
      d_.first.known = d_.second.known = false;
    } else {
      d_.first = lookUp(first);
      if (!second.empty()) {
        d_.second = lookUp(second);
        d_.twoMaterials = true;
      }
    }
    d_.type = cells_.header(p_, headerfield::TypeCode);
    d_.nyHeader = cells_.header(p_, headerfield::Ny);
    const CellCounts n = CutToTable(cells_, ReadCellCounts(cells_, p_), handler_);
    d_.nx = n.nx;
    d_.ny = n.ny;
  }

  // False when the type's last columns are not computed from column i on.
  bool columnComputed(Long i) const { return primtype::ColumnComputed(d_.type, d_.nx, i); }

  void typeCheck() {
    if (!primtype::IsUnidentified(d_.type)) return;
    if (!once_.first(kTypeMessage)) return;
    port_.messageBox(kTypeMessage, " Memo Information", MsgButtons::OK, MsgIcon::Information);
    PetiteErreur(port_, kTypeMessage);
  }

  const Coefficients& coefficients(Long j) const {
    if (primtype::IsTwoSheetFamily(d_.type) && d_.twoMaterials)
      return static_cast<double>(j) > static_cast<double>(d_.nyHeader / 2.0f) ? d_.second : d_.first;
    return d_.first;
  }

  // Every cell of the primitive; the cells run in parallel, the errors are
  // reported afterwards in cell order.
  void cellPass() {
    Long lastColumn = 0;
    for (Long i = 1; i <= d_.nx && columnComputed(i); ++i) {
      typeCheck();
      lastColumn = i;
    }
    if (lastColumn == 0 || d_.ny < 1) return;
    const Long ny = d_.ny;
    // The plain loop, the reference, keeps the clear apart.
    bool cleared = false;
    if (clear_ != nullptr) {
      if (options_.plainLoop)
        clear_->apply();
      else
        cleared = clear_->takeOver(d_.nx, ny, lastColumn);
    }
    cells_.makePlanes(p_, lastColumn, ny, kResultFields);
    if (cleared) return columnsTakingTheClear(lastColumn, ny);
    const std::size_t count = static_cast<std::size_t>(lastColumn) * static_cast<std::size_t>(ny);
    CellsReportingInOrder(count, options_.plainLoop, handler_, [&](std::size_t k) {
      const Long i = static_cast<Long>(k / static_cast<std::size_t>(ny)) + 1;
      const Long j = static_cast<Long>(k % static_cast<std::size_t>(ny)) + 1;
      CellFields r;
      bool write = false;
      std::exception_ptr error;
      try {
        write = ComputeCell(cells_, p_, i, j, d_, coefficients(j), r, nullptr);
      } catch (const VbError&) {
        error = std::current_exception();
        write = cells_.contains(p_, i, j, kLastResult);
      }
      if (write) WriteCell(cells_, p_, i, j, r);
      return error;
    });
  }

  // The cell pass that took the clear over, a block of columns per task:
  // each column's results are cleared as runs, then its cells computed from
  // 0 and written. Every cell lies inside the table (the clear checked it)
  // and its planes are made.
  void columnsTakingTheClear(Long lastColumn, Long ny) {
    const auto rows = static_cast<std::size_t>(ny);
    const std::size_t count = static_cast<std::size_t>(lastColumn) * rows;
    passFlux_.resize(count);
    std::vector<std::exception_ptr> errors(count);
    tbb::parallel_for(tbb::blocked_range<Long>(1, lastColumn + 1), [&](const tbb::blocked_range<Long>& columns) {
      // The column's result fields as runs, cleared, then the cells written.
      std::array<float*, kLastResult - kFirstResult + 1> runs{};
      for (Long i = columns.begin(); i != columns.end(); ++i) {
        for (int f = kFirstResult; f <= kLastResult; ++f) {
          if (!plotkind::IsHeatFluxPlot(f)) continue;
          float* run = cells_.columnRef(p_, i, 1, ny, f);
          std::fill_n(run, rows, 0.0f);
          runs[static_cast<std::size_t>(f - kFirstResult)] = run;
        }
        std::size_t k = static_cast<std::size_t>(i - 1) * rows;
        for (Long j = 1; j <= ny; ++j, ++k) {
          CellFields r;
          bool write = false;
          try {
            write = ComputeCell(cells_, p_, i, j, d_, coefficients(j), r, nullptr, true);
          } catch (const VbError&) {
            errors[k] = std::current_exception();
            write = true;
          }
          if (write) {
            for (int f = kFirstResult; f <= kLastResult; ++f)
              if (plotkind::IsHeatFluxPlot(f)) runs[static_cast<std::size_t>(f - kFirstResult)][j - 1] = r[f];
          }
          passFlux_[k] = write ? r[cf::HeatFlux] : 0.0f;
        }
      }
    });
    ReportInOrder(errors, handler_);
  }

  // The one cell (i, j), as the corner passes compute it.
  void oneCellPass(Long i, Long j, bool vectors) {
    if (!columnComputed(i)) return;
    typeCheck();
    handler_.guard([&] {
      CellFields r;
      VectorSink sink{out_.vectorLines, out_.plotVectorsNb};
      bool write = false;
      try {
        write = ComputeCell(cells_, p_, i, j, d_, coefficients(j), r, vectors ? &sink : nullptr);
      } catch (const VbError&) {
        if (cells_.contains(p_, i, j, kLastResult)) WriteCell(cells_, p_, i, j, r);
        throw;
      }
      if (write) WriteCell(cells_, p_, i, j, r);
    });
  }

  // The hottest cell computed again at its four corners and its centre; the
  // largest flux is the primitive's corner maximum.
  void cornerMaximum() {
    double hot = 0;
    Long hotI = 0, hotJ = 0;
    // The first cell in column order holding the largest flux: each column's
    // first largest, then the columns in order.
    const auto column = [&](Long i, double& best, Long& bestJ) {
      bool found = false;
      for (Long j = 1; j <= d_.ny; ++j) {
        const float q = cells_(p_, i, j, cf::HeatFlux);
        if (best < q) {
          best = q;
          bestJ = j;
          found = true;
        }
      }
      return found;
    };
    if (!passFlux_.empty()) {
      // The fluxes the cell pass wrote, in the same column order; the
      // columns it left out hold the clear's 0, which never wins.
      const auto ny = static_cast<std::size_t>(d_.ny);
      for (std::size_t k = 0; k < passFlux_.size(); ++k) {
        if (hot < passFlux_[k]) {
          hot = passFlux_[k];
          hotI = static_cast<Long>(k / ny) + 1;
          hotJ = static_cast<Long>(k % ny) + 1;
        }
      }
    } else if (!options_.plainLoop && d_.nx > 1 && d_.ny >= 1 && cells_.contains(p_, 1, 1, cf::HeatFlux) &&
               cells_.contains(p_, d_.nx, d_.ny, cf::HeatFlux)) {
      std::vector<double> best(static_cast<std::size_t>(d_.nx), 0);
      std::vector<Long> bestJ(static_cast<std::size_t>(d_.nx), 0);
      tbb::parallel_for(Long{1}, d_.nx + 1, [&](Long i) {
        const auto c = static_cast<std::size_t>(i - 1);
        (void)column(i, best[c], bestJ[c]);
      });
      for (Long i = 1; i <= d_.nx; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        if (bestJ[c] != 0 && hot < best[c]) {
          hot = best[c];
          hotI = i;
          hotJ = bestJ[c];
        }
      }
    } else {
      for (Long i = 1; i <= d_.nx; ++i)
        if (column(i, hot, hotJ)) hotI = i;
    }
    if (hotI == 0 || hotJ == 0) {
      out_.primMaxTable(p_, cf::HeatFlowMaxCorner) = 0;
      return;
    }
    const std::array<float, 3> centre = {cells_(p_, hotI, hotJ, cf::CentreX), cells_(p_, hotI, hotJ, cf::CentreY),
                                         cells_(p_, hotI, hotJ, cf::CentreZ)};
    const ThrusterSetup& thruster = run_.thruster;
    const PassScope scope = PassScope::OnlyCell(run_.nModelLines, thruster.thrPrim, p_, hotI, hotJ);
    for (int cornerStep = 0; cornerStep <= 12; cornerStep += 3) {
      for (int k = 0; k < 3; ++k) {
        const float x = cornerStep == 12 ? centre[static_cast<std::size_t>(k)]
                                         : run_.model.cellCorners(p_, hotI, hotJ, cornerStep + 1 + k);
        cells_.set(p_, hotI, hotJ, cf::CentreX + k, x);
      }
      aSpaceApplicationAnglesThrusters(port_, run_.model, thruster, scope, run_.compatRelease);
      PlumeOutputs scratch;
      aSpaceApplicationThrusterPLUME(port_, run_.model, thruster, scope, scratch, run_.physics);
      ClearResults(cells_, p_, hotI, hotJ);
      oneCellPass(hotI, hotJ, cornerStep == 12 && options_.autoRotPrim == 0);
      const float q = cells_(p_, hotI, hotJ, cf::HeatFlux);
      if (hot < q) hot = q;
    }
    out_.primMaxTable(p_, cf::HeatFlowMaxCorner) = hot;
  }

  UserPort& port_;
  Long p_;
  HeatFluxModel& run_;
  const HeatFluxOptions& options_;
  HeatFluxTables& out_;
  ResultsClear* clear_;  // the clear the call may take over, or null
  CellTable& cells_;
  OncePerCall once_;
  ProcedureHandler handler_;
  CallData d_;
  // The flux of each cell as the pass that took the clear over wrote it, in
  // cell order; empty otherwise.
  std::vector<float> passFlux_;
};

// The call on p; clear, when given, is the clear of p's results that the
// pass has just checked.
void HeatFluxOnePrimitive(UserPort& port, Long p, HeatFluxModel& run, const HeatFluxOptions& options,
                          HeatFluxTables& out, ResultsClear* clear) {
  ProcedureHandler handler(
      port, ProcedureHandler::Options{.subscriptText = "Error fautea_SpaceApplicationEffectHEATFLUXonePrimitive ",
                                      .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                      .title = "Error aSpaceApplicationEffectHEATFLUXonePrimitive"});
  try {
    PrimitiveCall(port, p, run, options, out, clear).run();
  } catch (const VbError& e) {
    handler.report(e);
  }
}

}  // namespace

void aSpaceApplicationEffectHEATFLUXonePrimitive(UserPort& port, Long p, HeatFluxModel& run,
                                                 const HeatFluxOptions& options, HeatFluxTables& out) {
  HeatFluxOnePrimitive(port, p, run, options, out, nullptr);
}

namespace {

const Text kRotMessage = "Error Rot% in Heat Flux";
const Text kRotationOptionMessage = "Rotation option not usable in Heat Flux (start, end, step): 0 360 10 used";
const Text kRotResultsMessage = "Rotation step or cell beyond the rotation results table in Heat Flux: not kept";

class HeatFluxPass {
 public:
  HeatFluxPass(HeatFluxModel& run, HeatFluxTurning& turning, const HeatFluxOptions& options, HeatFluxTables& out)
      : port_(turning.env.port),
        run_(run),
        turning_(turning),
        options_(options),
        out_(out),
        rebuildPort_(port_),
        handler_(port_, ProcedureHandler::Options{.subscriptText = "Error fautea_SpaceApplicationEffectHEATFLUX ",
                                                  .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                                  .title = "Error fautea_SpaceApplicationEffectHEATFLUX",
                                                  .perCell = true}) {}

  void run() {
    out_.primMaxTable.redim(Bounds{0, 100}, Bounds{0, cf::Last});
    CellTable& t = run_.model.cellTable;
    const Long thrPrim = run_.thruster.thrPrim;
    ForEachPrimitive(PassScope::AllLines(run_.model.nPrimSurf, thrPrim), [&](Long p) {
      try {
        ResultsClear clear(t, p);
        if (!plotkind::IsHeatFluxRotationPlot(options_.indexPlotShown) || p != turning_.rotation.rotPrimIndex) {
          HeatFluxOnePrimitive(port_, p, run_, options_, out_, &clear);
          clear.apply();
          return;
        }
        clear.apply();
        turn(p);
      } catch (const VbError& e) {
        handler_.report(e);
      }
    });
  }

 private:
  RotationOption rotationOption() {
    if (options_.rotation.valid()) return options_.rotation;
    PetiteErreur(port_, kRotationOptionMessage);
    return RotationOption{};
  }

  void turn(Long p) {
    CellTable& t = run_.model.cellTable;
    const RotationOption option = rotationOption();
    const Long steps = option.stepCount();
    VbArray<float, 2>& sums = out_.autoRotSums;
    if (!sums.dimensioned() || sums.lbound(1) != 0 || sums.ubound(1) < steps || sums.lbound(2) != 0 ||
        sums.ubound(2) < cf::Last)
      sums.redim(Bounds{0, steps}, Bounds{0, cf::Last});
    const double shift = turning_.rotTable(-1, 1).toDouble();
    double a = option.start;
    Long k = 0;
    for (Long step = 1; step <= steps; ++step, a += option.step) {
      k = step;
      sums(k, 0) = static_cast<float>(a);
      ResultsClear clear(t, p);
      checkRotTable(k);
      computeAt(p, shift + a, clear);
      record(p, k);
    }
    sums(0, 0) = static_cast<float>(k);
    ResultsClear clear(t, p);
    computeAt(p, sums(1, 0), clear);
  }

  // The step's angle against the rotation-weight table's.
  void checkRotTable(Long k) {
    const std::optional<double> expected = RotTableAngle(handler_, turning_.rotTable, k);
    if (!expected || SameStepAngle(out_.autoRotSums(k, 0), *expected)) return;
    if (rotMismatchTold_) return;
    rotMismatchTold_ = true;
    port_.messageBox(kRotMessage, Text(), MsgButtons::OK, MsgIcon::Critical);
    PetiteErreur(port_, kRotMessage);
  }

  // The turning primitive rebuilt at angle, then its thruster geometry,
  // plume, shadowing and heat flux; its results cleared (clear) on the way.
  void computeAt(Long p, double angle, ResultsClear& clear) {
    TurningStep step{port_,           rebuildPort_,     turning_.env.state, turning_.geometry, run_.modelTable,
                     run_.model,      run_.nModelLines, turning_.rotation,  run_.thruster,     turning_.plume,
                     turning_.shadow, run_.physics,     run_.compatRelease, options_.notHidden};
    PlaceTurningPrimitive(step, angle);
    HeatFluxOnePrimitive(port_, p, run_, options_, out_, &clear);
    clear.apply();
  }

  // The step's sums, the largest flux, the cell centres and the corner maximum.
  void record(Long p, Long k) {
    const CellTable& t = run_.model.cellTable;
    VbArray<float, 2>& sums = out_.autoRotSums;
    const CellCounts n = ReadCellCounts(t, p);
    StepCellTable<4>& cells = turning_.rotationTables.rotCellResults;
    // Every read and write inside the tables: each field's sum runs on its
    // own, in the plain loop's cell order.
    const bool inside = n.nx >= 1 && n.ny >= 1 && t.contains(p, 1, 1, 1) && t.contains(p, n.nx, n.ny, kLastResult) &&
                        sums.contains(k, kFirstResult) && sums.contains(k, kLastResult);
    const auto field = [&](int f) {
      sums(k, f) = 0;
      if (f >= cf::Column && f <= cf::SolidAngle) return;
      sums(k, f) = StepSum(t, p, n, f);
    };
    const bool sumsInParallel = !options_.plainLoop && inside;
    if (sumsInParallel && cells.contains(k, 1, 1, 1) && cells.contains(k, n.nx, n.ny, 3)) {
      // One parallel region: the fields' sums, and the centres copied a
      // coordinate and a block of columns per task into planes made first.
      for (int c = 1; c <= 3; ++c) cells.makePlane(k, n.nx, n.ny, c);
      constexpr Long kCopyColumns = 8;
      const int fields = kLastResult - kFirstResult + 1;
      const auto blocks = static_cast<int>((n.nx + kCopyColumns - 1) / kCopyColumns);
      tbb::parallel_for(0, fields + 3 * blocks, [&](int task) {
        if (task < fields) return field(kFirstResult + task);
        const int c = (task - fields) % 3 + 1;
        const Long first = static_cast<Long>((task - fields) / 3) * kCopyColumns + 1;
        for (Long i = first; i <= std::min(n.nx, first + kCopyColumns - 1); ++i) {
          // The column copied as a run where the cell table stores it.
          float* to = cells.columnRef(k, i, 1, n.ny, c);
          const float* from = t.columnRun(p, i, 1, n.ny, c);
          for (Long j = 1; j <= n.ny; ++j) to[j - 1] = from ? from[j - 1] : t(p, i, j, c);
        }
      });
    } else {
      if (sumsInParallel) {
        tbb::parallel_for(kFirstResult, kLastResult + 1, field);
      } else {
        for (int f = kFirstResult; f <= kLastResult; ++f) field(f);
      }
      for (Long i = 1; i <= n.nx; ++i)
        for (Long j = 1; j <= n.ny; ++j) {
          if (!cells.contains(k, i, j, 3)) {
            if (!rotResultsTold_) PetiteErreur(port_, kRotResultsMessage);
            rotResultsTold_ = true;
            continue;
          }
          for (int c = 1; c <= 3; ++c) cells.set(k, i, j, c, t(p, i, j, c));
        }
    }
    sums(k, cf::HeatFlowMaxCorner) = static_cast<float>(out_.primMaxTable(p, cf::HeatFlowMaxCorner));
  }

  // Field f of the step record: the largest flux for 22, else the sum over
  // the cells.
  static float StepSum(const CellTable& t, Long p, const CellCounts& n, int f) {
    float sum = 0, largest = 0;
    const auto add = [&](float v) {
      sum = sum + v;
      if (largest < v) largest = v;
    };
    for (Long i = 1; i <= n.nx; ++i) {
      // A column read as a run where it is stored.
      const float* run = t.columnRunInside(p, i, 1, n.ny, f);
      for (Long j = 1; j <= n.ny; ++j) add(run ? run[j - 1] : t(p, i, j, f));
    }
    return f == cf::HeatFlux ? largest : sum;
  }

  UserPort& port_;
  HeatFluxModel& run_;
  HeatFluxTurning& turning_;
  const HeatFluxOptions& options_;
  HeatFluxTables& out_;
  RebuildPort rebuildPort_;
  ProcedureHandler handler_;
  // The pass runs once per run: a rotation option whose steps are not the
  // Rot% table's would repeat these at every step and cell, so they are told
  // the first time only, and their repeats are not logged either.
  bool rotMismatchTold_ = false;
  bool rotResultsTold_ = false;
};

}  // namespace

void aSpaceApplicationEffectHEATFLUX(HeatFluxModel& run, HeatFluxTurning& turning, const HeatFluxOptions& options,
                                     HeatFluxTables& out) {
  HeatFluxPass(run, turning, options, out).run();
}

}  // namespace qel
