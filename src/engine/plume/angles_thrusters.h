#pragma once
// Where every cell lies as seen from the thruster: distance, incidence of the
// plume, angle from the axis and azimuth around it, solid angle; the same
// angles for the corners of the cells, gathered on the coarse patches of each
// primitive (fields: engine/core/cell_fields.h).
#include "engine/core/compat_release.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "engine/core/cell_table.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// thrFrame rows 1..4 (elements 1..3): source point, unit axis, azimuth
// origin, declination axis. onlyPrim 0 computes primitives 1..nModelLines,
// otherwise that primitive alone; the thruster's own primitive is never
// computed. oneCell = 1 computes cell (cellI, cellJ) of cellPrim only, the
// cell-table fields alone: the corner and outline tables are then neither
// read nor written. Otherwise the patch angles of every primitive are
// refreshed from the corner table after the cells. An older compatRelease may
// take the incidence from the thruster's side.
// A cell centre at the source point gets distance and angles 0 (logged).
// A run-time error ends the primitive it occurs in and is reported with the
// procedure's error box (repeats only logged); Abort throws AbortRequested.
void aSpaceApplicationAnglesThrusters(UserPort& port, CellTable& cellTable, Long nModelLines,
                                      CellTable& cellCorners, VbArray<float, 3>& primOutline, Long thrPrim,
                                      const VbArray<Variant, 2>& thrFrame, Long onlyPrim, Long oneCell, Long cellPrim,
                                      Long cellI, Long cellJ, CompatRelease compatRelease);

}  // namespace qel
