/*
 * Fills the view's point and line tables for one computed case and builds its titles.
 * PlotComputationCase empties the line rows, lays the cell centres out as point rows (CellRows
 * also records the thruster block and the first rows of the turning and auto-rotating primitives),
 * then has a_SpaceVECTOROpenGL fill those rows' values and range. It then appends the axis
 * markers, the cell borders, and the thruster axes with the heat-flux vectors. Every appending
 * part has its own RowLimit on one shared ViewTableNotice, so one warning per call covers every
 * cut. ViewDataHandOver forwards the driver's calls to one ViewState, and AppendOffsetPoints reads
 * the values of the cell rows a hand-over wrote.
 */
#include "view/data/plot_computation_case.h"

#include <cmath>
#include <cstdio>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "numerics/format_pattern.h"
#include "numerics/vb_text.h"
#include "numerics/vec3.h"
#include "numerics/vector_segments.h"
#include "numerics/vector_variant.h"
#include "view/data/cell_borders.h"
#include "view/data/view_values.h"

namespace qel::view {

namespace {

// Rounds to the nearest whole number, so a count stored as a float such as 3.9999 becomes 4, not
// 3.
Long WholeIndex(double v) { return static_cast<Long>(std::nearbyint(v)); }

Text DateText(UserPort& port, double now) { return FormatPattern(port, now, "dd/mm/yyyy"); }

// Takes the fractional part of a day-count time as seconds of the day: for now = 45000.75 the
// fraction 0.75 gives 64800 seconds, printed 18:00:00; the modulo turns a fraction that rounds up
// to 86400 into 00:00:00.
Text TimeText(double now) {
  const auto seconds = static_cast<long>(std::nearbyint((now - std::floor(now)) * 86400)) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// The cell rows, noting where the thruster and the turning
// primitives begin.
ThrusterRows CellRows(ViewCase& c, ViewState& view, ViewTableNotice& notice) {
  // Rows run from 0, one per cell; once a row past lastRow() is refused, refused() ends the outer
  // loops as well.
  RowLimit limit(notice, view.lastRow(), "cell points");
  RowLimit slots(notice, kAutoRotSlots, "first rows of the rotating primitives");
  ThrusterRows thr;
  const Long listed = c.autoRotationList(0);
  Long r = 0;
  for (Long p = 1; p <= c.primCount && !limit.refused(); ++p) {
    const Single nxCount = c.cellTable.header(p, headerfield::Nx), nyCount = c.cellTable.header(p, headerfield::Ny);
    // The thruster block starts at its primitive's first row, but its count comes from
    // thrCellCount, not from nx times ny.
    if (p == c.thrPrim) {
      thr.first = r;
      thr.count = static_cast<Long>(c.thrCellCount);
    }
    // TurningTables later reads these back as the turning primitive's point rows.
    if (p == c.record.rotPrim) {
      c.record.rotPrimFirstVertex = r;
      c.record.rotPrimVertexCount = nxCount * nyCount;
    }
    // A primitive listed at several positions q gets the same first row in each slot; a position
    // past kAutoRotSlots is refused and gives the call's one warning.
    for (Long q = 1; q <= listed; ++q)
      if (c.autoRotationList(q) == p && slots.fits(q)) view.rotCellVecFirstRow(q) = static_cast<Single>(r);
    const Long nx = WholeIndex(nxCount), ny = WholeIndex(nyCount);
    for (Long i = 1; i <= nx && !limit.refused(); ++i) {
      for (Long j = 1; j <= ny; ++j) {
        // The break leaves only the j loop; the refused() checks end the i and primitive loops.
        if (!limit.fits(r)) break;
        // Columns 1..3 take the cell's centre fields in x, y, z order; column 0 is left for
        // a_SpaceVECTOROpenGL.
        for (int a = 1; a <= 3; ++a) view.plotPoints(r, a) = c.cellTable(p, i, j, cellfield::CentreX + a - 1);
        view.plotPoints(r, 4) = -1;
        ++r;
      }
    }
  }
  // Both counts equal the rows written; cellRows stays fixed while later parts raise nbPlotPoints.
  view.nbPlotPoints = r;
  view.cellRows = r;
  return thr;
}

// Twenty points along each thruster axis, out to twice the
// thruster's distance from the origin, at the top, middle and bottom
// colours.
void AxisMarkers(const ViewCase& c, ViewState& view, ViewTableNotice& notice) {
  RowLimit limit(notice, view.lastRow(), "thruster axis points");
  const Vec3 pos = detail::AsVec3(c.posThr);
  const Vec3 axes[3] = {detail::AsVec3(c.axiT), detail::AsVec3(c.axAzimuth), detail::AsVec3(c.axDeclin)};
  static constexpr Single kColours[3] = {1.0f, 0.5f, 0.0f};
  // Each step is a twentieth of twice the thruster's distance: for |posThr| = 5, d = 0.5, so
  // marker s lies at pos + 0.5·s·axis, out to s = 20.
  const double d = 2 * NormV(c.posThr) / 20;
  // Markers follow the cell rows, so the normalised values there are untouched.
  Long r = view.nbPlotPoints;
  for (int s = 1; s <= 20; ++s) {
    for (int a = 0; a < 3; ++a) {
      // After a refusal r stops advancing, so every later fits(r) fails too; the notice is still
      // given only once.
      if (!limit.fits(r)) break;
      // Column 0 is already on the 0..1 colour scale, since normalisation ran before; 0 in column
      // 4 marks a row that is not a cell row.
      view.plotPoints(r, 0) = kColours[a];
      for (int k = 1; k <= 3; ++k) view.plotPoints(r, k) = static_cast<Single>(pos(k) + s * d * axes[a](k));
      view.plotPoints(r, 4) = 0;
      ++r;
    }
  }
  view.nbPlotPoints = r;
}

// The thruster's axes, then the heat-flux pass's vectors
// (rows 1..plotVectorsNb, as they are).
void AxesAndVectors(const ViewCase& c, ViewState& view, ViewTableNotice& notice) {
  RowLimit limit(notice, view.lastRow(), "thruster axes and vectors");
  const Vec3 pos = detail::AsVec3(c.posThr);
  const double length = 2 * NormV(c.posThr);
  for (const auto* axis : {&c.axiT, &c.axAzimuth, &c.axDeclin}) {
    // The guard reserves rows nbLinePoints + 1..+3 for the next segment, and only while
    // nbLinePoints is at most kVectorSegmentRowLimit.
    if (view.nbLinePoints <= kVectorSegmentRowLimit && !limit.fits(view.nbLinePoints + 1, view.nbLinePoints + 3)) break;
    AddVectorSegment(view.linePoints, view.nbLinePoints, length, pos, detail::AsVec3(*axis), Vec3());
  }
  const auto& vectors = c.heatFlux.vectorLines;
  Long k = 1;
  // Vector k goes to row nbLinePoints + k; the loop ends at the first row that does not fit, so k
  // - 1 counts the rows copied.
  for (; k <= c.heatFlux.plotVectorsNb && limit.fits(view.nbLinePoints + k); ++k)
    for (int a = 0; a <= 3; ++a) view.linePoints(view.nbLinePoints + k, a) = vectors(k, a);
  // For example, 10 vectors that all fit end with k = 11, so both counts become 10 more.
  view.nbLinePoints += k - 1;
  view.plotVectorsNb = k - 1;
  view.vectorRowsToHide = true;
}

}  // namespace

void PlotComputationCase(ViewCase& c, ViewState& view, Env& env) {
  UserPort& port = env.port;
  ViewTableNotice notice(port);
  // A full run, or the first call, sets the base title; re-plots restart from it, so the suffixes
  // appended below do not pile up.
  if (c.fullRun || !view.baseDataTitleTaken) {
    view.baseDataTitle = c.dataTitle;
    view.baseDataTitleTaken = true;
  }
  c.dataTitle = view.baseDataTitle;
  // The line table is rebuilt from empty, and offsetRows 0 drops the previous offset points until
  // AppendOffsetPoints runs again.
  view.nbLinePoints = 0;
  view.offsetRows = 0;

  // Must precede a_SpaceVECTOROpenGL, which relies on nbPlotPoints, the thruster block and the
  // turning primitive's rows set here.
  const ThrusterRows thr = CellRows(c, view, notice);
  a_SpaceVECTOROpenGL(c, thr, view, env);

  const RunRequest& req = c.request;
  const RunRecord& rec = c.record;
  // A re-plot shows the turn's average only when its run computed it.
  if (rec.rotPrim != 0 && plotkind::IsSputteringPlot(rec.indexPlotShown) &&
      (c.fullRun || plotkind::IsSputteringPlot(rec.indexPlotComputed)))
    c.dataTitle += c.processText;

  // The answer is kept in c, so a later call asks again only while the text stays empty.
  if (c.statusText.empty()) {
    const double now = port.now();
    c.statusText = port.inputBox("Computation case at " + DateText(port, now) + TimeText(now),
                                 "Input string  LAST CHANCE for the TRACEABILITY", "Case ....");
  }
  // A nonzero formulationF adds its value, formatted with "#", to the trace line.
  const Text check =
      c.formulationF != 0 ? " CHECK case (soft/MAI): " + FormatPattern(port, c.formulationF, "#", true) : "";
  // The time is read again, so the trace line's time can differ from the prompt's.
  const double now = port.now();
  c.traceLine = DateText(port, now) + " " + TimeText(now) + " " + c.dataTitle + " " + c.statusText +
                " Model:" + Trim(req.modelName) + " Database:" + Trim(c.databaseName) + " " + check;

  // Markers, borders and vectors all append after the cell rows, so they must come after the
  // values are normalised.
  AxisMarkers(c, view, notice);
  aSpaceApplicationCellsBordersQater(c.cellTable, c.nPrimSurf, c.cellCorners, c.record, view, notice);
  AxesAndVectors(c, view, notice);
  view.currIndexMini = 0;
  // The drawn part of the line table runs up to its last row in use.
  view.currIndexI = view.nbLinePoints;
  view.dataTitle = c.dataTitle;
}

void ViewDataHandOver::PlotComputationCase(ViewCase& c, Env& env) { view::PlotComputationCase(c, view_, env); }

void ViewDataHandOver::SetEngineData(double globalScale) {
  // Marks that a run's data are in the tables.
  view_.flagEngineData = 1;
  view_.globalScale = globalScale;
}

void ViewDataHandOver::SetDataTitle(const Text& dataTitle) { view_.dataTitle = dataTitle; }

void ViewDataHandOver::AppendOffsetPoints(const std::vector<ViewPoint>& points, UserPort& port) {
  ViewTableNotice notice(port);
  RowLimit limit(notice, view_.lastRow(), "offset points");
  // The first offset row is nbPlotPoints + 1; after each point nbPlotPoints becomes that point's
  // row.
  Long row = view_.nbPlotPoints + 1;
  view_.offsetFirstRow = row;
  view_.offsetRows = 0;
  // The points come one per cell in the order of the cell rows: each shows
  // the value its cell shows (the scene keeps them so when it rewrites the
  // turning primitive's cells).
  Long cell = 0;
  for (const ViewPoint& p : points) {
    if (!limit.fits(row)) break;
    // Point k takes cell row k's value; with 100 cell rows and 105 points the last 5 take 0, and
    // offsetRows ends at 100.
    view_.plotPoints(row, 0) = cell < view_.cellRows ? view_.plotPoints(cell, 0) : 0;
    view_.plotPoints(row, 1) = p.x;
    view_.plotPoints(row, 2) = p.y;
    view_.plotPoints(row, 3) = p.z;
    view_.nbPlotPoints = row++;
    if (cell < view_.cellRows) view_.offsetRows = cell + 1;
    ++cell;
  }
}

}  // namespace qel::view
