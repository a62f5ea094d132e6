#pragma once
// Sputtering erosion of the cells of one primitive by the thruster's ions:
// the erosion rate (field 19, or a material's cleaning field in the cleaning
// pass), the yield per ion (59), the emission coefficient (62) and the
// incidence used (31) (fields: engine/core/cell_fields.h).
#include "engine/core/cell_table.h"
#include "engine/core/physical_constants.h"
#include "engine/core/thruster_record.h"
#include "engine/database/database_state.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/warning_log.h"

namespace qel {

// A target material's sputtering data, as the pass prepares them from the
// material tables (layout: engine/database/sputter_yield.h).
struct SputterMaterial {
  VbArray<Variant, 1> rowCount;  // (1..2): yield rows of gas 1 and 2; -1: tables written in cells
  VbArray<Variant, 3> table;     // (1..2, 0..rows, 1..5)
  double molarMass = 0;          // g/mol; 0 marks the absent second material
  double density = 0;            // kg/m3
};

// The primitive computed and its materials, read only.
struct SputterPrimitive {
  Long p = 0;
  // The rotating primitive as the pass holds it (0 none): with "Recto" 0 its
  // incidence is never folded.
  Long rotPrimIndex = 0;
  const SputterMaterial& first;
  // Rows j > Ny/2 of a two-sheet rectangle (primtype::IsTwoSheetFamily)
  // outside the cleaning pass, when its molarMass is not 0.
  const SputterMaterial& second;
  // 1..5: the material whose cleaning field (plotkind::CleaningPlot) the
  // cleaning pass adds to.
  Long modelMatNumber = 0;
};

struct SputterCellOptions {
  double recto = 0;  // "Recto": 0 folds incidences beyond 90 degrees, 1 front side only, 2 back side only
  bool cleaningPass = false;
  Single formulationF = 0;  // how the yield law takes its angular exponent
  // Cells are computed in parallel; the plain loop is the reference the
  // parallel one must match. Tables written in cells always take it.
  bool plainLoop = false;
};

// What the sputtering pass keeps over all its calls: the yield routines' angle
// boxes and empty-table warning come once per pass, repeats go to the log.
struct SputterPassContext {
  SputterPassContext(Env& env, DatabaseState& database) : env(env), database(database), oncePerPass(env.port) {}
  Env& env;
  DatabaseState& database;  // the energy extrapolation is announced once per process
  OncePerCall oncePerPass;
};

// Every cell of primitive prim.p within its type's columns: fields 59 and 62
// set, the erosion rate of each ion species added to field 19 (to the
// cleaning field in the cleaning pass), field 31 set to the incidence used.
// Hidden cells (field 20 >= 0.25) only get 59 and 62 cleared; cells outside
// the plume cone are not eroded. A species of charge number 0 adds nothing,
// a material of density 0 no erosion, each logged once per call. Messages
// that would repeat per column are shown once per call and then logged;
// run-time errors end the cell they are raised in and are reported after
// the cells, in cell order; Abort throws AbortRequested.
void a_SpaceApplicationEffectSPUTTERINGonePrimitive(SputterPassContext& pass, CellTable& cells,
                                                    const ThrusterRecord& td, const SputterPrimitive& prim,
                                                    const SputterCellOptions& options,
                                                    const PhysicalConstants& physics);

}  // namespace qel
