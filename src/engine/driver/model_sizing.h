#pragma once
// The driver's first pass over the model lines, which sizes the cell tables.
#include "engine/driver/run_state.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The driver's first pass over the model lines: parses every line (into the
// run state's parse results), and finds the largest counts on X and Y and the
// sum of Nx x Ny. The cylinder-shape families build more columns than they
// are given (at least 3, 5 or 9, and 6 ns + 2 with at least 8 for the six-arc
// family), so their adjusted count is the one that sizes the tables; the cell
// count keeps the counts as written. A line text that cannot be split
// into name and type counts no cells. Stores maxNx, maxNy (not yet raised to
// the table minimums) and cellCount.
void MeasureModelLines(Env& env, const VbArray<Text, 2>& modelTable, Long L, RunState& run);

// The number of columns a line of the given type keyword (upper case) builds
// from the count it gives.
double BuiltColumnCount(const Text& primType, double cellsNx);

}  // namespace qel
