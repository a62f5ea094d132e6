/*
 * Writes the shown quantity into column 0 of the cell rows and normalises it to 0..1 over its
 * range. a_SpaceVECTOROpenGL copies each cell's field, then FindRange finds the range without the
 * thruster rows and, with the log scale, rewrites the values as exponents. For a rotation plot
 * with a turning primitive, StepRanges and TurningTables fill the per-step tables, whose extremes
 * can widen the range before normalising. TurningStepRange reads c.rotStepMinMax, which StepRanges
 * fills, or the redeposition table. One ProcedureHandler reports errors; a failure in the step
 * tables clears only those.
 */
#include "view/data/view_values.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "engine/core/procedure_handler.h"
#include "numerics/number_format.h"
#include "numerics/vb_error.h"

namespace qel::view {

namespace {

Long WholeIndex(double v) { return static_cast<Long>(std::nearbyint(v)); }

// The ratio of natural logarithms gives log base 10.
double Log10(double x) { return std::log(x) / std::log(10.0); }

// The scale of the points: identity, or base-10 exponents with the
// non-positive values on the floor.
struct Scale {
  bool log = false;
  double floor = 0;
  // With log on, v = 100 gives 2, and v = 0 or -3 give the floor.
  double operator()(double v) const {
    if (!log) return v;
    return v > 0 ? Log10(v) : floor;
  }
};

struct Range {
  double min = 0, max = 0;
};

// The range: the first positive value outside the
// thruster's rows starts the search, then the extremes and the smallest
// positive value; with the log scale, the ends and every row as exponents.
Range FindRange(const ViewCase& c, ThrusterRows thr, ViewState& view, Scale& scale) {
  // With count 0 the test is r < first or r > first - 1, which is true for every row.
  auto outsideThruster = [&](Long r) { return r < thr.first || r > thr.first + thr.count - 1; };
  Range range;
  bool positive = false;
  // Starts the range at the first positive value outside the thruster; if there is none, it starts
  // at the last such row's value, which is not positive.
  for (Long r = 0; r < view.nbPlotPoints; ++r) {
    if (!outsideThruster(r)) continue;
    const double v = view.plotPoints(r, 0);
    range.min = range.max = v;
    if (v > 0) {
      positive = true;
      break;
    }
  }
  // Starting from the first positive value, only positive values can lower it; with no positive
  // value it stays at or below zero.
  double smallestPositive = range.min;
  for (Long r = 0; r < view.nbPlotPoints; ++r) {
    if (!outsideThruster(r)) continue;
    const double v = view.plotPoints(r, 0);
    if (v < range.min) range.min = v;
    if (v > 0 && v < smallestPositive) smallestPositive = v;
    if (v > range.max) range.max = v;
  }
  // A logScale below 1 leaves the values and the range linear.
  if (c.logScale < 1) return range;

  view.legendLogFlag = 0;
  scale.log = true;
  // With no positive value the floor is 0.
  scale.floor = positive ? Log10(smallestPositive) : 0;
  const Range linear = range;
  auto toLog = [&] {
    range.min = linear.min > 0 ? Log10(linear.min) : scale.floor;
    range.max = linear.max > 0 ? Log10(linear.max) : scale.floor;
    if (linear.min <= 0 || linear.max <= 0) view.legendLogFlag = 1;
  };
  toLog();
  // Scale 1 puts the floor a thirty-second of the range lower, so that the
  // floored cells stand apart from the smallest positive one.
  if (view.legendLogFlag == 1 && smallestPositive > 0 && c.logScale == 1) {
    scale.floor = scale.floor - (range.max - scale.floor) / 32;
    toLog();
  }
  // Every row is converted, thruster rows included.
  for (Long r = 0; r < view.nbPlotPoints; ++r)
    view.plotPoints(r, 0) = static_cast<Single>(scale(view.plotPoints(r, 0)));
  return range;
}

// Each step's extremes of the turning primitive, started at 1000 and
// 0: linear into the engine's table, on the points' scale into the view's,
// with the view's own copy of the step values (RotCellResults stays as the
// pass wrote it).
void StepRanges(ViewCase& c, const Scale& scale, ViewState& view) {
  const auto& results = c.rotation.rotCellResults;
  // Row (0,0,0) of the results holds the step and cell counts, which are checked against the table
  // before the redims.
  const Long steps = WholeIndex(results(0, 0, 0, stepfield::Steps));
  const Long nx = WholeIndex(results(0, 0, 0, stepfield::CellsX));
  const Long ny = WholeIndex(results(0, 0, 0, stepfield::CellsY));
  if (steps < 0 || steps > results.ubound(1) || nx < 0 || nx > results.ubound(2) || ny < 0 || ny > results.ubound(3))
    throw SubscriptError();
  view.rotStepValues.redim(Bounds{0, steps}, Bounds{0, nx}, Bounds{0, ny});
  view.rotStepMinMax.redim(Bounds{0, steps}, Bounds{1, 2});
  for (Long k = 0; k <= steps; ++k) {
    // With nx or ny 0, or every value above 1000 or below 0, these starting bounds remain as the
    // step's extremes.
    Single lo = 1000, hi = 0;
    for (Long i = 1; i <= nx; ++i) {
      for (Long j = 1; j <= ny; ++j) {
        const Single v = results(k, i, j, stepfield::Value);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
        // Step 0 counts toward its extremes but is not stored in rotStepValues.
        if (k >= 1) view.rotStepValues(k, i, j) = static_cast<Single>(scale(v));
      }
    }
    // The engine's table keeps linear extremes, and the view's gets them on the points' scale.
    c.rotStepMinMax(k, 1) = lo;
    c.rotStepMinMax(k, 2) = hi;
    view.rotStepMinMax(k, 1) = static_cast<Single>(scale(lo));
    view.rotStepMinMax(k, 2) = static_cast<Single>(scale(hi));
  }
}

// Step 0's cell centres: the point rows from `first` on, where the hand-over
// put the primitive's cells (i outer, j inner).
void RowCentres(const ViewState& view, Long first, Long nx, Long ny, VbArray<Single, 4>& centres) {
  // Reads the rows from first onward in the i-outer, j-inner order CellRows wrote; rows outside
  // 0..nbPlotPoints - 1 are skipped, leaving those centres as redim left them.
  Long w = first;
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j, ++w)
      if (w >= 0 && w < view.nbPlotPoints)
        for (int a = 1; a <= 3; ++a) centres(0, i, j, a) = view.plotPoints(w, a);
}

// What the scene shows of the turning primitive per step: its values and
// extremes on the points' scale (a redeposition plot's from the shown
// material, a step that received none of it without extremes), its cell
// centres, and those of the automatically rotating primitives.
void TurningTables(const ViewCase& c, const Scale& scale, ViewState& view) {
  const auto& results = c.rotation.rotCellResults;
  ViewState::TurningSteps& t = view.turning;
  const Long steps = WholeIndex(results(0, 0, 0, stepfield::Steps));
  const Long nx = WholeIndex(results(0, 0, 0, stepfield::CellsX));
  const Long ny = WholeIndex(results(0, 0, 0, stepfield::CellsY));
  t.nx = nx;
  t.ny = ny;
  t.steps = steps;
  t.firstRow = WholeIndex(c.record.rotPrimFirstVertex);
  t.rowCount = WholeIndex(c.record.rotPrimVertexCount);
  t.values.redim(Bounds{0, steps}, Bounds{0, nx}, Bounds{0, ny});
  t.extremes.redim(Bounds{0, steps}, Bounds{1, 2});
  t.centres.redim(Bounds{0, steps}, Bounds{0, nx}, Bounds{0, ny}, Bounds{1, 3});
  // A redeposition plot takes redepLive's value for the plot's material slot and the primitive, or
  // 0 where that entry isn't contained.
  const bool redeposition = plotkind::IsRedepositionPlot(c.indexPlotArg);
  const Long slot = plotkind::MaterialPlotSlot(WholeIndex(c.indexPlotArg)), p = WholeIndex(c.record.rotPrim);
  for (Long s = 0; s <= steps; ++s) {
    // A step with no range gets NaN extremes, which hasExtremes reports and the range widening
    // skips.
    const std::optional<StepRange> range = TurningStepRange(c, c.indexPlotArg, s);
    t.extremes(s, 1) = range ? static_cast<Single>(scale(range->min)) : std::numeric_limits<Single>::quiet_NaN();
    t.extremes(s, 2) = range ? static_cast<Single>(scale(range->max)) : std::numeric_limits<Single>::quiet_NaN();
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        double v = 0;
        if (!redeposition)
          v = results(s, i, j, stepfield::Value);
        else if (c.rotation.redepLive.contains(s, i, j, slot, p))
          v = c.rotation.redepLive(s, i, j, slot, p);
        t.values(s, i, j) = static_cast<Single>(scale(v));
        // Steps 1 and above take their centres from the results; RowCentres fills step 0 from the
        // cell rows.
        if (s >= 1)
          for (int a = 1; a <= 3; ++a) t.centres(s, i, j, a) = results(s, i, j, stepfield::CentreX + a - 1);
      }
  }
  RowCentres(view, t.firstRow, nx, ny, t.centres);

  const auto& vec = c.rotation.rotCellVec;
  // At most kAutoRotSlots primitives, the slots CellRows filled.
  const Long listed = std::min<Long>(c.autoRotationList(0), kAutoRotSlots);
  if (!vec.dimensioned() || listed < 1) return;
  // Any throw here reaches a_SpaceVECTOROpenGL's inner catch, which clears every turning table.
  if (steps > vec.ubound(1) || listed > vec.ubound(5)) throw SubscriptError();
  for (Long k = 1; k <= listed; ++k) {
    ViewState::AutoRotated r;
    r.firstRow = WholeIndex(view.rotCellVecFirstRow(k));
    r.nx = WholeIndex(vec(0, 0, 0, stepfield::CellsX, k));
    r.ny = WholeIndex(vec(0, 0, 0, stepfield::CellsY, k));
    if (r.nx < 0 || r.nx > vec.ubound(2) || r.ny < 0 || r.ny > vec.ubound(3)) throw SubscriptError();
    r.centres.redim(Bounds{0, steps}, Bounds{0, r.nx}, Bounds{0, r.ny}, Bounds{1, 3});
    for (Long s = 1; s <= steps; ++s)
      for (Long a = 1; a <= r.nx; ++a)
        for (Long b = 1; b <= r.ny; ++b)
          for (int x = 1; x <= 3; ++x) r.centres(s, a, b, x) = vec(s, a, b, stepfield::CentreX + x - 1, k);
    RowCentres(view, r.firstRow, r.nx, r.ny, r.centres);
    view.autoRotated.push_back(std::move(r));
  }
}

}  // namespace

void a_SpaceVECTOROpenGL(ViewCase& c, ThrusterRows thr, ViewState& view, Env& env) {
  ProcedureHandler handler(env.port, ProcedureHandler::Options{.subscriptText = "error fautea_SpaceVECTOROpenGL",
                                                               .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                                               .title = "Error fautea_SpaceVECTOROpenGL"});
  // Cleared first, so a case without steps or one that fails keeps no tables from the previous
  // case.
  view.rotStepValues.erase();
  view.rotStepMinMax.erase();
  view.turning = ViewState::TurningSteps{};
  view.autoRotated.clear();
  try {
    // kNoPlot is replaced before it is used as a cell field index.
    if (c.indexPlotArg == plotkind::kNoPlot) c.indexPlotArg = plotkind::kDefaultPlot;
    const Long field = WholeIndex(c.indexPlotArg);
    Long r = 0;
    // Walks the cells in the same order as CellRows, so the value lands on the row holding that
    // cell's centre.
    for (Long p = 1; p <= c.primCount && r < view.nbPlotPoints; ++p) {
      const Long nx = WholeIndex(c.cellTable.header(p, headerfield::Nx));
      const Long ny = WholeIndex(c.cellTable.header(p, headerfield::Ny));
      for (Long i = 1; i <= nx && r < view.nbPlotPoints; ++i)
        for (Long j = 1; j <= ny && r < view.nbPlotPoints; ++j) view.plotPoints(r++, 0) = c.cellTable(p, i, j, field);
    }
    c.dataTitle += " M";
    c.dataTitle += c.logScale >= 1 ? " Log " : "  ";
    c.dataTitle += c.resultColumnNames(field);

    Scale scale;
    // FindRange may switch the scale to log and rewrite column 0; the step tables then use that
    // same scale.
    Range range = FindRange(c, thr, view, scale);

    const bool rotationPlot = plotkind::IsRotationPlot(c.indexPlotArg);
    if (c.record.rotPrim != 0 && rotationPlot) {
      try {
        StepRanges(c, scale, view);
        TurningTables(c, scale, view);
        // prim is set only after both tables succeed, so shown() stays false on failure.
        view.turning.prim = WholeIndex(c.record.rotPrim);
      } catch (const std::exception& e) {
        view.rotStepValues.erase();
        view.rotStepMinMax.erase();
        view.turning = ViewState::TurningSteps{};
        view.autoRotated.clear();
        handler.report(e);
      }
    }
    const bool showSteps = c.request.dataMode > 0 && rotationPlot && view.turning.shown();
    if (showSteps) {
      // A step at which the primitive received nothing has no extremes and
      // stays out of the range.
      for (Long m = 1; m <= view.turning.steps; ++m) {
        if (!view.turning.hasExtremes(m)) continue;
        for (int k = 1; k <= 2; ++k) {
          const double v = view.turning.extremes(m, k);
          if (v < range.min) range.min = v;
          if (v > range.max) range.max = v;
        }
      }
    }

    // A zero span (all values equal) leaves the values unnormalised; for the range -2.125..2, an
    // exponent of 0 becomes 2.125 / 4.125 ≈ 0.515.
    const double span = range.max - range.min;
    if (span != 0) {
      for (Long row = 0; row < view.nbPlotPoints; ++row)
        view.plotPoints(row, 0) = static_cast<Single>((view.plotPoints(row, 0) - range.min) / span);
      if (showSteps) {
        auto& values = view.rotStepValues;
        for (Long m = 1; m <= values.ubound(1); ++m)
          for (Long i = 1; i <= values.ubound(2); ++i)
            for (Long j = 1; j <= values.ubound(3); ++j)
              values(m, i, j) = static_cast<Single>((values(m, i, j) - range.min) / span);
      }
    }
    // The thruster rows take the top colour after normalisation.
    for (Long row = thr.first; row < thr.first + thr.count && row < view.nbPlotPoints; ++row)
      view.plotPoints(row, 0) = 1;

    c.dataTitle += " Scale " + FormatSigVar(env, range.min, 3) + " -> " + FormatSigVar(env, range.max, 3);
    view.scaleMin = range.min;
    view.scaleMax = range.max;
    // Both pairs start equal; the scene may narrow scaleMin and scaleMax to one step.
    view.scaleMin2 = view.scaleMin;
    view.scaleMax2 = view.scaleMax;
  } catch (const std::exception& e) {
    handler.report(e);
  }
}

std::optional<StepRange> TurningStepRange(const ViewCase& c, double indexPlotShown, Long step) {
  // Reads the linear extremes StepRanges wrote.
  if (!plotkind::IsRedepositionPlot(indexPlotShown)) return StepRange{c.rotStepMinMax(step, 1), c.rotStepMinMax(step, 2)};
  const Long slot = plotkind::MaterialPlotSlot(WholeIndex(indexPlotShown));
  const Long p = WholeIndex(c.record.rotPrim);
  const float lo = c.rotation.redepStep(step, 1, slot, p), hi = c.rotation.redepStep(step, 2, slot, p);
  // When HasRedepExtremes rejects the pair, the step gets no range.
  if (!HasRedepExtremes(lo, hi)) return std::nullopt;
  return StepRange{lo, hi};
}

}  // namespace qel::view
