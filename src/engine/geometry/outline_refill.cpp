#include "engine/geometry/outline_refill.h"

#include "engine/geometry/branch_context.h"
#include "numerics/vb_error.h"

namespace qel {

namespace {
Long WholeOf(float v) {
  if (!(v < 1e9f)) throw SubscriptError();
  return v < 1 ? 0 : static_cast<Long>(v);
}

bool TwoSheets(float typeCode) { return typeCode == 15.0f || typeCode == 15.5f; }
}  // namespace

void RefillOutline(const CellTable& cellTable, CellTable& cellCorners, VbArray<float, 3>& primOutline,
                   Long p) {
  const Long count = WholeOf(primOutline(p, 0, 0));
  if (count == 0) return;
  const Long nx = WholeOf(cellTable(p, 0, 0, headerfield::Nx));
  const Long ny = WholeOf(cellTable(p, 0, 0, headerfield::Ny));
  if (count == 1) {
    FillSheetOutline(cellCorners, primOutline, p, 1, nx, 1, ny);
  } else if (count == 2 && TwoSheets(cellTable(p, 0, 0, headerfield::TypeCode))) {
    const Long n = ny / 2;
    FillSheetOutline(cellCorners, primOutline, p, 1, nx, 1, n);
    FillSheetOutline(cellCorners, primOutline, p, 2, nx, n + 1, 2 * n);
  } else {
    for (Long m = 1; m <= count; ++m) FillStripOutline(cellCorners, primOutline, p, m, ny);
  }
}

}  // namespace qel
