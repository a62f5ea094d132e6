#pragma once
// Heat flux, forces and moments that the plume's ions exert on the cells, and
// the heat-flux pass over the primitives that turns the marked primitive
// through the "Rotation" option's angles (fields: engine/core/cell_fields.h).
#include "engine/core/compat_release.h"
#include "engine/core/physical_constants.h"
#include "engine/core/run_groups.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/library_state.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

// The option-line values and run choices the heat flux reads.
struct HeatFluxOptions {
  double twall = 300;  // "Twall", the wall temperature (K)
  Vec3 refPoint;       // "T ", the point the translated moments are taken about
  RotationOption rotation;
  double indexPlotShown = 0;  // the plot of the run: a heat-flux, force or moment plot turns the marked primitive
  double autoRotPrim = 0;     // not 0: no view vectors are drawn
  double notHidden = 0;       // "NotHidden", for the shadowing of the turning primitive
  // Cells of a primitive are computed in parallel; the plain loop is the
  // reference the parallel one must match.
  bool plainLoop = false;
};

// What one computation case hands the heat flux, owned by the driver.
struct HeatFluxModel {
  const VbArray<Text, 2>& modelTable;  // column materialCol: "Al" or "Al|Cu"
  ModelTables& model;
  Long& nModelLines;  // raised by the geometry's generated primitives
  const ThrusterSetup& thruster;
  const MaterialTables& materials;  // matProp columns 4, 5, 6: sigma n, sigma t, alpha E
  const PhysicalConstants& physics;
  CompatRelease compatRelease;
};

// Heat flux (field 22), forces and moments (23..28, 36..56, 64..81) of the
// cells of primitive p, added to what the cells hold (the caller clears
// them), then the hottest cell computed again at its corners:
// out.primMaxTable(p, 57) gets the largest flux found, 0 when no cell is
// heated. The hottest cell's view vectors go to out.vectorLines unless
// options.autoRotPrim is set. Messages that would repeat per column or cell
// are shown once per call and then only logged; run-time errors end the cell
// they are raised in and are reported after the cells; Abort throws
// AbortRequested.
void aSpaceApplicationEffectHEATFLUXonePrimitive(UserPort& port, Long p, HeatFluxModel& run,
                                                 const HeatFluxOptions& options, HeatFluxTables& out);

// The geometry, plume and shadowing state the pass needs to turn a primitive.
struct HeatFluxTurning {
  Env& env;
  GeometryState& geometry;
  AutoRotation& rotation;  // rotPrimIndex: the marked primitive, 0 none
  PlumeOutputs& plume;
  ShadowMemory& shadow;
  RotationTables& rotationTables;       // rotCellResults (k, i, j, 1..3) get the step's cell centres
  const VbArray<Variant, 2>& rotTable;  // (-1, 1) the shift, (k, 1) the angle of step k
};

// Every primitive 1..nPrimSurf but the thruster's: results cleared, then
// computed. With a heat-flux, force or moment plot (22..28, 36..56) the marked
// primitive is computed at each angle of options.rotation (shifted by the
// rotation table's shift; an option that cannot run is reported once and
// 0/360/10 used), its step records going to out.autoRotSums (row k: angle,
// the largest flux in 22, sums of the fields, the corner maximum in 57; (0, 0)
// the step count), then computed again at the first angle without the shift.
// out.primMaxTable is cleared first.
void aSpaceApplicationEffectHEATFLUX(HeatFluxModel& run, HeatFluxTurning& turning, const HeatFluxOptions& options,
                                     HeatFluxTables& out);

}  // namespace qel
