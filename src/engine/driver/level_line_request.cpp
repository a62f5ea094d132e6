#include "engine/driver/level_line_request.h"

#include <cmath>
#include <string>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

Text QuantityUnitText(const Text& name) {
  const std::size_t k = InStrRev(name, "(");
  const Text after = k > 0 ? Mid(name, k + 1) : name;
  return after.empty() ? after : after.substr(0, after.size() - 1);
}

void RequestLevelLines(DriverServices& s, Long primCount) {
  s.window.setLevelLinePictureVisible(false);
  const Long p = s.process.levelLinePrim;
  if (!(p > 0)) return;
  const ModelTables& m = s.run.model;
  if (p > primCount || !m.cellTable.contains(p, 0, 0, 0)) {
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

  // The picture keeps its height and takes the primitive's X-to-Y proportions.
  if (m.primOutline(p, 0, 0) > 0) {
    double dx = m.primOutline(p, 1, 4) - m.primOutline(p, 1, 1);
    const double dy = m.primOutline(p, 1, 8) - m.primOutline(p, 1, 5);
    if (dx == 0) dx = dy;
    if (dx == 0) dx = 1;
    const double r = dy / dx;
    if (r != 0) s.window.setLevelLinePictureWidth(std::abs(s.window.levelLinePictureHeight() / r));
  }

  const auto q = static_cast<Long>(s.run.indexPlotArg);
  const bool logScale = s.process.opt.logScale >= 1;
  LevelLineGrid grid;
  grid.X.redim(Bounds{1, nx});
  grid.Y.redim(Bounds{1, ny});
  grid.Z.redim(Bounds{1, nx}, Bounds{1, ny});
  for (Long i = 1; i <= nx; ++i) grid.X(i) = m.cellTable(p, i, 1, 1);
  for (Long j = 1; j <= ny; ++j) grid.Y(j) = m.cellTable(p, 1, j, 2);
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j) {
      double v = m.cellTable(p, i, j, q);
      if (logScale && v > 0) v = std::log(v) / std::log(10.0);
      grid.Z(i, j) = v;
    }
  grid.title = s.run.resultColumnNames(q);
  grid.labelPicture = " #.# " + QuantityUnitText(grid.title);
  grid.logScale = s.process.opt.logScale;
  s.window.drawLevelLines(grid);
}

}  // namespace qel
