#include <array>

#include "engine/geometry/branches.h"
#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/cylshape_scheme.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

struct Plate {
  double xq, yq;  // centre in the section plane
  double hx, hy;  // half-extents across the section
  double width;   // across the section, for the area
  Point3 normal;
};

// Three plates facing +y and a wall facing +x, in multiples of the radius.
// The B forms move plate 1 under the shell's far side, and plates 3 and the
// wall further out.
std::array<Plate, 4> Plates(double r, bool bForm) {
  const double w = 30 * r;  // width of plate 2
  const Point3 up{0, 1, 0}, side{1, 0, 0};
  // Plate 1 of the B forms is 2 R wide by its area; its corners span the
  // same width, so that the ray tests and the drawing see the surface that
  // carries the fluxes.
  const Plate plate1 = bForm ? Plate{-1.5 * r, -r, r, 0, 2 * r, up} : Plate{7 * r, -r, 7 * r, 0, 14 * r, up};
  return {plate1,
          Plate{0, -2 * r, w / 2, 0, w, up},
          Plate{bForm ? -w / 4 - 6.5 * r : -w / 4 - r, 2 * r, w / 4, 0, w / 2, up},
          Plate{bForm ? -8 * r : -r, 0, 0, 2 * r, 4 * r, side}};
}

}  // namespace

// A shell over a fraction of a turn with four flat plates, one column each.
void BuildCylShape4(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const bool bForm = Right(spec.primType, 2) == "4B";
  // At least one curved column beside the four plates.
  if (spec.cellsNx < 5) spec.cellsNx = 5;
  const Long nx = WholeCount(spec.cellsNx);
  const Long curved = nx - 4;
  const CylShapeGrid g = MakeCylShapeGrid(spec, nx, curved, curved, WholeCount(spec.cellsNy));
  WriteCylShapeHeader(ctx, g, bForm ? primtype::kCylShape4B : primtype::kCylShape4);

  const std::array<Plate, 4> plates = Plates(g.radius, bForm);
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= g.ny; ++k) {
      if (j <= curved) {
        StoreShapeCell(ctx, j, k, CurvedCell(ctx, g, j, k, 0));
      } else {
        const Plate& q = plates[static_cast<std::size_t>(j - curved - 1)];
        StoreShapeCell(ctx, j, k, FlatCell(g, k, q.xq, q.yq, q.hx, q.hy, q.width * g.dz, q.normal));
      }
    }
  FinishCylShape(ctx, g);
}

}  // namespace qel
