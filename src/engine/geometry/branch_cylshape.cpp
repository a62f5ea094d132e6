#include "engine/geometry/branches.h"
#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/cylshape_scheme.h"
#include "numerics/vb_text.h"

namespace qel {

// A shell over a fraction of a turn and, in every row, two wide screen cells
// forming a plate parallel to the axis that faces the shell. The wide forms
// (keywords ending in B) put a twenty times wider screen through the axis.
void BuildCylShape(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const bool wide = Right(spec.primType, 1) == "B";
  // At least one curved column beside the two screen columns.
  if (spec.cellsNx < 3) spec.cellsNx = 3;
  const Long nx = WholeCount(spec.cellsNx);
  const Long curved = nx - 2;
  const CylShapeGrid g = MakeCylShapeGrid(spec, nx, curved, curved, WholeCount(spec.cellsNy));
  WriteCylShapeHeader(ctx, g, wide ? primtype::kCylShapeB : primtype::kCylShape);

  const double w = (wide ? 400 : 20) * g.radius;  // width of one screen cell
  const double ys = wide ? 0 : -0.1 * w;          // the screen's plane
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= g.ny; ++k) {
      if (j <= curved) {
        StoreShapeCell(ctx, j, k, CurvedCell(ctx, g, j, k, 0));
      } else {
        const double xc = j == curved + 1 ? w / 2 : -w / 2;
        StoreShapeCell(ctx, j, k, FlatCell(g, k, xc, ys, w / 2, 0, w * g.dz, Point3{0, 1, 0}));
      }
    }
  FinishCylShape(ctx, g);
}

}  // namespace qel
