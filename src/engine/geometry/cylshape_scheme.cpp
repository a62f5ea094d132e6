/*
 * Shares the building steps of the cylinder-shape families. MakeCylShapeGrid runs first, since
 * every other function reads its steps. WriteCylShapeHeader records the curved column count.
 * CurvedCell or FlatCell build each cell, which StoreShapeCell writes. FinishCylShape then fills
 * the outlines from the stored corners and puts the full column count in Nx. Release compatibility
 * flags pick several of these values.
 */
#include "engine/geometry/cylshape_scheme.h"

#include <cmath>

#include "engine/core/cell_counts.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"

namespace qel {

CylShapeGrid MakeCylShapeGrid(const ParsedSpec& spec, Long nx, Long curved, Long perArc, Long ny) {
  CylShapeGrid g;
  g.radius = spec.sizeX;
  g.height = spec.sizeY;
  g.percent = spec.percent;
  g.nx = nx;
  g.ny = ny;
  g.curved = curved;
  g.perArc = perArc;
  // The normals later divide by the radius, so a zero radius is raised here too; nx and curved are
  // not checked.
  if (ny == 0 || perArc == 0 || g.radius == 0) throw DivisionByZeroError();
  // For example, percent 0.5 and perArc 8 give dphi = 2π·0.5/8 = π/8, that is 22.5 degrees.
  g.dphi = 2 * kPi * g.percent / perArc;
  g.dz = g.height / ny;
  return g;
}

void WriteCylShapeHeader(BranchContext& ctx, const CylShapeGrid& g, double typeCode) {
  const Long p = ctx.prim;
  // Nx holds only the curved columns until FinishCylShape replaces it with g.nx.
  WriteHeader(ctx, p, headerfield::Nx, g.curved);
  WriteHeader(ctx, p, headerfield::Ny, g.ny);
  WriteHeader(ctx, p, headerfield::Step1, deg(ctx.env, g.dphi));
  if (ctx.state.compatRelease.listsRowHeight()) {
    WriteHeader(ctx, p, headerfield::Step2, g.dz);
    WriteHeader(ctx, p, headerfield::Radius, g.radius);
  } else {
    WriteHeader(ctx, p, headerfield::Step2, 2 * g.radius);
  }
  WriteHeader(ctx, p, headerfield::First1, deg(ctx.env, g.dphi / 2));
  WriteHeader(ctx, p, headerfield::First2, g.dz / 2);
  WriteHeader(ctx, p, headerfield::Unit1, 2);
  WriteHeader(ctx, p, headerfield::Unit2, 1);
  WriteHeader(ctx, p, headerfield::TypeCode, typeCode);
}

ShapeCell CurvedCell(const BranchContext& ctx, const CylShapeGrid& g, Long a, Long k, double xAxis) {
  const double r = g.radius;
  const double phic = g.dphi / 2 + (a - 1) * g.dphi;
  const double zc = g.dz / 2 + (k - 1) * g.dz;
  const double z0 = zc - g.dz / 2, z1 = zc + g.dz / 2;
  ShapeCell c;
  const double x = r * std::cos(phic), y = r * std::sin(phic);
  c.centre = Point3{x + xAxis, y, zc};
  // This is arc length times height when arcCells holds, else chord times height: dphi = π/2, r =
  // 1, dz = 1 gives 1.571 against 1.414.
  c.area = ctx.state.compatRelease.arcCells() ? g.dphi * r * g.dz : 2 * std::sin(g.dphi / 2) * r * g.dz;
  c.normal = Point3{x / r, y / r, 0};
  const double phi0 = (a - 1) * g.dphi, phi1 = a * g.dphi;
  const double x0 = r * std::cos(phi0) + xAxis, y0 = r * std::sin(phi0);
  const double x1 = r * std::cos(phi1) + xAxis, y1 = r * std::sin(phi1);
  c.corners = {Point3{x0, y0, z0}, Point3{x1, y1, z0}, Point3{x1, y1, z1}, Point3{x0, y0, z1}};
  return c;
}

ShapeCell FlatCell(const CylShapeGrid& g, Long k, double xq, double yq, double hx, double hy, double area,
                   const Point3& normal) {
  const double zc = g.dz / 2 + (k - 1) * g.dz;
  const double z0 = zc - g.dz / 2, z1 = zc + g.dz / 2;
  ShapeCell c;
  c.centre = Point3{xq, yq, zc};
  c.area = area;
  c.normal = normal;
  c.corners = {Point3{xq - hx, yq - hy, z0}, Point3{xq + hx, yq + hy, z0}, Point3{xq + hx, yq + hy, z1},
               Point3{xq - hx, yq - hy, z1}};
  return c;
}

void StoreShapeCell(BranchContext& ctx, Long j, Long k, ShapeCell cell) {
  if (!ctx.state.compatRelease.arcCells()) {
    // Each corner is cast to float and quartered before adding, so the sum can differ in the last
    // bits from a double-precision mean.
    float mx = 0, my = 0, mz = 0;
    for (const Point3& q : cell.corners) {
      mx += static_cast<float>(q.x) / 4;
      my += static_cast<float>(q.y) / 4;
      mz += static_cast<float>(q.z) / 4;
    }
    cell.centre = Point3{mx, my, mz};
  }
  WriteCell(ctx, ctx.prim, j, k, cell.centre, cell.area, cell.normal, cell.corners);
}

void FinishCylShape(BranchContext& ctx, const CylShapeGrid& g) {
  SetOutlineCount(ctx, ctx.prim, g.nx);
  // Strips are copied from the stored corners, so every column's cells must be stored before this
  // loop.
  for (Long m = 1; m <= g.nx; ++m) FillStripOutline(ctx.cellCorners, ctx.primOutline, ctx.prim, m, g.ny);
  WriteHeader(ctx, ctx.prim, headerfield::Nx, g.nx);
}

}  // namespace qel
