// Caps of an ellipsoid of revolution about the local z axis, from the lower
// pole at the origin up to a chosen height: sphere, ellipsoid, and the
// ellipsoidal cap that stands in for a paraboloid.
#include <algorithm>
#include <cmath>

#include "engine/core/prim_type.h"
#include "engine/geometry/branches.h"
#include "engine/geometry/revolution_cells.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// The cap cells are checked tighter than the cones, as far as the Single
// values allow (CapNormalTolerance).
constexpr double kCapNormalTolerance = 0.000001;
// Heights this close to the pole count as their magnitude.
constexpr double kPoleHeight = 0.000001;

const char* const kHeightWarning = "warning : Sphere or ellipsoid not well defined,";

void WarnHeightTruncated(BranchContext& ctx, const char* which) {
  ctx.env.port.messageBox(Text(kHeightWarning) + " Height truncated to the " + which, "WARNING", MsgButtons::OK,
                          MsgIcon::Information);
  PetiteErreur(ctx.env.port, kHeightWarning);
}

}  // namespace

void BuildSphereEllipsoidParaboloid(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const Long p = ctx.prim;

  const double nx = Stored(spec.cellsNx);
  const double ny = Stored(spec.cellsNy);
  double a = spec.sizeX;
  double c = spec.sizeX;
  if (spec.primType == "ELLI") {
    c = spec.sizeExtra(1);
  } else if (spec.primType == "PAR") {
    c = 4 * spec.sizeY;
  }
  // The counts and c divide below: refuse them before any cell is written.
  if (nx == 0 || ny == 0 || c == 0) throw DivisionByZeroError();
  RequireRoom(ctx, p, p, nx, ny);
  // The paraboloid's rim, SizeX, lies at the height SizeY.
  if (spec.primType == "PAR") a = spec.sizeX / std::sqrt(1 - std::pow(spec.sizeY / c - 1, 2));

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  if (spec.percent > 1) spec.percent = 1;
  WriteHeader(ctx, p, headerfield::TypeValue, spec.percent);

  double height = spec.sizeY;
  if (height > 2 * c) {
    height = 2 * c;
    WarnHeightTruncated(ctx, "maximum");
  }
  if (height < -2 * c) {
    height = -2 * c;
    WarnHeightTruncated(ctx, "minimum negative");
  }
  spec.sizeY = height;

  const double dphi = 2 * kPi * Stored(spec.percent) / nx;
  const double dz = height / ny;
  WriteHeader(ctx, p, headerfield::Step1, deg(ctx.env, dphi));
  WriteHeader(ctx, p, headerfield::Step2, dz);
  WriteHeader(ctx, p, headerfield::First1, a);
  WriteHeader(ctx, p, headerfield::First2, c);
  WriteHeader(ctx, p, headerfield::Unit1, 2);
  WriteHeader(ctx, p, headerfield::Unit2, 4);
  WriteHeader(ctx, p, headerfield::TypeCode, primtype::kCap);

  // The radicand is clamped at 0: a Single height at the closing pole may pass
  // 2c by a rounding step, and a negative height lies outside the body.
  const auto radiusAt = [&](double z) {
    if (std::fabs(z) < kPoleHeight) z = std::fabs(z);
    const double t = z / c - 1;
    return a * std::sqrt(std::max(0.0, 1 - t * t));
  };
  const Vec3 bodyCentre(0, 0, c);

  const Long jLast = LastIndex(nx);
  for (Long k = 1; k <= LastIndex(ny); ++k) {
    const auto [zLow, zHigh] = RingEdgeHeights(k, dz);
    const double rLow = radiusAt(zLow);
    const double rHigh = radiusAt(zHigh);
    std::array<Vec3, 4> firstCorners{};

    for (Long j = 1; j <= jLast; ++j) {
      const double phi0 = (j - 1) * dphi;
      const double phi1 = j * dphi;
      const std::array<Vec3, 4> q = RingSectorCorners(phi0, phi1, rLow, zLow, rHigh, zHigh);
      // The mean accumulates in single precision, a quarter of a corner at a time.
      Vec3 centre;
      for (int axis = 1; axis <= 3; ++axis) {
        float sum = 0;
        for (const Vec3& corner : q) sum = static_cast<float>(sum + corner(axis) / 4);
        centre(axis) = sum;
      }

      // Into the body. At the pole corners 1 and 2 coincide and the cell is a
      // triangle: its diagonals give the normal, the same way round.
      Vec3 normal = Cross(q[0] - q[1], q[2] - q[1]);
      bool checkable = NormaliseInPlace(normal);
      if (!checkable) {
        normal = -Cross(q[2] - q[0], q[3] - q[1]);
        checkable = NormaliseInPlace(normal);
      }
      if (!checkable) {
        // A cell shrunk onto the axis (a cap cut below the pole): towards the body's centre.
        normal = bodyCentre - centre;
        if (!NormaliseInPlace(normal)) normal = Vec3(0, 0, 1);
      }
      if (checkable)
        CheckNormalPerpendicular(ctx, q[0], centre, normal, CapNormalTolerance(q, centre, kCapNormalTolerance),
                                 "faute x13 ");

      WriteCell(ctx, p, j, k, ToPoint(centre), 0, ToPoint(normal), ToPoints(q));
      if (j == 1) firstCorners = q;
    }
    const double area = TwoTriangleArea(firstCorners);
    for (Long j = 1; j <= jLast; ++j) ctx.cellTable.set(p, j, k, cellfield::Area, static_cast<float>(area));
  }

  WriteStripOutline(ctx, p, nx, ny);
}

}  // namespace qel
