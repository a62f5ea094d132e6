#pragma once
// The borders of the cells of the surface primitives in the view's line
// table.
#include "engine/core/cell_table.h"
#include "engine/driver/run_record.h"
#include "view/data/view_state.h"

namespace qel::view {

// Every cell of primitives 1..nPrimSurf as a closed polyline of its corners
// (1 2 3 4 1, or 1 4 3 2 1 where the primitive's type turns the cell's face
// over) and a separator row: six rows a cell, from row nbLinePoints + 1 (0
// for an empty table) on; nbLinePoints ends on the last row written. For
// primitive record.rotPrim it notes the first row and the row count in the
// record.
// Rows stop at the table's end, told to the call's notice. Run-time errors are
// reported here; Abort throws AbortRequested.
void aSpaceApplicationCellsBordersQater(const CellTable& cellTable, Long nPrimSurf, const CellTable& cellCorners,
                                        RunRecord& record, ViewState& view, ViewTableNotice& notice);

}  // namespace qel::view
