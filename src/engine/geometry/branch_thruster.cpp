// The thruster's own primitive: cell (1, 1) is the exit point and every
// normal is the thruster's axis, so the line's terms place both. The other
// cells are points on a cone opening from the exit point along the axis.
#include <cmath>

#include "engine/geometry/branches.h"
#include "engine/geometry/revolution_cells.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"

namespace qel {

void BuildThruster(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const Long p = ctx.prim;

  const double nx = Stored(spec.cellsNx);
  const double ny = Stored(spec.cellsNy);
  const double coneRadius = spec.sizeX;
  const double coneLength = spec.sizeY;
  // The counts and the cone length divide below: refuse them before any cell is written.
  if (nx == 0 || ny == 0 || coneLength == 0) throw DivisionByZeroError();
  RequireRoom(ctx, p, p, nx, ny);

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  // Always a full turn, whatever the previous line left in Percent.
  spec.percent = 1;
  WriteHeader(ctx, p, headerfield::TypeValue, spec.percent);

  auto& cells = ctx.cellTable;
  auto& corners = ctx.cellCorners;
  const double dphi = 2 * kPi * Stored(spec.percent) / nx;
  const double dz = coneLength / ny;
  for (Long j = 1; j <= LastIndex(nx); ++j) {
    for (Long k = 1; k <= LastIndex(ny); ++k) {
      const double z = (k - 1) * dz;
      const double phi = (j - 1) * dphi;
      const double r = coneRadius * z / coneLength;
      const double ring = dphi * coneRadius * dz / coneLength;
      const double area = (dphi * coneRadius * z / coneLength) * std::sqrt(dz * dz + ring * ring);
      const float point[3] = {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
                              static_cast<float>(z)};
      const float axis[3] = {0, 0, 1};
      for (int a = 0; a < 3; ++a) {
        cells.set(p, j, k, cellfield::CentreX + a, point[a]);
        cells.set(p, j, k, cellfield::NormalX + a, axis[a]);
        // Two points instead of four corners: the cell's point and one metre along the axis.
        corners.set(p, j, k, CornerField(1, a), point[a]);
        corners.set(p, j, k, CornerField(2, a), axis[a]);
      }
      cells.set(p, j, k, cellfield::Area, static_cast<float>(area));
      cells.set(p, j, k, cellfield::Distance, 0);
    }
  }
  if (LastIndex(nx) >= 1 && LastIndex(ny) >= 1) {
    cells.set(p, 1, 1, cellfield::CentreX, 0);
    cells.set(p, 1, 1, cellfield::CentreY, 0);
  }

  WriteStripOutline(ctx, p, nx, ny);
}

}  // namespace qel
