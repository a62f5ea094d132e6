#pragma once
// The outline of a primitive is made of cell corners; once the primitive is
// moved, its entries are taken again from the moved corners.
#include "engine/core/cell_table.h"
#include "engine/geometry/geometry_tables.h"

namespace qel {

// Refills entries 1..count of primitive p (count as its branch set it): one
// entry for the whole sheet, one per sheet of a two-sheet two-sided
// rectangle, or one strip per column.
void RefillOutline(const CellTable& cellTable, CellTable& cellCorners, VbArray<float, 3>& primOutline,
                   Long p);

}  // namespace qel
