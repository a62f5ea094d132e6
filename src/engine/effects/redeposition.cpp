#include "engine/effects/redeposition.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/prim_type.h"
#include "engine/effects/redeposition_pairs.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/material_list.h"
#include "numerics/power_run.h"
#include "numerics/vb_error.h"
#include "numerics/vector_variant.h"

namespace qel {

namespace {

namespace cf = cellfield;

// ---- The material step --------------------------------------------------

// A yield row count as the loops take it: -1 (tables-in-cell) is one row.
double RowsCounted(const Variant& rows) {
  const double n = rows.toDouble();
  return n == -1 ? 1 : n;
}

// The rows of gas g a materials table with columns up to lastColumn holds.
Long RowsHeld(Long lastColumn, int g) { return std::max<Long>(0, (lastColumn - 8 - 40 * (g - 1)) / 5); }

class MaterialReader {
 public:
  MaterialReader(ProcedureHandler& handler, const MaterialTables& materials)
      : handler_(handler), prop_(materials.matProp) {}

  Variant prop(int row, int column) {
    Variant v;
    handler_.guard([&] { v = prop_(row, column); });
    return v;
  }
  double number(int row, int column) {
    double v = 0;
    handler_.guard([&] { v = prop_(row, column).toDouble(); });
    return v;
  }
  // The yield rows of both gases of the material in row, counted as the
  // loops count them; rows beyond the table's columns are cut, once reported.
  void counts(const VbArray<Variant, 1>& yieldRows, std::array<Long, 2>& n) {
    for (int g = 1; g <= 2; ++g) {
      Long rows = 0;
      handler_.guard([&] { rows = LoopCount(RowsCounted(yieldRows(g))); });
      const Long held = RowsHeld(prop_.ubound(2), g);
      if (rows > held) {
        rows = held;
        handler_.report(SubscriptError());
      }
      n[static_cast<std::size_t>(g - 1)] = rows;
    }
  }
  void fill(int row, const std::array<Long, 2>& n, VbArray<Variant, 3>& table) {
    for (int g = 1; g <= 2; ++g)
      for (Long r = 1; r <= n[static_cast<std::size_t>(g - 1)]; ++r)
        for (int c = 1; c <= 5; ++c) table(g, r, c) = prop(row, static_cast<int>(8 + c + 5 * (r - 1) + 40 * (g - 1)));
  }

 private:
  ProcedureHandler& handler_;
  const VbArray<Variant, 2>& prop_;
};

Long TableRows(const std::array<Long, 2>& a, const std::array<Long, 2>& b) {
  return std::max({a[0], a[1], b[0], b[1]});
}

}  // namespace

void MaterialStep(UserPort& port, ProcedureHandler& handler, const MaterialTables& materials, const Text& matText,
                  MaterialData& data) {
  Text first, second;
  ParseCellList(matText, first, second);
  data.matText = first;
  data.matText2 = second;
  MaterialReader read(handler, materials);
  const int nMat = static_cast<int>(materials.nMat);

  data.matIndex1 = -1;
  FindMaterial(port, materials.matName, nMat, first, data.matIndex1);
  const int m1 = data.matIndex1;
  std::array<Long, 2> rows1{0, 0}, rows2{0, 0};
  // Material m's density, molar mass and yield-table row counts (nothing
  // read for a material not found).
  const auto readMaterial = [&](int m, double& density, double& molarMass, VbArray<Variant, 1>& yieldRows,
                                std::array<Long, 2>& rows) {
    yieldRows = VbArray<Variant, 1>(Bounds{1, 2});
    if (m < 1) return;
    density = read.number(m, 2);
    molarMass = read.number(m, 3);
    yieldRows(1) = read.prop(m, 8);
    yieldRows(2) = read.prop(m, 48);
    read.counts(yieldRows, rows);
  };
  data.matDensityUsed = data.molarMassUsed = 0;
  readMaterial(m1, data.matDensityUsed, data.molarMassUsed, data.yieldRows1, rows1);
  data.matDensity1 = data.matDensityUsed;
  data.molarMass1 = data.molarMassUsed;

  data.matIndex2 = -1;
  data.matDensity2 = data.molarMass2 = 0;
  if (!second.empty()) {
    FindMaterial(port, materials.matName, nMat, second, data.matIndex2);
    readMaterial(data.matIndex2, data.matDensity2, data.molarMass2, data.yieldRows2, rows2);
  }
  // Both tables hold the larger row count of either material, so that the
  // sputtering reads either through the same bounds.
  const Long r = TableRows(rows1, rows2);
  data.yieldTable1 = VbArray<Variant, 3>(Bounds{1, 2}, Bounds{0, r}, Bounds{1, 5});
  data.yieldTable2 = VbArray<Variant, 3>(Bounds{1, 2}, Bounds{0, r}, Bounds{1, 5});
  if (data.matIndex2 >= 1) read.fill(data.matIndex2, rows2, data.yieldTable2);
  if (m1 >= 1) read.fill(m1, rows1, data.yieldTable1);
}

// ---- Received materials -------------------------------------------------

Long ReceivedMaterials::count(Long p) const {
  if (p < 0 || p > redep::kPrims) return 0;
  return static_cast<Long>(names_[static_cast<std::size_t>(p)].size());
}

const Text& ReceivedMaterials::name(Long p, Long n) const {
  if (n < 1 || n > count(p)) throw SubscriptError();
  return names_[static_cast<std::size_t>(p)][static_cast<std::size_t>(n - 1)];
}

bool ReceivedMaterials::contains(Long p, const Text& name) const {
  if (p < 0 || p > redep::kPrims) return false;
  const auto& list = names_[static_cast<std::size_t>(p)];
  return std::find(list.begin(), list.end(), name) != list.end();
}

void ReceivedMaterials::add(Long p, const Text& name) {
  if (p < 0 || p > redep::kPrims) throw SubscriptError();
  if (contains(p, name)) return;
  auto& list = names_[static_cast<std::size_t>(p)];
  if (static_cast<Long>(list.size()) >= redep::kLastSlot) throw SubscriptError();
  list.push_back(name);
}

void ReceivedMaterials::clear(Long p) {
  if (p < 0 || p > redep::kPrims) throw SubscriptError();
  names_[static_cast<std::size_t>(p)].clear();
}

// ---- The redeposition from one primitive -------------------------------

namespace {

const Text kImRedep1Message = "Problem in ImRedep1  see tavrin";
const Text kImRedep2Message = "Problem in ImRedep2  see tavrin";
const Text kNotConvexMessage = "The rotating primitive is not convexe: Case not processed, see tavrin";

// How an emitting cell's law raises its cosine to the power beta: exactly
// where beta is 0, 1, 2 or 1/2, elsewhere by PowerOne, which the runs of the
// parallel loop take in vectors (PowerRun) with the same bits.
enum class PowerOf : std::uint8_t { Zero, One, Two, Half, Any };

PowerOf PowerKind(double beta) {
  if (beta == 0) return PowerOf::Zero;
  if (beta == 1) return PowerOf::One;
  if (beta == 2) return PowerOf::Two;
  if (beta == 0.5) return PowerOf::Half;
  return PowerOf::Any;
}

// One emitting cell with everything its pairs need.
struct Emitter {
  Vec3 centre, normal;
  double beta = 0;
  double norm = 0;       // (beta + 1) / (2 pi)
  double atoms = 0;      // atoms emitted per second
  double omega = 0;      // atomic volume (m3)
  double atomsNorm = 0;  // atoms * norm, the first product of every pair's rate
  PowerOf power = PowerOf::Any;
  int slot = 0;  // index into the call's slots
};

// cosE to the emitter's power beta (cosE > 0).
inline double Power(const Emitter& e, double c) {
  switch (e.power) {
    case PowerOf::Zero:
      return 1;
    case PowerOf::One:
      return c;
    case PowerOf::Two:
      return c * c;
    case PowerOf::Half:
      return std::sqrt(c);
    case PowerOf::Any:
      break;
  }
  return PowerOne(c, e.beta);
}

// The angle of a cosine below 90 degrees, by the arc cosine in degrees. A
// cosine of 0 or below gives 90 or more, one of 1E-6 or more an angle below
// 90 - 5E-5 whatever the rounding: the quick form computes the angle only
// between them, with the same answer.
template <bool kQuick>
bool BelowRightAngle(double c) {
  if constexpr (kQuick) {
    if (c <= 0) return false;
    if (c >= 1e-6) return true;
    return ArcCos(c) / kDegree < 90;
  } else {
    return ArcCos(Variant(c)).toDouble() / kDegree < 90;
  }
}

// Whether the emitting cell reaches a receiving cell at distance r with the
// cosines p: false when the receiver is not in front of the emitter, does
// not face it, or sits at its centre.
template <bool kQuick>
inline bool Reaches(const redep::PairCosines& p) {
  if (p.r == 0) return false;
  if (!BelowRightAngle<kQuick>(p.cosE)) return false;
  return BelowRightAngle<kQuick>(p.cosR);
}

// The plain loop's pair: the emitting cell's rate at the receiving cell
// (rr, nr), times weight, added into live and field through the same
// arithmetic as the runs of the parallel loop; false where it does not reach.
inline bool AddPairRate(const Emitter& e, const Vec3& rr, const Vec3& nr, double weight, float& live, float& field) {
  const redep::CellRun one{&rr.v[0], &rr.v[1], &rr.v[2], &nr.v[0], &nr.v[1], &nr.v[2]};
  redep::PairCosines p;
  redep::PairGeometryRun(e.centre, e.normal, one, 1, &p.r, &p.cosE, &p.cosR);
  if (!Reaches<false>(p)) return false;
  const double power = Power(e, p.cosE);
  const double reach = 1;
  std::uint8_t touched = 0;
  redep::AddRates({&reach, &power, &p.cosR, &p.r, e.atomsNorm, e.omega, weight, &live, &field, &touched, nullptr}, 1);
  return true;
}

// The receiving cells of one primitive at one position, with their box and,
// when every cell has the same normal, that normal: what decides that an
// emitting cell cannot reach any of them.
struct Place {
  // Structure of arrays: a pair loop runs down each coordinate.
  std::vector<double> x, y, z, nx, ny, nz;
  Vec3 lo, hi;
  bool sameNormal = false;

  std::size_t size() const { return x.size(); }
  void resize(std::size_t n) {
    for (std::vector<double>* a : {&x, &y, &z, &nx, &ny, &nz}) a->resize(n);
  }
  void set(std::size_t c, const Vec3& centre, const Vec3& normal) {
    x[c] = centre.v[0];
    y[c] = centre.v[1];
    z[c] = centre.v[2];
    nx[c] = normal.v[0];
    ny[c] = normal.v[1];
    nz[c] = normal.v[2];
  }
  Vec3 centre(std::size_t c) const { return {x[c], y[c], z[c]}; }
  Vec3 normal(std::size_t c) const { return {nx[c], ny[c], nz[c]}; }
  // The cells from c0 on.
  redep::CellRun run(std::size_t c0) const {
    return {x.data() + c0, y.data() + c0, z.data() + c0, nx.data() + c0, ny.data() + c0, nz.data() + c0};
  }

  void bound() {
    if (size() == 0) return;
    lo = hi = centre(0);
    for (std::size_t c = 0; c < size(); ++c) {
      const Vec3 p = centre(c);
      for (std::size_t a = 0; a < 3; ++a) {
        lo.v[a] = std::min(lo.v[a], p.v[a]);
        hi.v[a] = std::max(hi.v[a], p.v[a]);
      }
    }
    const Vec3 first = normal(0);
    sameNormal = true;
    for (std::size_t c = 1; c < size() && sameNormal; ++c) sameNormal = normal(c) == first;
  }

  // True only where the cells' own angle tests give nothing for every cell:
  // the box lies behind the emitter's plane, or the emitter lies behind the
  // plane of a flat receiver, both beyond any rounding of the cell tests.
  bool outOfReach(const Emitter& e) const {
    if (size() == 0) return true;
    double scale = 0;
    for (std::size_t a = 0; a < 3; ++a)
      scale = std::max({scale, std::fabs(e.centre.v[a]), std::fabs(lo.v[a]), std::fabs(hi.v[a])});
    const auto extreme = [&](const Vec3& n, bool largest) {
      double sum = 0, weight = 0;
      for (std::size_t a = 0; a < 3; ++a) {
        const double x = (lo.v[a] - e.centre.v[a]) * n.v[a], y = (hi.v[a] - e.centre.v[a]) * n.v[a];
        sum += largest ? std::max(x, y) : std::min(x, y);
        weight += std::fabs(n.v[a]);
      }
      return std::array<double, 2>{sum, 1e-9 * scale * weight};
    };
    const auto [front, marginE] = extreme(e.normal, true);
    if (front < -marginE) return true;
    if (sameNormal) {
      const auto [behind, marginR] = extreme(normal(0), false);
      if (behind > marginR) return true;
    }
    return false;
  }
};

// The sums of the receiving cells of one primitive while the emitters are
// added: per slot of the call, the field and the live memory.
struct Sums {
  std::array<std::vector<float>, 2> field, live;
  std::array<std::vector<std::uint8_t>, 2> touched;
};

// Cells per piece of work. Each emitter's pairs with a piece are one run of
// the vector kernels, whose set-up costs as much as some tens of pairs: a
// turning receiver's piece is taken at every step, so it is kept as long as
// a fixed one's would be if it were not for the pieces it must leave for the
// other threads.
constexpr std::size_t kFixedChunk = 128;
constexpr std::size_t kTurningChunk = 64;
static_assert(kTurningChunk <= kFixedChunk);

// The geometry of one emitter's pairs with the cells of a piece of work.
struct ChunkPairs {
  std::array<double, kFixedChunk> r, cosE, cosR;
  std::array<double, kFixedChunk> reach, power;  // reach 1 or 0; the cosine's power where it reaches
  std::array<double, kFixedChunk> base;          // the cosine where it reaches, else 1
  std::size_t len = 0;

  // The geometry and the reach of the pairs of e with cells c0.. of place.
  void take(const Emitter& e, const Place& place, std::size_t c0, std::size_t n) {
    len = n;
    redep::PairGeometryRun(e.centre, e.normal, place.run(c0), len, r.data(), cosE.data(), cosR.data());
    const redep::PlainReach plain =
        redep::PlainReachRun(r.data(), cosE.data(), cosR.data(), len, reach.data(), base.data());
    std::size_t reached = plain.reached;
    if (plain.unsure)
      for (std::size_t c = 0; c < len; ++c) {
        if (reach[c] != 0 || r[c] == 0 || cosE[c] <= 0 || cosR[c] <= 0) continue;
        if (!Reaches<true>({r[c], cosE[c], cosR[c]})) continue;
        reach[c] = 1;
        base[c] = cosE[c];
        ++reached;
      }
    if (reached == 0) return;
    // The cells not reached take 1 to the power: their rates are not added.
    if (e.power == PowerOf::Any) {
      PowerRun(base.data(), e.beta, power.data(), len);
    } else {
      for (std::size_t c = 0; c < len; ++c) power[c] = reach[c] != 0 ? Power(e, cosE[c]) : 0;
    }
  }
  // Their rates, times weight, added into the sums.
  void add(const Emitter& e, double weight, float* live, float* field, std::uint8_t* touched,
           std::uint8_t* liveTouched) const {
    redep::AddRates({reach.data(), power.data(), cosR.data(), r.data(), e.atomsNorm, e.omega, weight, live, field,
                     touched, liveTouched},
                    len);
  }
};

// A receiving primitive of the call with its places and its sums.
struct Receiver {
  Long q = 0;
  bool turning = false;
  Long nx = 0, ny = 0;
  // Fixed: one place; turning: one per step 1..steps (index k - 1).
  std::vector<Place> places;
  std::vector<double> weight;  // per step; NaN for a step whose weight could not be read
  bool liveKept = false;       // the primitive has live memory at the step(s)
  // Each emitter's reach: fixed, the emitters that may reach the place;
  // turning, per step and emitter whether it may.
  std::vector<int> reaching;
  std::vector<std::uint8_t> reaches;
  Sums sums;
  std::vector<float> turningLive[2];  // per step and cell
  std::vector<std::uint8_t> turningTouched[2];

  std::size_t cellCount() const { return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny); }
  Long i(std::size_t c) const { return static_cast<Long>(c / static_cast<std::size_t>(ny)) + 1; }
  Long j(std::size_t c) const { return static_cast<Long>(c % static_cast<std::size_t>(ny)) + 1; }
  bool inMemory(std::size_t c) const { return liveKept && i(c) <= redep::kCells && j(c) <= redep::kCells; }

  // Made anew for primitive q of this call; the buffers keep their memory.
  void reset(Long primitive, bool isTurning) {
    q = primitive;
    turning = isTurning;
    nx = ny = 0;
    liveKept = false;
    weight.clear();
    reaching.clear();
    reaches.clear();
    for (std::size_t s = 0; s < 2; ++s) {
      sums.field[s].clear();
      sums.live[s].clear();
      sums.touched[s].clear();
      turningLive[s].clear();
      turningTouched[s].clear();
    }
  }
};

}  // namespace

struct redep::Workspace {
  std::vector<Emitter> emitters;
  // Receivers made by earlier calls: a call takes them from the front, in
  // its receivers' order, and leaves the rest for the next one.
  std::vector<Receiver> receivers;
};

RedepositionState::RedepositionState(UserPort& port) : once(port), workspace(std::make_unique<redep::Workspace>()) {}
RedepositionState::~RedepositionState() = default;

namespace {

class Redeposition {
 public:
  Redeposition(UserPort& port, ProcedureHandler& handler, RedepositionModel& model, const RedepositionEmitter& emitter,
               MaterialData& material, RedepositionState& state, const RedepositionOptions& options)
      : port_(port),
        handler_(handler),
        model_(model),
        emitter_(emitter),
        material_(material),
        state_(state),
        options_(options),
        cells_(model.cells),
        memory_(model.rotation),
        emitters_(state.workspace->emitters),
        pool_(state.workspace->receivers) {
    emitters_.clear();
  }

  void run() {
    findSlots();
    collectEmitters();
    collectReceivers();
    if (!emitters_.empty()) {
      if (options_.plainLoop)
        plainLoop();
      else
        inParallel();
    }
    refresh();
  }

 private:
  // ---- Slots of the emitter's materials

  Long slotOf(const Text& name) {
    Long found = 0;
    handler_.guard([&] {
      const Long n = LoopCount(Variant(model_.modelMatList(0)).toDouble());
      for (Long k = 1; k <= n && found == 0; ++k)
        if (model_.modelMatList(k) == name) found = k;
    });
    return found;
  }

  void findSlots() {
    const Long p = emitter_.p;
    type_ = cells_.header(p, headerfield::TypeCode);
    twoSided_ = primtype::IsTwoSheetFamily(type_) && !material_.matText2.empty();
    // One prompt for both names; each box once per pass call.
    bool shown = false;
    const auto box = [&](const Text& text) {
      if (!state_.once.first(text)) return;
      port_.messageBox(text, "Error", MsgButtons::OK, MsgIcon::Critical);
      shown = true;
    };
    state_.imRedep1 = slotOf(material_.matText);
    if (state_.imRedep1 == 0) box(kImRedep1Message);
    state_.imRedep2 = 0;
    if (twoSided_) {
      state_.imRedep2 = slotOf(material_.matText2);
      if (state_.imRedep2 == 0) box(kImRedep2Message);
    }
    if (shown) ShowAbortPrompt(port_);
    state_.redepSlot = state_.imRedep1;
    slots_[0] = state_.imRedep1;
    slots_[1] = twoSided_ ? state_.imRedep2 : 0;
  }

  // A slot with redeposition fields and memory.
  static bool Kept(Long slot) { return slot >= 1 && slot <= redep::kMaterials; }

  // ---- Emitting cells, in their order (i outer)

  // Cell counts of a primitive, cut to what the tables hold (once reported).
  Long count(Long p, int field, Long bound) {
    bool cut = false;
    const Long n = CountWithinBound(cells_.header(p, field), bound, cut);
    if (cut) handler_.report(SubscriptError());
    return n;
  }

  void collectEmitters() {
    const Long p = emitter_.p;
    const VbArray<double, 2>& rate = emitter_.emitRate;
    const Long nx = count(p, headerfield::Nx, std::min<Long>(cells_.ubound(2), rate.ubound(1)));
    const Long ny = count(p, headerfield::Ny, std::min<Long>(cells_.ubound(3), rate.ubound(2)));
    const float halfNy = cells_.header(p, headerfield::Ny) / 2.0f;
    selfReceives_ = type_ == primtype::kCone || type_ == primtype::kCap;
    const bool notConvex = p == model_.rotPrimIndex && selfReceives_ && p != model_.thrPrim && visits(p);
    bool notConvexMet = false;
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        if (!(rate(i, j) > 0)) continue;
        int slot = 0;
        if (twoSided_) {
          const bool second = static_cast<double>(j) > static_cast<double>(halfNy);
          slot = second ? 1 : 0;
          material_.molarMassUsed = second ? material_.molarMass2 : material_.molarMass1;
          material_.matDensityUsed = second ? material_.matDensity2 : material_.matDensity1;
        }
        state_.redepSlot = slots_[static_cast<std::size_t>(slot)];
        if (notConvex && !notConvexMet) {
          notConvexMet = true;
          if (state_.once.first(kNotConvexMessage)) ReportThenAbortPrompt(port_, kNotConvexMessage);
        }
        if (!Kept(state_.redepSlot)) continue;
        const double molar = material_.molarMassUsed, density = material_.matDensityUsed;
        if (molar == 0 || density == 0) {
          unusable(state_.redepSlot);
          continue;
        }
        Emitter e;
        e.centre = cells_.centre(p, i, j);
        e.normal = cells_.normal(p, i, j);
        e.beta = cells_(p, i, j, cf::BetaEmission);
        e.norm = (e.beta + 1) / (2 * kPi);
        e.omega = (molar / 1000) / model_.physics.avogadro / density;
        const double area = std::fabs(cells_(p, i, j, cf::Area));
        e.atoms = area * rate(i, j) / e.omega;
        e.atomsNorm = e.atoms * e.norm;
        e.power = PowerKind(e.beta);
        e.slot = slot;
        emitters_.push_back(e);
      }
  }

  // A material without density or molar mass has no atomic volume: it
  // deposits nothing, noted once per pass call.
  void unusable(Long slot) {
    const Text name = model_.modelMatList(slot);
    if (state_.unusableMaterials.insert(name).second)
      port_.prependWarning("_Redeposition of " + name + " not computed: its density or molar mass is 0");
  }

  // ---- Receiving primitives in index order; the turning one last when the
  // pass computed it first

  Long receiverAt(Long n) const {
    const Long rot = model_.rotPrimIndex;
    if (model_.rotFirst && rot != 0) {
      if (n == model_.nPrimSurf) return rot;
      if (n == rot) return model_.nPrimSurf;
    }
    return n;
  }

  bool visits(Long q) const {
    for (Long n = 1; n <= model_.nPrimSurf; ++n)
      if (receiverAt(n) == q) return true;
    return false;
  }

  void collectReceivers() {
    const Long p = emitter_.p;
    const Long lastStep = memory_.lastStep();
    stepKept_ = emitter_.stepIndex >= 0 && emitter_.stepIndex <= lastStep;
    if (!stepKept_) handler_.report(SubscriptError());
    std::size_t used = 0;
    for (Long n = 1; n <= model_.nPrimSurf; ++n) {
      const Long q = receiverAt(n);
      if (q == model_.thrPrim) continue;
      if (q == p && !selfReceives_) continue;
      if (q == p && p == model_.rotPrimIndex) continue;
      if (used == pool_.size()) pool_.emplace_back();
      Receiver& r = pool_[used++];
      r.reset(q, q == model_.rotPrimIndex);
      const Long bound = r.turning ? std::min<Long>(cells_.ubound(2), memory_.rotCellsBound()) : cells_.ubound(2);
      const Long boundY = r.turning ? std::min<Long>(cells_.ubound(3), memory_.rotCellsBound()) : cells_.ubound(3);
      r.nx = count(q, headerfield::Nx, bound);
      r.ny = count(q, headerfield::Ny, boundY);
      r.liveKept = q <= redep::kPrims && (r.turning || stepKept_);
      if (r.turning) {
        Long steps = model_.rotSteps;
        if (steps > lastStep) {
          steps = lastStep;
          handler_.report(SubscriptError());
        }
        for (Long k = 1; k <= steps; ++k) {
          double w = std::nan("");
          handler_.guard([&] { w = model_.rotTable(k, 2).toDouble(); });
          r.weight.push_back(w);
        }
      }
    }
    receivers_ = std::span<Receiver>(pool_.data(), used);
  }

  // ---- The plain loop: emitting cell, receiving primitive, step, receiving
  // cell, the tables read and written per pair

  void plainLoop() {
    for (const Emitter& e : emitters_) {
      const Long slot = slots_[static_cast<std::size_t>(e.slot)];
      const int field = cf::Redeposition + static_cast<int>(slot) - 1;
      for (const Receiver& r : receivers_) {
        if (!r.turning) {
          for (std::size_t c = 0; c < r.cellCount(); ++c) {
            const Long i = r.i(c), j = r.j(c);
            const Long k = emitter_.stepIndex;
            float live = r.inMemory(c) ? memory_.live(k, i, j, slot, r.q) : 0.0f, sum = cells_(r.q, i, j, field);
            if (!AddPairRate(e, cells_.centre(r.q, i, j), cells_.normal(r.q, i, j), 1, live, sum)) continue;
            if (r.inMemory(c)) memory_.setLive(k, i, j, slot, r.q, live);
            cells_.set(r.q, i, j, field, sum);
          }
          continue;
        }
        for (std::size_t s = 0; s < r.weight.size(); ++s) {
          const Long k = static_cast<Long>(s) + 1;
          if (std::isnan(r.weight[s])) continue;
          for (std::size_t c = 0; c < r.cellCount(); ++c) {
            const Long i = r.i(c), j = r.j(c);
            float live = r.inMemory(c) ? memory_.live(k, i, j, slot, r.q) : 0.0f, sum = cells_(r.q, i, j, field);
            if (!AddPairRate(e, rotCentre(k, i, j), rotNormal(k, i, j), r.weight[s], live, sum)) continue;
            if (r.inMemory(c)) memory_.setLive(k, i, j, slot, r.q, live);
            cells_.set(r.q, i, j, field, sum);
          }
        }
        turningTotal(r, slot);
      }
    }
  }

  Vec3 rotCentre(Long k, Long i, Long j) const {
    return {memory_.rotCell(k, i, j, cf::CentreX), memory_.rotCell(k, i, j, cf::CentreY),
            memory_.rotCell(k, i, j, cf::CentreZ)};
  }
  Vec3 rotNormal(Long k, Long i, Long j) const {
    return {memory_.rotCell(k, i, j, cf::NormalX), memory_.rotCell(k, i, j, cf::NormalY),
            memory_.rotCell(k, i, j, cf::NormalZ)};
  }

  // Step 0 of the turning receiver's live memory: the field, the total over
  // the turn.
  void turningTotal(const Receiver& r, Long slot) {
    if (r.q > redep::kPrims) return;
    bool cut = false;
    const Long nx = CountWithinBound(memory_.rotCell(0, 0, 0, stepfield::CellsX), redep::kCells, cut);
    const Long ny = CountWithinBound(memory_.rotCell(0, 0, 0, stepfield::CellsY), redep::kCells, cut);
    const int field = cf::Redeposition + static_cast<int>(slot) - 1;
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) memory_.setLive(0, i, j, slot, r.q, cells_(r.q, i, j, field));
  }

  // ---- In parallel: every receiving cell sums its emitters in their order

  void placeReceivers() {
    tbb::parallel_for(std::size_t{0}, receivers_.size(), [&](std::size_t n) {
      Receiver& r = receivers_[n];
      const std::size_t cellsN = r.cellCount();
      const std::size_t places = r.turning ? r.weight.size() : 1;
      r.places.resize(places);
      // The turning receiver's steps are many places: they are filled in parallel too.
      tbb::parallel_for(std::size_t{0}, places, [&](std::size_t s) {
        Place& place = r.places[s];
        place.resize(cellsN);
        for (std::size_t c = 0; c < cellsN; ++c) {
          const Long i = r.i(c), j = r.j(c), k = static_cast<Long>(s) + 1;
          if (r.turning)
            place.set(c, rotCentre(k, i, j), rotNormal(k, i, j));
          else
            place.set(c, cells_.centre(r.q, i, j), cells_.normal(r.q, i, j));
        }
        place.bound();
      });
      if (r.turning) {
        r.reaches.assign(places * emitters_.size(), 0);
        tbb::parallel_for(std::size_t{0}, places, [&](std::size_t s) {
          for (std::size_t e = 0; e < emitters_.size(); ++e)
            r.reaches[s * emitters_.size() + e] =
                !std::isnan(r.weight[s]) && !r.places[s].outOfReach(emitters_[e]) ? 1 : 0;
        });
      } else {
        for (std::size_t e = 0; e < emitters_.size(); ++e)
          if (!r.places[0].outOfReach(emitters_[e])) r.reaching.push_back(static_cast<int>(e));
      }
    });
  }

  // The sums start from what the tables hold; the tables are only read, each
  // receiver on its own thread.
  void startSums() {
    tbb::parallel_for(std::size_t{0}, receivers_.size(), [&](std::size_t m) {
      Receiver& r = receivers_[m];
      const std::size_t n = r.cellCount();
      for (std::size_t s = 0; s < 2; ++s) {
        const Long slot = slots_[s];
        if (!Kept(slot) || (s == 1 && slot == slots_[0])) continue;
        const int field = cf::Redeposition + static_cast<int>(slot) - 1;
        r.sums.field[s].resize(n);
        r.sums.touched[s].assign(n, 0);
        for (std::size_t c = 0; c < n; ++c) r.sums.field[s][c] = cells_(r.q, r.i(c), r.j(c), field);
        if (!r.turning) {
          r.sums.live[s].assign(n, 0);
          for (std::size_t c = 0; c < n; ++c)
            if (r.inMemory(c)) r.sums.live[s][c] = memory_.live(emitter_.stepIndex, r.i(c), r.j(c), slot, r.q);
          continue;
        }
        const std::size_t steps = r.weight.size();
        r.turningLive[s].resize(steps * n);
        r.turningTouched[s].resize(steps * n);
        // Step by step in parallel, as the places: the turning receiver is
        // one task of the loop above and as large as all the others.
        tbb::parallel_for(std::size_t{0}, steps, [&](std::size_t k) {
          float* live = r.turningLive[s].data() + k * n;
          std::fill_n(r.turningTouched[s].data() + k * n, n, std::uint8_t{0});
          for (std::size_t c = 0; c < n; ++c)
            live[c] = r.inMemory(c) ? memory_.live(static_cast<Long>(k) + 1, r.i(c), r.j(c), slot, r.q) : 0.0f;
        });
      }
    });
  }

  // The index of an emitter's slot in the sums (the two sides may share
  // a material).
  std::size_t sumIndex(int slot) const { return slot == 1 && slots_[1] != slots_[0] ? 1 : 0; }

  // A piece of work sums into its own copy of its cells' sums and copies it
  // back at its end, so that no two threads write one cache line.
  struct LocalSums {
    std::vector<float> field, live;
    std::vector<std::uint8_t> touched, liveTouched;
  };
  template <class T>
  static void CopyOut(const std::vector<T>& from, std::size_t at, std::size_t count, std::vector<T>& to) {
    if (!from.empty()) to.insert(to.end(), from.begin() + at, from.begin() + at + count);
  }
  template <class T>
  static void CopyBack(const std::vector<T>& part, std::size_t partAt, std::size_t count, std::vector<T>& to,
                       std::size_t at) {
    if (!part.empty()) std::copy(part.begin() + partAt, part.begin() + partAt + count, to.begin() + at);
  }

  void addFixed(Receiver& r, std::size_t c0, std::size_t c1) {
    const Place& place = r.places[0];
    const std::size_t len = c1 - c0;
    ChunkPairs pairs;
    std::array<LocalSums, 2> local;
    for (std::size_t s = 0; s < 2; ++s) {
      CopyOut(r.sums.field[s], c0, len, local[s].field);
      CopyOut(r.sums.live[s], c0, len, local[s].live);
      CopyOut(r.sums.touched[s], c0, len, local[s].touched);
    }
    for (int e : r.reaching) {
      const Emitter& em = emitters_[static_cast<std::size_t>(e)];
      LocalSums& sums = local[sumIndex(em.slot)];
      pairs.take(em, place, c0, len);
      pairs.add(em, 1, sums.live.data(), sums.field.data(), sums.touched.data(), nullptr);
    }
    for (std::size_t s = 0; s < 2; ++s) {
      CopyBack(local[s].field, 0, len, r.sums.field[s], c0);
      CopyBack(local[s].live, 0, len, r.sums.live[s], c0);
      CopyBack(local[s].touched, 0, len, r.sums.touched[s], c0);
    }
  }

  void addTurning(Receiver& r, std::size_t c0, std::size_t c1) {
    const std::size_t n = r.cellCount(), steps = r.weight.size(), count = emitters_.size();
    const std::size_t len = c1 - c0;
    ChunkPairs pairs;
    std::array<LocalSums, 2> local;
    for (std::size_t s = 0; s < 2; ++s) {
      CopyOut(r.sums.field[s], c0, len, local[s].field);
      CopyOut(r.sums.touched[s], c0, len, local[s].touched);
      for (std::size_t k = 0; k < steps; ++k) {
        CopyOut(r.turningLive[s], k * n + c0, len, local[s].live);
        CopyOut(r.turningTouched[s], k * n + c0, len, local[s].liveTouched);
      }
    }
    for (std::size_t e = 0; e < count; ++e) {
      const Emitter& em = emitters_[e];
      LocalSums& sums = local[sumIndex(em.slot)];
      for (std::size_t k = 0; k < steps; ++k) {
        if (!r.reaches[k * count + e]) continue;
        const Place& place = r.places[k];
        const double w = r.weight[k];
        float* live = sums.live.data() + k * len;
        std::uint8_t* liveTouched = sums.liveTouched.data() + k * len;
        pairs.take(em, place, c0, len);
        pairs.add(em, w, live, sums.field.data(), sums.touched.data(), liveTouched);
      }
    }
    for (std::size_t s = 0; s < 2; ++s) {
      CopyBack(local[s].field, 0, len, r.sums.field[s], c0);
      CopyBack(local[s].touched, 0, len, r.sums.touched[s], c0);
      for (std::size_t k = 0; k < steps; ++k) {
        CopyBack(local[s].live, k * len, len, r.turningLive[s], k * n + c0);
        CopyBack(local[s].liveTouched, k * len, len, r.turningTouched[s], k * n + c0);
      }
    }
  }

  void writeSums() {
    for (Receiver& r : receivers_) {
      const std::size_t n = r.cellCount();
      for (std::size_t s = 0; s < 2; ++s) {
        if (r.sums.field[s].empty()) continue;
        const Long slot = slots_[s];
        const int field = cf::Redeposition + static_cast<int>(slot) - 1;
        for (std::size_t c = 0; c < n; ++c) {
          if (!r.sums.touched[s][c]) continue;
          cells_.set(r.q, r.i(c), r.j(c), field, r.sums.field[s][c]);
          if (!r.turning && r.inMemory(c))
            memory_.setLive(emitter_.stepIndex, r.i(c), r.j(c), slot, r.q, r.sums.live[s][c]);
        }
        if (!r.turning) continue;
        for (std::size_t k = 0; k < r.weight.size(); ++k)
          for (std::size_t c = 0; c < n; ++c)
            if (r.turningTouched[s][k * n + c] && r.inMemory(c))
              memory_.setLive(static_cast<Long>(k) + 1, r.i(c), r.j(c), slot, r.q, r.turningLive[s][k * n + c]);
      }
      if (!r.turning) continue;
      for (std::size_t s = 0; s < 2; ++s) {
        const bool emits =
            std::any_of(emitters_.begin(), emitters_.end(), [&](const Emitter& e) { return sumIndex(e.slot) == s; });
        if (emits && !r.sums.field[s].empty()) turningTotal(r, slots_[s]);
      }
    }
  }

  void inParallel() {
    placeReceivers();
    startSums();
    struct Work {
      std::size_t receiver, c0, c1;
      double pairs;  // the pairs it may compute
    };
    std::vector<Work> work;
    for (std::size_t n = 0; n < receivers_.size(); ++n) {
      const Receiver& r = receivers_[n];
      const std::size_t chunk = r.turning ? kTurningChunk : kFixedChunk;
      const double perCell = r.turning ? static_cast<double>(r.reaches.size())
                                       : static_cast<double>(r.reaching.size());
      for (std::size_t c = 0; c < r.cellCount(); c += chunk) {
        const std::size_t c1 = std::min(c + chunk, r.cellCount());
        work.push_back({n, c, c1, perCell * static_cast<double>(c1 - c)});
      }
    }
    // The largest pieces first, so that the last ones the threads take are
    // small. Each piece sums its own cells whole: the order of the pieces
    // does not change a bit of the sums.
    std::stable_sort(work.begin(), work.end(), [](const Work& a, const Work& b) { return a.pairs > b.pairs; });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, work.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                        for (std::size_t w = range.begin(); w != range.end(); ++w) {
                          Receiver& r = receivers_[work[w].receiver];
                          if (r.turning)
                            addTurning(r, work[w].c0, work[w].c1);
                          else
                            addFixed(r, work[w].c0, work[w].c1);
                        }
                      });
    writeSums();
  }

  // ---- The step's extremes and the received materials

  void extremes(Long k, Long slot, Long q) {
    bool cut = false;
    const Long nx = CountWithinBound(cells_.header(q, headerfield::Nx), redep::kCells, cut);
    const Long ny = CountWithinBound(cells_.header(q, headerfield::Ny), redep::kCells, cut);
    float lo = memory_.step(k, 1, slot, q), hi = memory_.step(k, 2, slot, q);
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        const float v = memory_.live(k, i, j, slot, q);
        if (lo > v) lo = v;
        if (hi < v) hi = v;
      }
    memory_.setStep(k, 1, slot, q, lo);
    memory_.setStep(k, 2, slot, q, hi);
  }

  void refresh() {
    material_.molarMassUsed = material_.molarMass1;
    material_.matDensityUsed = material_.matDensity1;
    const Long nRedepPrim = std::min<Long>(model_.nPrimSurf, redep::kPrims);
    const Long rot = model_.rotPrimIndex;
    for (std::size_t n = 0; n < 2; ++n) {
      if (n == 1 && !twoSided_) return;
      const Long slot = slots_[n];
      state_.redepSlot = slot;
      if (!Kept(slot)) continue;
      handler_.guard([&] {
        for (Long q = 1; q <= nRedepPrim; ++q) {
          if (q == model_.thrPrim) continue;
          if (stepKept_) extremes(emitter_.stepIndex, slot, q);
          if (memory_.step(emitter_.stepIndex, 1, slot, q) != 0 || memory_.step(emitter_.stepIndex, 2, slot, q) != 0)
            state_.received.add(q, model_.modelMatList(slot));
        }
        if (!emitter_.atNominal || rot == 0 || rot > redep::kPrims) return;
        const Long steps = std::min(model_.rotSteps, memory_.lastStep());
        for (Long s = 0; s <= steps; ++s) extremes(s, slot, rot);
      });
    }
  }

  UserPort& port_;
  ProcedureHandler& handler_;
  RedepositionModel& model_;
  const RedepositionEmitter& emitter_;
  MaterialData& material_;
  RedepositionState& state_;
  const RedepositionOptions& options_;
  CellTable& cells_;
  RedepMemory memory_;

  double type_ = 0;
  bool twoSided_ = false;
  bool selfReceives_ = false;
  bool stepKept_ = true;
  std::array<Long, 2> slots_{0, 0};
  std::vector<Emitter>& emitters_;  // this call's, in the workspace
  std::vector<Receiver>& pool_;     // the workspace's receivers
  std::span<Receiver> receivers_;   // this call's: the first of the pool
};

}  // namespace

void RedepositFromPrimitive(UserPort& port, ProcedureHandler& handler, RedepositionModel& model,
                            const RedepositionEmitter& emitter, MaterialData& material, RedepositionState& state,
                            const RedepositionOptions& options) {
  try {
    Redeposition(port, handler, model, emitter, material, state, options).run();
  } catch (const VbError& e) {
    handler.report(e);
  }
}

}  // namespace qel
