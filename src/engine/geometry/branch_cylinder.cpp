// Cylindrical shells about the local z axis (cylellipse stretches every y),
// and the concentric volume layers a last cylinder line may ask for: each
// layer is a primitive of its own in the rows after the line's.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/prim_type.h"
#include "engine/geometry/branches.h"
#include "engine/geometry/revolution_cells.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

constexpr Long kMaxLayers = 10;

}  // namespace

void BuildCylinder(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const Long p = ctx.prim;

  const double nx = Stored(spec.cellsNx);
  const double ny = Stored(spec.cellsNy);
  const double radius = spec.sizeX;
  const double height = spec.sizeY;
  const double e = spec.primType == "CYLELLIPSE" ? spec.sizeExtra(1) : 1.0;

  // Above 1 the integer part of Percent counts layers and the rest is the fraction of a turn.
  double fraction = spec.percent;
  double layersAsked = 0;
  Long layers = 1;
  if (fraction > 1) {
    layersAsked = std::floor(fraction);
    fraction -= layersAsked;
    if (fraction == 0) fraction = 1;
    layers = static_cast<Long>(std::min<double>(layersAsked, kMaxLayers));
  }

  // The counts, the radius and e divide below: refuse them before any cell is written.
  if (nx == 0 || ny == 0 || radius == 0 || e == 0) throw DivisionByZeroError();
  RequireRoom(ctx, p, p + layers - 1, nx, ny);

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  if (layersAsked > 0) WriteHeader(ctx, p, headerfield::TypeValue, layersAsked);
  spec.percent = fraction;
  ctx.genCount = layers;
  const double layerStep = layers > 1 ? radius / layers : 2 * radius;

  // Layers go into the rows after the line; only the last line's survive the
  // lines built after it.
  ctx.state.builderErrorFlag = 0;
  if (layers > 1 && p != ctx.nPrim) {
    ctx.state.builderErrorFlag = 1;
    ctx.env.port.messageBox(ctx.linePrefix() +
                                "error If cellrVolume > 1 Then If i <> numberPrimWithVolumic::::  this shall be the "
                                "last primitive",
                            "", MsgButtons::OK, MsgIcon::Critical);
  }
  if (ctx.state.builderErrorFlag == 1) ShowAbortPrompt(ctx.env.port);

  const bool arcCells = ctx.state.compatRelease.arcCells();
  for (Long layer = 0; layer < layers; ++layer) {
    const Long q = p + layer;
    WriteHeader(ctx, q, headerfield::Nx, nx);
    WriteHeader(ctx, q, headerfield::Ny, ny);
    const double dphi = 2 * kPi * fraction / nx;
    const double dz = height / ny;
    const double rk = layerStep / 2 + (layers - 1 - layer) * layerStep;
    spec.sizeX = rk;

    WriteHeader(ctx, q, headerfield::Step1, deg(ctx.env, dphi));
    if (ctx.state.compatRelease.listsRowHeight()) {
      WriteHeader(ctx, q, headerfield::Step2, dz);
      WriteHeader(ctx, q, headerfield::Radius, rk);
    } else {
      WriteHeader(ctx, q, headerfield::Step2, layerStep);
    }
    WriteHeader(ctx, q, headerfield::First1, deg(ctx.env, dphi / 2));
    WriteHeader(ctx, q, headerfield::First2, dz / 2);
    WriteHeader(ctx, q, headerfield::Unit1, 2);
    WriteHeader(ctx, q, headerfield::Unit2, 1);
    WriteHeader(ctx, q, headerfield::TypeCode, primtype::kCylinder);

    if (layers > 1) ctx.primNames(q) = ctx.primNames(p) + "__" + std::to_string(layer + 1);
    // Only the line's own shell has an outline.
    if (layer > 0) SetOutlineCount(ctx, q, 0);

    const double area = arcCells ? dphi * rk * dz : 2 * std::sin(dphi / 2) * rk * dz;
    for (Long j = 1; j <= LastIndex(nx); ++j) {
      const double phic = dphi / 2 + (j - 1) * dphi;
      const double phi0 = (j - 1) * dphi;
      const double phi1 = j * dphi;
      for (Long k = 1; k <= LastIndex(ny); ++k) {
        const double zc = Stored(dz / 2 + (k - 1) * dz);
        const double xc = rk * std::cos(phic);
        const double yc = e * rk * std::sin(phic);
        // The normal and the area are those of the circle, whatever e.
        const Vec3 normal(xc / rk, yc / (rk * e), 0);
        const std::array<Vec3, 4> c{
            StoredVec(rk * std::cos(phi0), e * rk * std::sin(phi0), zc - dz / 2),
            StoredVec(rk * std::cos(phi1), e * rk * std::sin(phi1), zc - dz / 2),
            StoredVec(rk * std::cos(phi1), e * rk * std::sin(phi1), zc + dz / 2),
            StoredVec(rk * std::cos(phi0), e * rk * std::sin(phi0), zc + dz / 2),
        };
        Vec3 centre(xc, yc, zc);
        if (!arcCells) {
          // The mean of the corners, accumulated in single precision: on the chord, not the arc.
          for (int axis = 1; axis <= 3; ++axis) {
            float sum = 0;
            for (const Vec3& corner : c) sum = static_cast<float>(sum + corner(axis) / 4);
            centre(axis) = sum;
          }
        }
        WriteCell(ctx, q, j, k, ToPoint(centre), area, ToPoint(normal), ToPoints(c));
      }
    }
  }

  WriteStripOutline(ctx, p, nx, ny);
}

}  // namespace qel
