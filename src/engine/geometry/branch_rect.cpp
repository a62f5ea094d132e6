#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/branches.h"
#include "engine/geometry/column_sweep.h"
#include "engine/geometry/fixed_bounds.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// The corners of a flat cell of width w and height h centred at (x, y, z).
std::array<Point3, 4> FlatCorners(double x, double y, double z, double w, double h) {
  return {Point3{x - w / 2, y - h / 2, z}, Point3{x + w / 2, y - h / 2, z}, Point3{x + w / 2, y + h / 2, z},
          Point3{x - w / 2, y + h / 2, z}};
}

// A flat cell of width w and height h centred at (x, y, z), normal along z.
void WriteFlatCell(BranchContext& ctx, Long j, Long k, double x, double y, double z, double w, double h,
                   double normalZ) {
  WriteCell(ctx, ctx.prim, j, k, Point3{x, y, z}, w * h, Point3{0, 0, normalZ}, FlatCorners(x, y, z, w, h));
}

// Shown once per primitive; a repeat for a further column is only logged.
void ReportCoherence(BranchContext& ctx, bool& shown, const Text& text) {
  if (shown) {
    PetiteErreur(ctx.env.port, "_" + text);
    return;
  }
  shown = true;
  ctx.env.port.messageBox(text, "Difficult problem", MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(ctx.env.port);
}

}  // namespace

void BuildRect(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& s = ctx.spec;
  const Long p = ctx.prim;
  const double nx = s.cellsNx, ny = s.cellsNy;
  const bool isFree = s.primType == "RECTFREE";
  // A zero count is a division by zero: nothing of the primitive is written.
  if (nx == 0 || ny == 0) throw DivisionByZeroError();

  double x1 = s.sizeE1, x2 = s.sizeE2, y1 = s.sizeE3, y2 = s.sizeE4;
  if (!isFree) {
    x1 = -s.sizeX / 2;
    x2 = s.sizeX / 2;
    y1 = -s.sizeY / 2;
    y2 = s.sizeY / 2;
  }
  s.sizeX = x2 - x1;
  s.sizeY = y2 - y1;
  const double dx = s.sizeX / nx, dy = s.sizeY / ny;

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  WriteHeader(ctx, p, headerfield::TypeValue, s.percent);
  WriteHeader(ctx, p, headerfield::Step1, -dx);
  WriteHeader(ctx, p, headerfield::Step2, dy);
  WriteHeader(ctx, p, headerfield::First1, x2 - dx / 2);
  WriteHeader(ctx, p, headerfield::First2, y1 + dy / 2);
  WriteHeader(ctx, p, headerfield::Unit1, 1);
  WriteHeader(ctx, p, headerfield::Unit2, 1);
  WriteHeader(ctx, p, headerfield::TypeCode, isFree ? primtype::kRectFree : primtype::kRect);

  // Columns run from +X to -X, rows from -Y to +Y.
  const Long lastJ = LoopCount(nx), lastK = LoopCount(ny);
  const bool inside =
      SweepInside(p, lastJ, lastK, {{ctx.cellTable, kCellWriterFields}, {ctx.cellCorners, kCornerWriterFields}});
  // The column may run after this returns (held sweeps): it copies what it
  // needs of this call.
  const auto cellX = [x2, dx](Long j) { return x2 - dx / 2 - (j - 1) * dx; };
  const auto cellY = [y1, dy](Long k) { return y1 + dy / 2 + (k - 1) * dy; };
  SweepColumns(ctx.sweeps, p, lastJ, lastK, {{ctx.cellTable, kCellWriterFields}, {ctx.cellCorners, kCornerWriterFields}},
                [&ctx, p, lastK, dx, dy, inside, cellX, cellY](Long j) {
                  const double x = cellX(j);
                  if (inside) {
                    CellColumn column(ctx, p, j, lastK);
                    for (Long k = 1; k <= lastK; ++k) {
                      const double y = cellY(k);
                      column.write(k, Point3{x, y, 0}, dx * dy, Point3{0, 0, 1}, FlatCorners(x, y, 0, dx, dy));
                    }
                    return;
                  }
                  for (Long k = 1; k <= lastK; ++k) WriteFlatCell(ctx, j, k, x, cellY(k), 0, dx, dy, 1);
                });

  SetOutlineCount(ctx, p, 1);
  if (!inside) return FillSheetOutline(ctx.cellCorners, ctx.primOutline, p, 1, lastJ, 1, lastK);
  // The sheet's outline from the corners the sweep writes (it may not have
  // run yet): those of cells (lastJ, 1), (1, 1), (1, lastK) and (lastJ, lastK),
  // each stored as a Single as there.
  const std::array<Point3, 4> outline = {
      FlatCorners(cellX(lastJ), cellY(1), 0, dx, dy)[0], FlatCorners(cellX(1), cellY(1), 0, dx, dy)[1],
      FlatCorners(cellX(1), cellY(lastK), 0, dx, dy)[2], FlatCorners(cellX(lastJ), cellY(lastK), 0, dx, dy)[3]};
  SetSheetOutline(ctx.primOutline, p, 1, outline);
}

void BuildRect2Sides(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& s = ctx.spec;
  const Long p = ctx.prim;
  const double nx = s.cellsNx, ny = s.cellsNy;
  const double x1 = s.sizeE1, x2 = s.sizeE2, y1 = s.sizeE3, y2 = s.sizeE4;
  const double qx = s.sizeExtra(1), qy = s.sizeExtra(2), g = s.sizeExtra(3);

  const double lx = x2 - x1, ly = y2 - y1;
  // Rows per sheet; the first sheet's normal points away from the second.
  const double n = g == 0 ? ny : std::floor(ny / 2);
  const double sign = g > 0 ? -1 : 1;
  const double a = std::floor(nx / 2), b = nx - a;
  const double sumX = qx == 1 ? nx : (1 - std::pow(qx, a)) / (1 - qx) + (1 - std::pow(qx, b)) / (1 - qx);
  const double sumY = qy == 1 ? n : (1 - std::pow(qy, n)) / (1 - qy);
  // Divisions the widths and heights rest on: checked before anything is written.
  if (sumX == 0 || sumY == 0) throw DivisionByZeroError();
  const double dx0 = lx / sumX, dy0 = ly / sumY;

  // Widths grow from both edges towards the middle, heights from y1 on.
  const Long lastJ = LoopCount(nx), lastR = LoopCount(n);
  std::vector<double> width(static_cast<std::size_t>(lastJ) + 1), height(static_cast<std::size_t>(lastR) + 1);
  for (Long j = 1; j <= lastJ; ++j) width[j] = j <= b ? dx0 * std::pow(qx, j - 1) : dx0 * std::pow(qx, nx - j);
  for (Long r = 1; r <= lastR; ++r) height[r] = dy0 * std::pow(qy, r - 1);
  for (double w : width)
    if (!std::isfinite(w)) throw OverflowError();
  for (double h : height)
    if (!std::isfinite(h)) throw OverflowError();
  // Whether every cell's area, stored as a Single, is finite: the largest
  // width times the largest height is. A sheet whose areas are not is taken
  // out by the builder once written (finite_cells.h), so its sums are not
  // checked against its sides: at such sizes their rounding passes any
  // tolerance, and the person is told of the areas alone.
  const auto largest = [](const std::vector<double>& v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
  };
  const bool areasHeld = std::isfinite(static_cast<float>(largest(width) * largest(height)));

  s.sizeX = lx;
  s.sizeY = ly;
  const double rows = g == 0 ? ny : 2 * n;
  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, rows);
  WriteHeader(ctx, p, headerfield::TypeValue, s.percent);
  WriteHeader(ctx, p, headerfield::Step1, -dx0);
  WriteHeader(ctx, p, headerfield::Step2, dy0);
  WriteHeader(ctx, p, headerfield::First1, x2 - dx0 * std::pow(qx, b) / 2);
  WriteHeader(ctx, p, headerfield::First2, y1 + dy0 / 2);
  WriteHeader(ctx, p, headerfield::Unit1, 1);
  WriteHeader(ctx, p, headerfield::Unit2, 1);
  WriteHeader(ctx, p, headerfield::TypeCode,
              g == 0 ? primtype::kOneSheetTwoSides : (g > 0 ? primtype::kTwoSheetsAbove : primtype::kTwoSheets));

  const Long lastK = LoopCount(rows);
  bool potentialSkipped = false, coherenceShown = false;
  double widthSum = 0;
  for (Long j = 1; j <= lastJ; ++j) {
    const double x = x2 - widthSum - width[j] / 2;
    widthSum += width[j];
    double heightSum = 0, y = y1;
    for (Long k = 1; k <= lastK; ++k) {
      const bool second = k > lastR;
      const Long r = second ? k - lastR : k;
      if (k == lastR + 1) y = y1;  // the second sheet starts again at y1
      const double h = height[r];
      const double yc = y + h / 2;
      y += h;
      heightSum += h;
      WriteFlatCell(ctx, j, k, x, yc, second ? g : 0, width[j], h, second ? -sign : sign);
      if (p <= kFixedPrimLast && j <= kPotentialCells && k <= kPotentialCells) {
        ctx.state.potentialCoords(p, j, k, potentialfield::LocalX) = static_cast<float>(x);
        ctx.state.potentialCoords(p, j, k, potentialfield::LocalY) = static_cast<float>(yc);
      } else {
        potentialSkipped = true;
      }
    }
    const double expected = g == 0 ? ly : 2 * ly;
    if (areasHeld && std::fabs(heightSum - expected) > 1e-8) {
      ReportCoherence(ctx, coherenceShown, g == 0 ? ctx.linePrefix() + " Problem coherence, see tavrin" : "Problem coherence, see tavrin");
    }
  }
  bool widthShown = false;
  if (areasHeld && std::fabs(widthSum - lx) > 1e-8)
    ReportCoherence(ctx, widthShown, ctx.linePrefix() + "Problem coherence, see tavrin");
  if (potentialSkipped) {
    ReportFixedBound(ctx.env.port, ctx.state.potentialCoordsBoundWarned,
                     ctx.linePrefix() + "potential coordinates kept for primitives up to 100 and 72 x 72 cells only;"
                                        " primitive " + std::to_string(p) + " is not kept whole");
  }

  if (g == 0) {
    SetOutlineCount(ctx, p, 1);
    FillSheetOutline(ctx.cellCorners, ctx.primOutline, p, 1, lastJ, 1, lastK);
  } else {
    SetOutlineCount(ctx, p, 2);
    FillSheetOutline(ctx.cellCorners, ctx.primOutline, p, 1, lastJ, 1, lastR);
    FillSheetOutline(ctx.cellCorners, ctx.primOutline, p, 2, lastJ, lastR + 1, 2 * lastR);
  }
}

}  // namespace qel
