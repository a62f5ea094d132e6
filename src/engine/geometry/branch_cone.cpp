// Cones, truncated cones and discs: surfaces whose radius changes linearly
// along the local z axis, r(z) = z kr + r0. A disc is a cone 1 mm high whose
// radius runs from the inner to the outer radius.
#include <cmath>

#include "engine/core/prim_type.h"
#include "engine/geometry/branches.h"
#include "engine/geometry/revolution_cells.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"

namespace qel {

namespace {

constexpr double kDiscHeight = 0.001;
// The cone cells are flat to single precision; beyond this the normal is suspect.
constexpr double kConeNormalTolerance = 0.01;

// The surface normal of the cone at angle phi, used where the cell is too
// degenerate for the corner rule: towards the axis (and up) while the radius
// grows with z, away from it while it shrinks, radially outward on a cylinder.
Vec3 ConeSurfaceNormal(double phi, double kr) {
  const double s = kr > 0 ? 1.0 : -1.0;
  Vec3 n(-s * std::cos(phi), -s * std::sin(phi), std::fabs(kr));
  NormaliseInPlace(n);
  return n;
}

}  // namespace

void BuildConeDisc(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const Long p = ctx.prim;
  const bool disc = spec.primType == "DISC";
  const bool con2 = spec.primType == "CON2";

  const double nx = Stored(spec.cellsNx);
  const double ny = Stored(spec.cellsNy);
  const double radius = spec.sizeX;
  const double height = disc ? kDiscHeight : spec.sizeY;
  // The counts and the height divide below: refuse them before any cell is written.
  if (nx == 0 || ny == 0 || height == 0) throw DivisionByZeroError();
  RequireRoom(ctx, p, p, nx, ny);

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  if (spec.percent > 1) spec.percent = 1;
  WriteHeader(ctx, p, headerfield::TypeValue, spec.percent);

  double r0 = 0;
  if (disc) {
    r0 = spec.sizeY;
    spec.sizeY = kDiscHeight;
  } else if (con2) {
    r0 = radius - std::tan(kDegree * spec.sizeExtra(1)) * height;
  }

  const double dphi = 2 * kPi * Stored(spec.percent) / nx;
  const double dz = height / ny;
  const double kr = (radius - r0) / height;
  const double dr = dz * kr;
  const auto radiusAt = [&](double z) { return z * kr + r0; };

  WriteHeader(ctx, p, headerfield::Step1, deg(ctx.env, dphi));
  WriteHeader(ctx, p, headerfield::Step2, dr);
  WriteHeader(ctx, p, headerfield::First1, deg(ctx.env, dphi / 2));
  WriteHeader(ctx, p, headerfield::First2, radiusAt(dz / 2));
  WriteHeader(ctx, p, headerfield::Unit1, 2);
  WriteHeader(ctx, p, headerfield::Unit2, 4);
  WriteHeader(ctx, p, headerfield::TypeCode, disc ? primtype::kDisc : primtype::kCone);

  const Long jLast = LastIndex(nx);
  for (Long k = 1; k <= LastIndex(ny); ++k) {
    // Corner heights come from the stored centre height; radii from the stored corner heights.
    const auto [zLow, zHigh] = RingEdgeHeights(k, dz);
    const double rLow = radiusAt(zLow);
    const double rHigh = radiusAt(zHigh);
    std::array<Vec3, 4> firstCorners{};

    for (Long j = 1; j <= jLast; ++j) {
      const double phi0 = (j - 1) * dphi;
      const double phi1 = j * dphi;
      const std::array<Vec3, 4> c = RingSectorCorners(phi0, phi1, rLow, zLow, rHigh, zHigh);
      const Vec3 centre =
          StoredVec((c[0](1) + c[1](1) + c[2](1) + c[3](1)) / 4, (c[0](2) + c[1](2) + c[2](2) + c[3](2)) / 4,
                    (c[0](3) + c[1](3) + c[2](3) + c[3](3)) / 4);

      // On a cylinder (a con2 of half-angle 0) corners 2 and 4 face each other
      // across the centre and the rule gives only rounding noise.
      const double phic = dphi / 2 + (j - 1) * dphi;
      Vec3 normal;
      bool checkable = true;
      if (kr == 0) {
        normal = ConeSurfaceNormal(phic, kr);
      } else {
        normal = Cross(c[1] - centre, c[3] - centre);
        if (!NormaliseInPlace(normal)) {
          normal = ConeSurfaceNormal(phic, kr);
          checkable = false;
        }
      }
      if (checkable) CheckNormalPerpendicular(ctx, c[0], centre, normal, kConeNormalTolerance, "faute x12 ");

      WriteCell(ctx, p, j, k, ToPoint(centre), 0, ToPoint(normal), ToPoints(c));
      if (j == 1) firstCorners = c;
    }
    // Every sector of a ring is the same cell turned: they share sector 1's area.
    const double area = TwoTriangleArea(firstCorners);
    for (Long j = 1; j <= jLast; ++j) ctx.cellTable.set(p, j, k, cellfield::Area, static_cast<float>(area));
  }

  WriteStripOutline(ctx, p, nx, ny);
}

}  // namespace qel
