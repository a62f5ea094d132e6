#pragma once
// Redeposition: the material the sputtering takes off one primitive (the
// emitter) lands on the cells of the others, per material in the cell fields
// Redeposition + m - 1 and per rotation step in the live memory of the
// rotation tables; and the material data of a primitive's material text,
// which the sputtering and the redeposition both take. Both run inside the
// sputtering pass, which owns the state below for one of its calls.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/physical_constants.h"
#include "engine/core/procedure_handler.h"
#include "engine/core/run_groups.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/warning_log.h"

namespace qel {

// The bounds of the redeposition memory: cells 1..32 on X and Y, primitives
// 1..40, materials 1..5 (slots m, m + 5, m + 10).
namespace redep {
constexpr Long kCells = 32;
constexpr Long kPrims = 40;
constexpr Long kMaterials = 5;
constexpr Long kLastSlot = 15;
constexpr Long CleaningSlot(Long m) { return m + kMaterials; }
constexpr Long NetSlot(Long m) { return m + 2 * kMaterials; }
}  // namespace redep

// The data of one material text ("Al", or "Al|Cu" for a primitive of two
// materials) as the sputtering of a primitive takes them.
struct MaterialData {
  Text matText;   // the first name, trimmed
  Text matText2;  // the second name, trimmed; "" for one material
  int matIndex1 = -1,
      matIndex2 = -1;                      // rows in the materials list, -1 when not found
  double matDensity1 = 0, molarMass1 = 0;  // kg/m3, g/mol
  double matDensity2 = 0, molarMass2 = 0;  // 0 without a second material
  // The density and molar mass in use: the first material's, the second's
  // while a two-sided primitive's second half emits.
  double matDensityUsed = 0, molarMassUsed = 0;
  // Yield rows per gas (1..2), -1 for tables-in-cell; the tables
  // (gas 1..2, row 0..R, column 1..5) in the sputtering yield's layout.
  VbArray<Variant, 1> yieldRows1{Bounds{1, 2}}, yieldRows2{Bounds{1, 2}};
  VbArray<Variant, 3> yieldTable1, yieldTable2;
};

// Fills data from the material text matText: the names, densities, molar
// masses and yield tables of the materials list. yieldRows2 keeps the last
// second material's counts while the text names one material. A name the list
// lacks has been reported by the look-up and leaves that material's data 0.
// Run-time errors go to the pass's handler and the next value is read.
void MaterialStep(UserPort& port, ProcedureHandler& handler, const MaterialTables& materials, const Text& matText,
                  MaterialData& data);

// The redeposition memory of the rotation tables as the redeposition reads
// and writes it, and the rotating primitive's stored cells.
class RedepMemory {
 public:
  explicit RedepMemory(RotationTables& tables) : t_(tables) {}

  // RedepLive (k, i, j, slot, q).
  float live(Long k, Long i, Long j, Long s, Long q) const { return t_.redepLive(k, i, j, s, q); }
  void setLive(Long k, Long i, Long j, Long s, Long q, float v) { t_.redepLive.set(k, i, j, s, q, v); }
  // RedepStep (k, 1 minimum or 2 maximum, slot, q).
  float step(Long k, Long which, Long s, Long q) const { return t_.redepStep(k, which, s, q); }
  void setStep(Long k, Long which, Long s, Long q, float v) { t_.redepStep(k, which, s, q) = v; }
  // RotCellResults (k, i, j, f) of the rotating primitive; its kept counts at
  // (0, 0, 0, 1..2).
  float rotCell(Long k, Long i, Long j, Long f) const { return t_.rotCellResults(k, i, j, f); }
  // The last step the memory holds (NRot).
  Long lastStep() const { return t_.redepLive.ubound(1); }
  // The last cell index the stored steps hold on X and Y.
  Long rotCellsBound() const { return t_.rotCellResults.ubound(2); }

 private:
  RotationTables& t_;
};

// The materials each primitive 0..40 has received, in the order first
// received (ReceivedMatList).
class ReceivedMaterials {
 public:
  ReceivedMaterials() : names_(static_cast<std::size_t>(redep::kPrims + 1)) {}
  // The number of materials received by p; 0 beyond the memory.
  Long count(Long p) const;
  // The n-th (1..count) name received by p.
  const Text& name(Long p, Long n) const;
  bool contains(Long p, const Text& name) const;
  // Appends name to p's list unless it is there; the subscript error beyond the memory.
  void add(Long p, const Text& name);
  void clear(Long p);

 private:
  std::vector<std::vector<Text>> names_;
};

namespace redep {
struct Workspace;
}

// What the sputtering pass holds for the redeposition during one of its calls.
class RedepositionState {
 public:
  explicit RedepositionState(UserPort& port);
  ~RedepositionState();
  RedepositionState(const RedepositionState&) = delete;
  RedepositionState& operator=(const RedepositionState&) = delete;

  ReceivedMaterials received;
  Long redepSlot = 0;               // the slot of the last emitting cell handled
  Long imRedep1 = 0, imRedep2 = 0;  // the emitter's slots, 0 when not found
  // The messages that would come once per emitter, step or cell: shown the
  // first time in the pass's call, then only logged.
  OncePerCall once;
  std::set<Text> unusableMaterials;  // zero density or molar mass, noted once
  // The pair loop's emitters, receivers and their sums, kept from one
  // emitter to the next: the pass makes the same receivers each time, and
  // their memory is then neither mapped nor cleared anew.
  std::unique_ptr<redep::Workspace> workspace;
};

// The model as the redeposition reads and writes it.
struct RedepositionModel {
  CellTable& cells;  // reads the geometry, the area and BetaEmission; adds into Redeposition + m - 1
  RotationTables& rotation;
  const VbArray<Text, 1>& modelMatList;  // 0: the count as text, 1..: the model's materials
  const VbArray<Variant, 2>& rotTable;   // (k, 2): the Rot% weight of rotation step k
  const PhysicalConstants& physics;
  Long nPrimSurf = 0;
  Long thrPrim = 0;
  Long rotPrimIndex = 0;  // the rotating primitive, 0 none
  Long rotSteps = 0;      // the rotation steps stored for it (StepsDone)
  bool rotFirst = false;  // the pass computes the rotating primitive first
};

// One emission: the emitting primitive at one step.
struct RedepositionEmitter {
  Long p = 0;
  Long stepIndex = 0;                  // 0 the nominal position, k the rotation step of the rotating emitter
  bool atNominal = true;               // p is handled at its nominal position
  const VbArray<double, 2>& emitRate;  // (i, j): the cell's sputtering rate (m/s), the cell table's bounds
};

struct RedepositionOptions {
  // Receivers are computed in parallel; the plain loop is the reference the
  // parallel one must match to the bit.
  bool plainLoop = false;
};

// The material sputtered off emitter.p lands on every other primitive's
// cells (and on p's own for cones, spheres, ellipsoids and paraboloids), by
// the cosine-power emission law of each emitting cell: added per material
// slot into the cell fields and into the live memory at the step, the
// rotating receiver taken at each of its stored steps with the step's
// weight. Then the step's extremes and the received materials are
// refreshed, and material's densities in use go back to the first
// material's. Messages come once per pass call (state.once), repeats are
// logged; Abort throws AbortRequested.
void RedepositFromPrimitive(UserPort& port, ProcedureHandler& handler, RedepositionModel& model,
                            const RedepositionEmitter& emitter, MaterialData& material, RedepositionState& state,
                            const RedepositionOptions& options = {});

}  // namespace qel
