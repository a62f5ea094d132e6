#pragma once
// The families of plot numbers. A plot number is the cell field it shows
// (cell_fields.h); 0 asks for none. Whoever asks which family a plot belongs
// to asks here, so that a quantity joins a family in one place.
#include "engine/core/cell_fields.h"

namespace qel::plotkind {

// No plot: a cancelled chooser, or none handed to the view.
inline constexpr double kNoPlot = 0;
// What the view shows when no plot was asked for.
inline constexpr double kDefaultPlot = cellfield::Density;

// A number that names a plot (a typed or remembered one may be negative).
constexpr bool NamesAPlot(double plot) { return plot > kNoPlot; }

// The thruster-to-cell geometry, up to the angle from the thruster axis: its
// summary lists the thruster primitive too.
constexpr bool IsGeometryPlot(double plot) { return plot <= cellfield::AxisAngle; }

// The density: its tables run over every primitive, volume layers included.
constexpr bool CoversVolumeLayers(double plot) { return plot == cellfield::Density; }

constexpr bool IsSputteringPlot(double plot) { return plot == cellfield::Sputtering; }

// Redeposition, cleaning and net redeposition: they need the redeposition
// pass, and show the recto sides only.
constexpr bool IsRedepositionPlot(double plot) { return plot >= cellfield::Redeposition; }
// Cleaning and net redeposition: they need the cleaning pass too.
constexpr bool IsCleaningPlot(double plot) { return plot >= cellfield::Cleaning; }
// The sputter cleaning alone, without the net redeposition.
constexpr bool IsSputterCleaningPlot(double plot) {
  return plot >= cellfield::Cleaning && plot < cellfield::NetRedeposition;
}

// The materials' families come last, one plot per material from the first:
// redeposition, cleaning, net redeposition. Every plot before them shows
// one field of every cell.
inline constexpr int kFirstMaterialPlot = cellfield::Redeposition;
constexpr int RedepositionPlot(int material) { return cellfield::Redeposition + material - 1; }
constexpr int CleaningPlot(int material) { return cellfield::Cleaning + material - 1; }
constexpr int NetRedepositionPlot(int material) { return cellfield::NetRedeposition + material - 1; }
// Where a plot of the materials' families sits in the tables the
// redeposition keeps per material and family: from 1 for the first
// material's redeposition on.
constexpr int MaterialPlotSlot(int plot) { return plot - kFirstMaterialPlot + 1; }

// The sputtering and the redeposition plots: the sputtering pass keeps the
// turning primitive's values per rotation step, which the view can show.
constexpr bool IsRotationPlot(double plot) { return IsSputteringPlot(plot) || IsRedepositionPlot(plot); }

// Heat flux, forces and moments (their worst cases and envelopes included):
// the automatically rotating primitive is averaged over its turn for them.
constexpr bool IsHeatFluxPlot(double plot) {
  return (plot >= cellfield::HeatFlux && plot <= cellfield::Moment + 2) ||
         (plot >= cellfield::MomentAtRef && plot <= cellfield::MomentAtRefWC2 + 2) ||
         (plot >= cellfield::ForceMin && plot <= cellfield::MomentAtRefPos + 2);
}
// The heat-flux plots without the envelopes: for them the heat-flux pass
// turns the rotating primitive step by step.
constexpr bool IsHeatFluxRotationPlot(double plot) {
  return (plot >= cellfield::HeatFlux && plot <= cellfield::Moment + 2) ||
         (plot >= cellfield::MomentAtRef && plot <= cellfield::MomentAtRefWC2 + 2);
}

// The quantities whose column of the accumulating tables holds their
// maximum ("MAX" before the name).
constexpr bool HasMaxColumn(double plot) {
  return IsSputteringPlot(plot) || plot == cellfield::Density || plot == cellfield::HeatFlux;
}

// The force-and-moment layout of a summary table: the forces end with the
// sums of their minimum and maximum, the moments about the reference point
// with those of their envelopes; the quantities up to the moments about the
// cell find their worst cases 16 and 25 fields on, the later ones 7 nearer.
constexpr bool HasForceMinMaxColumns(double plot) { return plot < cellfield::Moment; }
constexpr bool HasMomentEnvelopeColumns(double plot) { return plot >= cellfield::MomentAtRef; }
constexpr int WorstCaseShift(double plot) { return plot <= cellfield::Moment + 2 ? 0 : 7; }

// The "no data" rule: a plot shown needs a last computation that reached
// its family.
constexpr bool LacksRedepositionData(double shown, double computed) {
  return IsRedepositionPlot(shown) && computed < cellfield::Redeposition;
}
constexpr bool LacksCleaningData(double shown, double computed) {
  return IsCleaningPlot(shown) && computed < cellfield::Cleaning;
}
constexpr bool LacksData(double shown, double computed) {
  return LacksRedepositionData(shown, computed) || LacksCleaningData(shown, computed);
}
// The sputtering shown after a computation that did not turn the rotating
// primitive.
constexpr bool LacksRotationSteps(double shown, double computed) {
  return IsSputteringPlot(shown) && !IsRotationPlot(computed);
}

}  // namespace qel::plotkind
