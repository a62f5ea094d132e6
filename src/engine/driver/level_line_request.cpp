#include "engine/driver/level_line_request.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "numerics/vb_text.h"
#include "numerics/vector_double.h"
#include "numerics/warning_log.h"

namespace qel {

Text QuantityUnitText(const Text& name) {
  const std::size_t k = InStrRev(name, "(");
  const Text after = k > 0 ? Mid(name, k + 1) : name;
  return after.empty() ? after : after.substr(0, after.size() - 1);
}

namespace {

// Whether the coordinates stay put along a row or column of the given
// length: within a millionth of it, the rounding of a turn by a right angle.
bool StaysPut(const VbArray<double, 1>& v, double length) {
  double lo = v(v.lbound(1)), hi = lo;
  for (Long i = v.lbound(1); i <= v.ubound(1); ++i) {
    lo = std::min(lo, v(i));
    hi = std::max(hi, v(i));
  }
  return hi - lo <= 1e-6 * length;
}

// The distance from cell (1, 1) along the centres of the first row (cells
// (i, 1)) or the first column (cells (1, j)), cell to cell: it grows along a
// curved row too.
VbArray<double, 1> DistancesAlong(const CellTable& t, Long p, Long n, bool row) {
  VbArray<double, 1> d(Bounds{1, n});
  d(1) = 0;
  for (Long k = 2; k <= n; ++k) {
    const Vec3 from = row ? t.centre(p, k - 1, 1) : t.centre(p, 1, k - 1);
    const Vec3 to = row ? t.centre(p, k, 1) : t.centre(p, 1, k);
    d(k) = d(k - 1) + normseule(to - from);
  }
  return d;
}

}  // namespace

void RequestLevelLines(DriverServices& s, Long primCount) {
  s.window.setLevelLinePictureVisible(false);
  const Long p = s.process.levelLinePrim;
  if (!(p > 0)) return;
  const ModelTables& m = s.run.model;
  if (p > primCount || !m.cellTable.contains(p, 0, 0, headerfield::Nx)) {
    PetiteErreur(s.port, "_Level lines: primitive " + std::to_string(p) + " is not in the model");
    return;
  }
  // Level lines need a grid of at least two cells each way; a primitive of one
  // row or column (the thruster, a single cell) has none to trace.
  const Long nx = TruncatedCount(m.cellTable.header(p, headerfield::Nx));
  const Long ny = TruncatedCount(m.cellTable.header(p, headerfield::Ny));
  if (nx < 2 || ny < 2) {
    PetiteErreur(s.port, "_Level lines: primitive " + std::to_string(p) + " has " + std::to_string(nx) + " x " +
                             std::to_string(ny) + " cells, too few to draw");
    return;
  }
  s.window.setLevelLinePictureVisible(true);

  LevelLineGrid grid;
  grid.X.redim(Bounds{1, nx});
  grid.Y.redim(Bounds{1, ny});
  for (Long i = 1; i <= nx; ++i) grid.X(i) = m.cellTable(p, i, 1, cellfield::CentreX);
  for (Long j = 1; j <= ny; ++j) grid.Y(j) = m.cellTable(p, 1, j, cellfield::CentreY);
  // A primitive standing out of the XY plane (a radiator in YZ) has one X or
  // one Y for all its cells, and its lines would fall on one edge of the
  // picture: it is drawn over the distances along its first row and first
  // column instead.
  const VbArray<double, 1> alongRow = DistancesAlong(m.cellTable, p, nx, true);
  const VbArray<double, 1> alongColumn = DistancesAlong(m.cellTable, p, ny, false);
  const bool inPlane = !StaysPut(grid.X, alongRow(nx)) && !StaysPut(grid.Y, alongColumn(ny));
  if (!inPlane) {
    grid.X = alongRow;
    grid.Y = alongColumn;
    grid.xTitle = " Distance along the first row (m) ";
    grid.yTitle = " Distance along the first column (m) ";
  }

  // The picture keeps its height and takes the primitive's X-to-Y proportions
  // (in its own plane when it stands out of XY).
  if (m.primOutline(p, 0, cornerfield::OutlineCount) > 0) {
    const auto point = [&](int n) {
      return Vec3(m.primOutline(p, 1, CornerField(n, 0)), m.primOutline(p, 1, CornerField(n, 1)),
                  m.primOutline(p, 1, CornerField(n, 2)));
    };
    double dx = point(2)(1) - point(1)(1);
    double dy = point(3)(2) - point(2)(2);
    if (!inPlane) {
      dx = normseule(point(2) - point(1));
      dy = normseule(point(3) - point(2));
    }
    if (dx == 0) dx = dy;
    if (dx == 0) dx = 1;
    const double r = dy / dx;
    if (r != 0) s.window.setLevelLinePictureWidth(std::abs(s.window.levelLinePictureHeight() / r));
  }

  const auto q = static_cast<Long>(s.run.indexPlotArg);
  const bool logScale = s.request.logScale >= 1;
  grid.Z.redim(Bounds{1, nx}, Bounds{1, ny});
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j) {
      double v = m.cellTable(p, i, j, q);
      if (logScale && v > 0) v = std::log(v) / std::log(10.0);
      grid.Z(i, j) = v;
    }
  grid.title = s.run.resultColumnNames(q);
  grid.labelPicture = " #.# " + QuantityUnitText(grid.title);
  grid.logScale = s.request.logScale;
  s.window.drawLevelLines(grid);
}

}  // namespace qel
