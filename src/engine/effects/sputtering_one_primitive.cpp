#include "engine/effects/sputtering_one_primitive.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/pass_scope.h"
#include "engine/core/plot_kind.h"
#include "engine/core/prim_type.h"
#include "engine/core/procedure_handler.h"
#include "engine/database/sputter_yield.h"
#include "engine/plume/plume_cone.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

namespace cf = cellfield;

const Text kTypeMessage = "Type not identified in Sputtering";

struct Species {
  double share = 0;    // of the ion current
  double charge = 0;   // charge number Z
  bool known = false;  // its record entries could be read
};

// What a call derives once from the thruster record, the options and the
// primitive's header.
struct CallData {
  std::vector<Species> species;
  int gases = 2;      // yield rows the species need
  double nRatio = 0;  // pairs of the charge-ratio table; > 0: the shares come from field 61
  std::optional<PlumeCone> cone;
  double type = 0;
  Long nx = 0, ny = 0;
  float nyHeader = 0;
  int target = cf::Sputtering;  // where the erosion rate goes
  bool split = false;           // two materials, the second on rows beyond Ny/2
};

// The fields one cell writes, as Singles.
struct CellValues {
  float target = 0, used = 0, yield = 0, beta = 0;
};

// What a cell met that the call logs once: species of charge number 0 (bit
// k - 1), a material of density 0.
struct CellFlags {
  std::uint32_t zeroCharge = 0;
  bool zeroDensity = false;
  void merge(const CellFlags& o) {
    zeroCharge |= o.zeroCharge;
    zeroDensity = zeroDensity || o.zeroDensity;
  }
};

bool TablesInCells(const SputterMaterial& m) {
  try {
    return m.rowCount(1).toDouble() == -1;
  } catch (const VbError&) {
    return true;  // let the plain loop meet the error where it comes
  }
}

// One cell: reads its own fields only and computes what it writes into v, so
// cells may run on any thread. A run-time error leaves in v what was computed
// before it.
void ComputeCell(const CellTable& t, Long p, Long i, Long j, const CallData& d, const SputterMaterial& material,
                 const SputterPrimitive& prim, const SputterCellOptions& o, const PhysicalConstants& physics,
                 YieldContext& context, CellValues& v, CellFlags& flags) {
  v.target = t(p, i, j, d.target);
  v.used = t(p, i, j, cf::IncidenceUsed);
  v.yield = 0;
  v.beta = 0;
  if (t(p, i, j, cf::Hidden) >= 0.25f) return;
  double theta = t(p, i, j, cf::Incidence);
  if (v.used == 0) v.used = 1;
  if (o.recto == 0) {
    if (p != prim.rotPrimIndex && theta > 90) {
      theta = 180 - theta;
      v.used = static_cast<float>(theta);
    }
  } else if (o.recto == 1) {
    v.used = static_cast<float>(theta);
  } else if (o.recto == 2) {
    theta = 180 - theta;
    v.used = static_cast<float>(theta);
  }
  if (!d.cone || !d.cone->contains(t(p, i, j, cf::AxisAngle))) return;

  VbArray<Variant, 2> atEnergy(Bounds{1, 2}, Bounds{1, 8});
  for (std::size_t s = 0; s < d.species.size(); ++s) {
    const Species& sp = d.species[s];
    const int k = static_cast<int>(s) + 1;
    if (!sp.known) continue;
    if (sp.share == 0 && d.nRatio <= 0) continue;
    if (sp.charge == 0) {
      flags.zeroCharge |= 1u << (s & 31u);
      continue;
    }
    const double E = sp.charge * t(p, i, j, cf::Energy);
    SputtYieldVsEnergy(context, E, material.rowCount, material.table, atEnergy, d.gases);
    if (theta > 90) continue;
    const double Y = SputtYield_at_ion(context, theta, k, atEnergy, o.formulationF);
    double share = sp.share;
    if (d.nRatio > 0) {
      const double ratio = t(p, i, j, cf::RelCurrent);
      share = k == 1 ? ratio : 1 - ratio;
    }
    const double beta = share * atEnergy(k, 4).toDouble();
    const double J = t(p, i, j, cf::Current);
    const double flux = std::cos(theta * kDegree) * share * Y * J / (sp.charge * physics.elemCharge);
    if (material.density == 0) {
      flags.zeroDensity = true;
    } else {
      const double w = (material.molarMass / 1000) * flux / physics.avogadro;
      const double r = w / material.density;
      v.target = static_cast<float>(v.target + r);
    }
    v.yield = static_cast<float>(v.yield + Y);
    v.beta = static_cast<float>(v.beta + beta);
  }
}

void WriteCell(CellTable& t, Long p, Long i, Long j, int target, const CellValues& v) {
  t.set(p, i, j, target, v.target);
  t.set(p, i, j, cf::IncidenceUsed, v.used);
  t.set(p, i, j, cf::SputYield, v.yield);
  t.set(p, i, j, cf::BetaEmission, v.beta);
}

// The state of one call on a primitive.
class PrimitiveCall {
 public:
  PrimitiveCall(SputterPassContext& pass, CellTable& cells, const ThrusterRecord& td, const SputterPrimitive& prim,
                const SputterCellOptions& options, const PhysicalConstants& physics)
      : pass_(pass),
        port_(pass.env.port),
        cells_(cells),
        td_(td),
        prim_(prim),
        options_(options),
        physics_(physics),
        once_(port_),
        handler_(port_, ProcedureHandler::Options{
                            .subscriptText = "Error fautea_SpaceApplicationEffectSPUTTERINGonePrimitive ",
                            .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                            .title = "Error fautea_SpaceApplicationEffectSPUTTERINGonePrimitive",
                            .perCell = true}) {}

  void run() {
    try {
      prepare();
      cellPass();
    } catch (const VbError& e) {
      handler_.report(e);
    }
    logOnce();
  }

 private:

  void prepare() {
    handler_.guard([&] {
      // A count beyond the record stops at its end (the subscript error).
      const Long n = LoopCount(td_.at(thrslot::SpeciesCount));
      for (Long s = 1; s <= n; ++s) {
        Species species;
        const int k = static_cast<int>(s);
        try {
          species.share = td_.at(thrslot::Share(k));
          species.charge = td_.at(thrslot::Charge(k));
          species.known = true;
        } catch (const VbError& e) {
          handler_.report(e);
          if (IsSubscriptError(e)) break;
        }
        d_.species.push_back(species);
      }
    });
    d_.gases = d_.species.size() < 2 ? 1 : 2;
    handler_.guard([&] { d_.nRatio = std::floor((td_.tableEnd(3) - td_.tableEnd(2)) / 2); });
    handler_.guard([&] { d_.cone = PlumeCone::FromRecord(td_); });
    if (options_.cleaningPass) d_.target = plotkind::CleaningPlot(static_cast<int>(prim_.modelMatNumber));
    d_.type = cells_.header(prim_.p, headerfield::TypeCode);
    d_.nyHeader = cells_.header(prim_.p, headerfield::Ny);
    d_.split = primtype::IsTwoSheetFamily(d_.type) && !options_.cleaningPass && prim_.second.molarMass != 0;
    const CellCounts n = CutToTable(cells_, ReadCellCounts(cells_, prim_.p), handler_);
    d_.nx = n.nx;
    d_.ny = n.ny;
    // A cleaning field beyond the table fails on the first cell.
    if (!cells_.contains(prim_.p, 0, 0, d_.target)) throw SubscriptError();
  }

  // False when the type's last columns are not computed from column i on.
  bool columnComputed(Long i) const { return primtype::ColumnComputed(d_.type, d_.nx, i); }

  void typeCheck() {
    if (!primtype::IsUnidentified(d_.type)) return;
    if (!once_.first(kTypeMessage)) return;
    port_.messageBox(kTypeMessage, " Memo Information", MsgButtons::OK, MsgIcon::Information);
  }

  const SputterMaterial& material(Long j) const {
    if (d_.split && static_cast<double>(j) > static_cast<double>(d_.nyHeader / 2.0f)) return prim_.second;
    return prim_.first;
  }

  // Cell k of the column-major order (j the inner loop), written into the
  // table; the error it raised, if any.
  std::exception_ptr cell(std::size_t k, YieldContext& context, CellFlags& flags) {
    const std::size_t ny = static_cast<std::size_t>(d_.ny);
    const Long i = static_cast<Long>(k / ny) + 1;
    const Long j = static_cast<Long>(k % ny) + 1;
    CellValues v;
    std::exception_ptr error;
    try {
      ComputeCell(cells_, prim_.p, i, j, d_, material(j), prim_, options_, physics_, context, v, flags);
    } catch (const VbError&) {
      error = std::current_exception();
    }
    if (cells_.contains(prim_.p, i, j, d_.target)) WriteCell(cells_, prim_.p, i, j, d_.target, v);
    return error;
  }

  void report(const std::exception_ptr& e) {
    if (!e) return;
    try {
      std::rethrow_exception(e);
    } catch (const VbError& err) {
      handler_.report(err);
    }
  }

  // Every cell within the type's columns. In parallel each cell keeps its
  // messages and error; they are shown afterwards in cell order, as the
  // plain loop shows them.
  void cellPass() {
    Long lastColumn = 0;
    for (Long i = 1; i <= d_.nx && columnComputed(i); ++i) {
      typeCheck();
      lastColumn = i;
    }
    if (lastColumn == 0 || d_.ny < 1) return;
    cells_.makePlanes(prim_.p, lastColumn, d_.ny, {d_.target, cf::IncidenceUsed, cf::SputYield, cf::BetaEmission});
    const std::size_t count = static_cast<std::size_t>(lastColumn) * static_cast<std::size_t>(d_.ny);
    YieldPort live(pass_.env, pass_.database, &pass_.oncePerPass);
    const bool plain = options_.plainLoop || TablesInCells(prim_.first) || (d_.split && TablesInCells(prim_.second));
    if (plain) {
      for (std::size_t k = 0; k < count; ++k) report(cell(k, live, flags_));
      return;
    }
    struct Outcome {
      YieldNoticeRecord notices;
      CellFlags flags;
      std::exception_ptr error;
    };
    std::vector<Outcome> outcomes(count);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&](const tbb::blocked_range<std::size_t>& range) {
      for (std::size_t k = range.begin(); k != range.end(); ++k) {
        Outcome& o = outcomes[k];
        o.error = cell(k, o.notices, o.flags);
      }
    });
    for (const Outcome& o : outcomes) {
      o.notices.replay(live);
      report(o.error);
      flags_.merge(o.flags);
    }
  }

  // The zero charges and densities met, once per call in the log.
  void logOnce() {
    for (std::size_t s = 0; s < 32; ++s)
      if (flags_.zeroCharge & (1u << s))
        PetiteErreur(port_, "_Charge number 0 of ion species " + std::to_string(s + 1) +
                                " in Sputtering: the species adds nothing on primitive " + std::to_string(prim_.p));
    if (flags_.zeroDensity)
      PetiteErreur(port_,
                   "_Density 0 of the material in Sputtering: no erosion rate on primitive " + std::to_string(prim_.p));
  }

  SputterPassContext& pass_;
  UserPort& port_;
  CellTable& cells_;
  const ThrusterRecord& td_;
  const SputterPrimitive& prim_;
  const SputterCellOptions& options_;
  const PhysicalConstants& physics_;
  OncePerCall once_;
  ProcedureHandler handler_;
  CallData d_;
  CellFlags flags_;
};

}  // namespace

void a_SpaceApplicationEffectSPUTTERINGonePrimitive(SputterPassContext& pass, CellTable& cells,
                                                    const ThrusterRecord& td, const SputterPrimitive& prim,
                                                    const SputterCellOptions& options,
                                                    const PhysicalConstants& physics) {
  PrimitiveCall(pass, cells, td, prim, options, physics).run();
}

}  // namespace qel
