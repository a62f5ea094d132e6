#pragma once
// The values of the shown quantity in the view's point rows, their range on
// a linear or logarithmic scale, and the legend title.
#include <optional>

#include "engine/driver/view_handover.h"
#include "numerics/library_state.h"
#include "view/data/view_state.h"

namespace qel::view {

// The thruster's block of point rows, left out of the range and shown at the
// top colour; count 0 when no primitive is the thruster.
struct ThrusterRows {
  Long first = 0;
  Long count = 0;
};

// Column 0 of the cell rows 0 .. nbPlotPoints - 1 (laid out by
// PlotComputationCase), normalised to 0..1 over the range; the range in the
// legend values; " M", the scale, the quantity's name and the range appended
// to c.dataTitle; with the turning primitive shown (plot 19 or 90 and above)
// the per-step ranges into c.rotStepMinMax and the view's own per-step
// values. Run-time errors are reported here; Abort throws AbortRequested.
void a_SpaceVECTOROpenGL(ViewCase& c, ThrusterRows thr, ViewState& view, Env& env);

// The range of the turning primitive's values at rotation step `step`, which
// the scene shows that step on: for plot 19 the step's extremes of
// c.rotStepMinMax, for plots 90 and above those of the redeposition of the
// shown plot's slot (plotkind::MaterialPlotSlot) on the turning primitive.
// None for a step at which the primitive received nothing of it: such a
// step is left out of any range. Raises the subscript error outside the
// tables.
struct StepRange {
  double min = 0, max = 0;
};
std::optional<StepRange> TurningStepRange(const ViewCase& c, double indexPlotShown, Long step);

}  // namespace qel::view
