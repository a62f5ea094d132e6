#pragma once
// The thruster's ion plume on the cells: ion density, normalised and absolute
// current densities, ion energy and velocity, and the densities of the two
// ion species, by the plume law of the thruster record's model code: the
// cosine laws 0, 2 and 3, the angular law 1, the exponential law 100 and the
// tabulated law 1000 (engine/plume/plume_tables.h). Fields:
// engine/core/cell_fields.h; the cone: engine/plume/plume_cone.h.
#include "engine/core/pass_scope.h"
#include "engine/core/physical_constants.h"
#include "engine/core/run_groups.h"
#include "numerics/user_port.h"

namespace qel {

// Reads fields 8 (distance), 10 (angle from the axis) and 63 (potential) of
// each cell of model.cellTable in the scope and the primitive's potential flag
// (header field 63), and writes fields 13 to 17, and 33, 34 and 61 as the
// model gives them; a cell outside the cone gets 0 in fields 13 to 17 only.
// The thruster's primitive is never evaluated.
//   thruster  its record (td) gives the law and the species
//   scope     its spectrum step: -1 outside a spectrum; otherwise model 1000
//             only, its density table keeps one bin, whose angle goes to
//             out.spectrumAngle
//   out       plumeMaxAngle receives the cone's limit (degrees) at every call
//   physics   the run's elementary charge and Avogadro number
// Data problems show their messages (a per-cell one once per call, repeats
// logged); run-time errors go to the procedure's error box; Abort throws
// AbortRequested.
void aSpaceApplicationThrusterPLUME(UserPort& port, ModelTables& model, const ThrusterSetup& thruster,
                                    const PassScope& scope, PlumeOutputs& out, const PhysicalConstants& physics);

}  // namespace qel
