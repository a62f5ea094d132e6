#include <cmath>

#include "engine/geometry/branches.h"
#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/cylshape_scheme.h"
#include "numerics/vb_text.h"

namespace qel {

// Six equal shells side by side on a flat base strip of two columns. The
// plain forms hold the axes' places; the B forms read them from the line.
void BuildCylShapeX6(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const bool bForm = Right(spec.primType, 1) == "B";
  // Six arcs of ns columns each and the two strip columns: 8, 14, 20, ...
  if (spec.cellsNx < 8) spec.cellsNx = 8;
  const double ns = std::floor((spec.cellsNx - 2) / 6);
  if (spec.cellsNx != 6 * ns + 2) spec.cellsNx = 6 * ns + 2;
  const Long nx = WholeCount(spec.cellsNx);
  const Long perArc = WholeCount(ns);
  const Long curved = 6 * perArc;
  const CylShapeGrid g = MakeCylShapeGrid(spec, nx, curved, perArc, WholeCount(spec.cellsNy));
  WriteCylShapeHeader(ctx, g, bForm ? primtype::kCylShapeX6B : primtype::kCylShapeX6);

  // off(-1) is the strip's left end, off(0..5) the axes, off(5) also its right end.
  double off[7];
  if (bForm) {
    for (int i = -1; i <= 5; ++i) off[i + 1] = spec.sizeExtra(i);
  } else {
    const double built[7] = {-0.04 - 400 * g.radius + 0.04, 0, 1.5, 2.65, (5.44 - 2.65) / 2 + 2.65, 5.44, 8.24};
    for (int i = 0; i < 7; ++i) off[i] = built[i];
  }
  const double w = (off[6] - off[0]) / 2;  // width of one strip cell

  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= g.ny; ++k) {
      if (j <= curved) {
        const Long sector = (j - 1) / perArc;
        const Long place = j % perArc == 0 ? perArc : j % perArc;
        StoreShapeCell(ctx, j, k, CurvedCell(ctx, g, place, k, off[sector + 1]));
      } else {
        const double xc = j == curved + 1 ? off[0] + w / 2 : off[0] + 3 * w / 2;
        StoreShapeCell(ctx, j, k, FlatCell(g, k, xc, 0, w / 2, 0, w * g.dz, Point3{0, 1, 0}));
      }
    }
  FinishCylShape(ctx, g);
}

}  // namespace qel
