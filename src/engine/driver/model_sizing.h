#pragma once
// The driver's first pass over the model lines, which sizes the cell tables.
#include <cstdint>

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
//
// Before anything is sized from it, each line is checked: its text at most
// runlimits::kMaxLineText long, no word after its type keyword that would
// give a number no cell holds ("nan", "inf", beyond a Single's range; such
// a line is not parsed), no word read as a size or a count that is no number
// (a misspelt keyword; the keyword cells read as a size is none), its counts
// numbers from 1 to runlimits::kMaxLineCells, and the cells of the lines kept so far (every
// field of both cell tables, with the outline table) within tableBudget
// bytes (MachineTableBudget at the start of a run). A line that fails is
// refused: it counts no cells and is not built, and it is named in one
// message once every line has been measured (the first of the pass in a box,
// the others in the warning log); a line refused for memory also says what
// the whole model (every line with allowed counts) would need. Returns false,
// after a message that the run stops, when every line was refused or could
// not be split and at least one was refused.
bool MeasureModelLines(Env& env, const VbArray<Text, 2>& modelTable, Long L, RunState& run,
                       std::uint64_t tableBudget);

// The number of columns a line of the given type keyword (upper case) builds
// from the count it gives.
double BuiltColumnCount(const Text& primType, double cellsNx);

}  // namespace qel
