#pragma once
// Where every cell lies as seen from the thruster: distance, incidence of the
// plume, angle from the axis and azimuth around it, solid angle; the same
// angles for the corners of the cells, gathered on the coarse patches of each
// primitive (fields: engine/core/cell_fields.h).
#include "engine/core/compat_release.h"
#include "engine/core/pass_scope.h"
#include "engine/core/run_groups.h"
#include "numerics/user_port.h"

namespace qel {

// The cells of the scope, the thruster's own primitive never:
//   model     cellTable (geometry in, thruster geometry out); cellCorners and
//             primOutline get the corner angles and the patch angles of every
//             primitive, refreshed from the corner table after the cells. A
//             one-cell scope writes the cell-table fields alone: the corner and
//             outline tables are then neither read nor written.
//   thruster  thrFrame rows 1..4 (elements 1..3): source point, unit axis,
//             azimuth origin, declination axis
//   compatRelease  an older release may take the incidence from the
//             thruster's side
// A cell centre at the source point gets distance and angles 0 (logged).
// A run-time error ends the primitive it occurs in and is reported with the
// procedure's error box (repeats only logged); Abort throws AbortRequested.
void aSpaceApplicationAnglesThrusters(UserPort& port, ModelTables& model, const ThrusterSetup& thruster,
                                      const PassScope& scope, CompatRelease compatRelease);

}  // namespace qel
