/*
 * Refills a moved primitive's outline from its cell corners, choosing one whole sheet, two sheets
 * or one strip per column by the stored count and type code.
 */
#include "engine/geometry/outline_refill.h"

#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/branch_context.h"
#include "numerics/vb_error.h"

namespace qel {

void RefillOutline(const CellTable& cellTable, CellTable& cellCorners, VbArray<float, 3>& primOutline,
                   Long p) {
  const Long count = LoopCount(primOutline(p, 0, cornerfield::OutlineCount));
  if (count == 0) return;
  const Long nx = LoopCount(cellTable(p, 0, 0, headerfield::Nx));
  const Long ny = LoopCount(cellTable(p, 0, 0, headerfield::Ny));
  if (count == 1) {
    FillSheetOutline(cellCorners, primOutline, p, 1, nx, 1, ny);
  } else if (count == 2 && primtype::IsTwoSheetCode(cellTable(p, 0, 0, headerfield::TypeCode))) {
    // Each sheet takes half the rows: with ny = 7, n = 3 gives rows 1..3 and 4..6, so an odd last
    // row is left out.
    const Long n = ny / 2;
    FillSheetOutline(cellCorners, primOutline, p, 1, nx, 1, n);
    FillSheetOutline(cellCorners, primOutline, p, 2, nx, n + 1, 2 * n);
  } else {
    for (Long m = 1; m <= count; ++m) FillStripOutline(cellCorners, primOutline, p, m, ny);
  }
}

}  // namespace qel
