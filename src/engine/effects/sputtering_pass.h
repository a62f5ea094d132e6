#pragma once
// The sputtering and redeposition pass of a computation case: the erosion
// rate of every cell (field 19), the rotating primitive turned through the
// Rot% table's steps with a memory per step and true averages over the turn,
// the redeposition of the sputtered material (fields 90..94), and on request
// the cleaning pass (95..99) and the net redeposition (100..104) (fields:
// engine/core/cell_fields.h; the step memories: engine/core/run_groups.h).
#include "engine/core/compat_release.h"
#include "engine/core/physical_constants.h"
#include "engine/core/run_groups.h"
#include "engine/database/database_state.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The option-record fields and run choices the pass reads, and the two it
// writes back (redepOn, cleaningPass).
struct SputteringOptions {
  double indexPlotShown = 0;   // 19 or 90 and above turn the rotating primitive
  double rotPrim = 0;          // the rotating primitive shown per step, 0 none
  double updateRequested = 0;  // 1: the truncation boxes may come again
  double redepOn = 0;          // 1: redeposition (plot 90 and above); 0 during the cleaning pass
  double cleaningOn = 0;       // 1: cleaning pass and net redeposition (plot 95 and above)
  double cleaningPass = 0;     // written: 1 from the cleaning pass on
  double recto = 0;            // "Recto", for the sputtering of the cells
  double notHidden = 0;        // "NotHidden", for the shadowing of the rotating primitive
  Single formulationF = 0;     // the "F" directive, for the yield law
  // The rotating primitive's cells are computed in parallel; the plain loop
  // is the reference the parallel one must match.
  bool plainLoop = false;
};

// What the pass keeps from one call to the next: each truncation box of the
// redeposition memory is shown once until an update is requested.
struct SputteringMemory {
  Integer primTruncShown = 0;
  Integer elemTruncShown = 0;
};

// What one computation case hands the pass, owned by the driver.
struct SputteringModel {
  const VbArray<Text, 2>& modelTable;  // column materialCol: "Al" or "Al|Cu"
  ModelTables& model;
  Long& nModelLines;  // raised by the geometry's generated primitives
  const ThrusterSetup& thruster;
  const MaterialTables& materials;
  const PhysicalConstants& physics;
  CompatRelease compatRelease;
  DatabaseState& database;
};

// The geometry, plume and shadowing state the pass needs to turn the rotating
// primitive, the step memories and the texts it hands back.
struct SputteringTurning {
  Env& env;
  GeometryState& geometry;  // autoRotationList: the primitives whose centres are kept per step
  AutoRotation& rotation;   // rotPrimIndex: the rotating primitive, 0 none; may be cleared
  PlumeOutputs& plume;
  ShadowMemory& shadow;
  RotationTables& rotationTables;
  const VbArray<Variant, 2>& rotTable;  // (-1, 1) the shift, (k, 1) the angle and (k, 2) the weight of step k
  Long spectrumStep = -1;               // -1 outside a spectrum
  Text& processText;                    // receives the averaging caption
};

// Every primitive 1..nPrimSurf but the thruster's: fields 19, 59 and 62
// cleared, then computed; with plot 19 or 90 and above the rotating primitive
// first, over the Rot% table's steps, its field 19 the true average over the
// turn. With options.redepOn the sputtered material is redeposited and kept
// per step; with options.cleaningOn the cleaning pass and the net
// redeposition follow. Messages that would repeat per cell or step are shown
// once per call and then logged; run-time errors are reported by the pass's
// handler and the pass goes on; Abort throws AbortRequested.
void aSpaceApplicationEffectSPUTTERING(SputteringModel& run, SputteringTurning& turning, SputteringOptions& options,
                                       SputteringMemory& memory);

}  // namespace qel
