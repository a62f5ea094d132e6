/*
 * Holds the view tables' constructor and their row bookkeeping. offsetRowOf maps a cell row to its
 * offset row, which copyValuesToOffsetRows uses to copy values. RowLimit::fits refuses rows past a
 * table's end and tells the shared ViewTableNotice, which logs only once.
 */
#include "view/data/view_state.h"

#include <cmath>
#include <string>

#include "numerics/warning_log.h"

namespace qel::view {

ViewState::ViewState(Long rows)
    : plotPoints(Bounds{0, rows - 1}, Bounds{0, 4}),
      linePoints(Bounds{0, rows - 1}, Bounds{0, 4}),
      eventPoints(Bounds{0, rows - 1}, Bounds{0, 3}) {}

bool ViewState::TurningSteps::hasExtremes(Long step) const {
  return !std::isnan(extremes(step, 1)) && !std::isnan(extremes(step, 2));
}

Long ViewState::offsetRowOf(Long cellRow) const {
  if (cellRow < 0 || cellRow >= offsetRows) return -1;
  return offsetFirstRow + cellRow;
}

std::pair<Long, Long> ViewState::copyValuesToOffsetRows(Long first, Long last) {
  // lo -1 and hi -2 mean no row was written, as when first > last.
  Long lo = -1, hi = -2;
  for (Long r = first; r <= last; ++r) {
    const Long o = offsetRowOf(r);
    // Skips cell rows with no offset point or whose offset row lies past the table.
    if (o < 0 || o > lastRow()) continue;
    plotPoints(o, 0) = plotPoints(r, 0);
    if (lo < 0) lo = o;
    hi = o;
  }
  return {lo, hi};
}

void ViewTableNotice::give(Long lastRow, const Text& what) {
  if (given_) return;
  given_ = true;
  PetiteErreur(port_,
               "_View tables end at row " + std::to_string(lastRow) + ": " + what + " and what follows not shown");
}

bool RowLimit::fits(Long first, Long last) {
  if (first >= 0 && last <= lastRow_) return true;
  if (!refused_) notice_.give(lastRow_, what_);
  refused_ = true;
  return false;
}

}  // namespace qel::view
