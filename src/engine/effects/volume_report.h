#pragma once
// The report on the volume layers' ion density: the plume as a medium for a
// radio signal (column integrals of the density and of its square, the
// dispersion terms and the phase shift of a 10 GHz signal).
#include "engine/core/cell_table.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The volume primitives nPrimSurf..nModelLines but thrPrim: their column
// integrals S1 = sum of density x dl and S2 = sum of density^2 x dl go into
// cells (p, i, 0, 24) and (p, i, 0, 25), their means over the columns into
// the header fields 24 and 25 (dl: header field 5). volumeReport receives the
// three-line text (lines ended by CR alone, every blank a no-break space),
// named after primitive nPrimSurf without its last three characters. A zero
// total area or a zero sum of the primitives' first-cell areas gives 0 for
// that average; a name of fewer than three characters gives the empty name.
void VolumeDensityAverages(Env& env, CellTable& cells, const VbArray<Text, 1>& primNames, Long thrPrim, double pi,
                           Long nPrimSurf, Long nModelLines, Text& volumeReport);

}  // namespace qel
