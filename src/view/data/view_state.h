#pragma once
// The tables and values the 3D view draws from, in one object the program
// owns for the life of the process: the point and line tables the hand-over
// fills, the legend range, the rows of the turning primitives and the data
// title. Every access is checked ("Subscript out of range"); writers append
// through a RowLimit, which stops at the table's last row.
#include <utility>
#include <vector>

#include "numerics/user_port.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel::view {

// Rows of the point and line tables.
constexpr Long kViewTableRows = 1048576;
// Automatically rotating primitives that get a first-row slot (1..20).
constexpr Long kAutoRotSlots = 20;

struct ViewState {
  // Tables of `rows` rows (the program's are kViewTableRows long).
  explicit ViewState(Long rows = kViewTableRows);

  Long lastRow() const { return plotPoints.ubound(1); }

  // Column 0 the value (0..1 once normalised), 1..3 x y z, 4 -1 for a cell
  // row; rows 0 .. nbPlotPoints - 1 in use.
  VbArray<Single, 2> plotPoints;
  Long nbPlotPoints = 0;
  // The hand-over's cell rows, one per cell from row 0, primitive by
  // primitive, i then j.
  Long cellRows = 0;
  // The offset points a full run appends, one per cell row from row
  // offsetFirstRow in the cell rows' order, each showing its cell's value;
  // none (offsetRows 0) from a hand-over until the points come.
  Long offsetFirstRow = 0, offsetRows = 0;
  // The row of a cell row's offset point, or -1 when it has none.
  Long offsetRowOf(Long cellRow) const;
  // The offset points of cell rows first..last take their cells' values;
  // returns the offset rows written (first > last: none).
  std::pair<Long, Long> copyValuesToOffsetRows(Long first, Long last);
  // Columns 0..2 x y z, 3 the marker: 0 a vertex, -1 the end of a polyline;
  // nbLinePoints is the last row in use (0: empty).
  VbArray<Single, 2> linePoints;
  Long nbLinePoints = 0;
  // The heat-flux vectors' rows at the end of the line table, and whether
  // the next scene preparation has yet to hide them (each hand-over sets it,
  // so they are hidden once per hand-over).
  Long plotVectorsNb = 0;
  bool vectorRowsToHide = false;
  // The second point series: column 0 a value, column 1 a flag (1 or 0);
  // rows 0 .. nbEventPoints.
  VbArray<Single, 2> eventPoints;
  Long nbEventPoints = 0;
  // The drawn part of the line table.
  Long currIndexMini = 0;
  Long currIndexI = 0;

  // The legend: the range of the whole case (scaleMin2, scaleMax2) and the
  // one drawn (the scene may narrow it to one rotation step), in the units
  // of the scale (base-10 exponents with the log scale).
  double scaleMin = 0, scaleMax = 0, scaleMin2 = 0, scaleMax2 = 0;
  // 1 when the log scale put a non-positive end of the range on the floor.
  double legendLogFlag = 0;

  // RotCellVec(0, 0, 0, 0, q): first point row of the q-th automatically
  // rotating primitive.
  VbArray<Single, 1> rotCellVecFirstRow{Bounds{0, kAutoRotSlots}};
  // The turning primitive's value per step, (step 1..N, i, j), on the scale
  // of the points, normalised with them when the view shows the steps; and
  // each step's minimum (1) and maximum (2) on that scale. Empty when the
  // shown quantity has no steps.
  VbArray<Single, 3> rotStepValues;
  VbArray<Single, 2> rotStepMinMax;

  // What the scene needs to show the turning primitive step by step, as the
  // hand-over of a plot with steps (19, 90 and above) leaves it: the
  // primitive (0: none) and its point rows, the cells kept per step, each
  // step's values on the scale of the points before their normalisation
  // (step 0 the mean over the turn) with the step's extremes (NaN where the
  // primitive received nothing at that step), and each step's cell centres
  // (step 0 the cell rows' own, where the primitive stands outside the turn).
  struct TurningSteps {
    Long prim = 0;
    Long firstRow = 0, rowCount = 0;
    Long nx = 0, ny = 0, steps = 0;
    VbArray<Single, 3> values;    // (step, i, j)
    VbArray<Single, 2> extremes;  // (step, 1 min | 2 max)
    VbArray<Single, 4> centres;   // (step, i, j, 1..3)
    bool shown() const { return prim != 0 && values.dimensioned(); }
    bool hasExtremes(Long step) const;
  } turning;
  // The automatically rotating primitives 1..count of the run's list: their
  // first point row, cells on X and Y, and cell centres per step
  // (step, a, b, 1..3; step 0 the cell rows' own).
  struct AutoRotated {
    Long firstRow = 0;
    Long nx = 0, ny = 0;
    VbArray<Single, 4> centres;
  };
  std::vector<AutoRotated> autoRotated;

  Text dataTitle;
  // The data title as a full run handed it over; its re-plots start from it.
  Text baseDataTitle;
  bool baseDataTitleTaken = false;
  // 1 once a run's data are in the tables.
  int flagEngineData = 0;
  double globalScale = 1;
};

// The one warning of a call that met the end of a view table.
class ViewTableNotice {
 public:
  explicit ViewTableNotice(UserPort& port) : port_(port) {}
  UserPort& port() { return port_; }
  // Logs "_..." naming what was cut, the first time in the call only.
  void give(Long lastRow, const Text& what);

 private:
  UserPort& port_;
  bool given_ = false;
};

// Guards the appends of one part of a call to a view table: a row beyond
// the table's last row is refused, and the call's notice told.
class RowLimit {
 public:
  RowLimit(ViewTableNotice& notice, Long lastRow, Text what)
      : notice_(notice), lastRow_(lastRow), what_(std::move(what)) {}
  // True when rows first..last fit.
  bool fits(Long first, Long last);
  bool fits(Long row) { return fits(row, row); }
  bool refused() const { return refused_; }

 private:
  ViewTableNotice& notice_;
  Long lastRow_;
  Text what_;
  bool refused_ = false;
};

}  // namespace qel::view
