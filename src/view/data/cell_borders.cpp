/*
 * Writes the cells of the surface primitives into view.linePoints as closed polylines. Each cell
 * takes five rows of corner coordinates from cellCorners, in the order 1 2 3 4 1 or its reverse,
 * and then a separator row. Rows follow on after the table's current contents. RowLimit stops the
 * writing at the table's end, and any exception goes to the ProcedureHandler.
 */
#include "view/data/cell_borders.h"

#include <cmath>
#include <exception>

#include "engine/core/cell_fields.h"
#include "engine/core/prim_type.h"
#include "engine/core/procedure_handler.h"

namespace qel::view {

namespace {

// Type codes whose cells face the other way: their corners are written
// backwards so that every border turns the same way seen from outside.
bool Reversed(Single type, Single area, Long j, Long ny) {
  // For the two-sheet types the rows are split at half of ny: with ny = 5, rows j = 3..5 reverse
  // for kTwoSheets and rows 1..2 reverse for kTwoSheetsAbove.
  const double half = ny / 2.0;
  return type == primtype::kDisc || type == primtype::kCone || type == primtype::kCap ||
         (type == primtype::kCylinder && area < 0) || (type == primtype::kTwoSheets && j > half) ||
         (type == primtype::kTwoSheetsAbove && j <= half);
}

}  // namespace

void aSpaceApplicationCellsBordersQater(const CellTable& cellTable, Long nPrimSurf, const CellTable& cellCorners,
                                        RunRecord& record, ViewState& view, ViewTableNotice& notice) {
  ProcedureHandler handler(notice.port(),
                           ProcedureHandler::Options{.subscriptText = "error fautea_SpaceApplicationCellsBordersQater",
                                                     .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                                     .title = "Error fautea_SpaceApplicationCellsBordersQater"});
  try {
    RowLimit limit(notice, view.lastRow(), "cell borders");
    // An empty table starts at row 0; otherwise writing starts one row after the last one written.
    Long row = view.nbLinePoints == 0 ? 0 : view.nbLinePoints + 1;
    for (Long p = 1; p <= nPrimSurf && !limit.refused(); ++p) {
      const Single nxCount = cellTable.header(p, headerfield::Nx), nyCount = cellTable.header(p, headerfield::Ny);
      const Single type = cellTable.header(p, headerfield::TypeCode);
      // The header stores counts as Single, so they are rounded to the nearest whole number before
      // use as loop bounds.
      const auto nx = static_cast<Long>(std::nearbyint(nxCount)), ny = static_cast<Long>(std::nearbyint(nyCount));
      if (p == record.rotPrim) {
        record.rotPrimFirstBorderRow = row;
        // Six rows a cell: nx = 3 and ny = 4 give 72 rows. This uses the unrounded header values.
        record.rotPrimBorderRowCount = 6.0 * nxCount * nyCount;
      }
      for (Long i = 1; i <= nx && !limit.refused(); ++i) {
        for (Long j = 1; j <= ny; ++j) {
          // A cell needs rows row..row+5 together. The break ends only the j loop; the outer loops
          // stop on limit.refused().
          if (!limit.fits(row, row + 5)) break;
          static constexpr int kNormal[5] = {1, 2, 3, 4, 1};
          static constexpr int kReversed[5] = {1, 4, 3, 2, 1};
          const int* order = Reversed(type, cellTable(p, i, j, cellfield::Area), j, ny) ? kReversed : kNormal;
          for (int k = 0; k < 5; ++k, ++row) {
            const int corner = order[k];
            for (int a = 0; a < 3; ++a) view.linePoints(row, a) = cellCorners(p, i, j, CornerField(corner, a));
            // Column 3 is 0 for a polyline point; the separator's -1 in that column ends the line.
            view.linePoints(row, 3) = 0;
          }
          for (int a = 0; a < 3; ++a) view.linePoints(row, a) = 0;
          view.linePoints(row, 3) = -1;
          // nbLinePoints is set only after a whole cell, so it always ends on a separator row.
          view.nbLinePoints = row;
          ++row;
        }
      }
    }
  } catch (const std::exception& e) {
    handler.report(e);
  }
}

}  // namespace qel::view
