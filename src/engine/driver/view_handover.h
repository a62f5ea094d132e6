#pragma once
// What the driver hands to the 3D view: the chosen quantity of a run, the
// titles and the offset points. The view implements this interface (the
// engine never includes the view); the program connects the two, and the
// driver's tests use a fake.
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/run_groups.h"
#include "engine/core/run_request.h"
#include "engine/driver/run_record.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// PlotComputationCase's arguments, in the driver's order, then what it reads
// and writes besides. References are the driver's own values.
struct ViewCase {
  double& indexPlotArg;  // in/out: 0 shows 13, and the driver sees 13
  const CellTable& cellTable;
  Long primCount;  // L: primitives 1..L get cell rows
  Long nPrimSurf;  // primitives whose cell borders are drawn
  const VbArray<Text, 1>& resultColumnNames;
  Long thrPrim;  // 0 when the model has no thruster
  Single thrCellCount;
  Text& dataTitle;  // in/out
  const Text& processText;
  Text& statusText;  // in/out: asked for when empty
  Single formulationF;
  const VbArray<Variant, 1>& posThr;  // elements 1..3
  const CellTable& cellCorners;
  const VbArray<Variant, 1>& axiT;
  const VbArray<Variant, 1>& axAzimuth;
  const VbArray<Variant, 1>& axDeclin;
  const HeatFluxTables& heatFlux;  // vectorLines rows 1..plotVectorsNb
  Text& traceLine;                 // out

  // Reads dataMode and modelName of the request, rotPrim,
  // indexPlotShown and indexPlotComputed of the record; writes the record's
  // rotPrimFirstVertex, rotPrimVertexCount, rotPrimFirstBorderRow and
  // rotPrimBorderRowCount.
  const RunRequest& request;
  RunRecord& record;
  const VbArray<Long, 1>& autoRotationList;  // element 0 = count
  const Text& databaseName;
  double logScale = 0;  // 1 or more: base-10 logarithmic scale
  // The rotating primitive's per-step values, only read.
  const RotationTables& rotation;
  // Per-step minimum (1) and maximum (2) of the shown quantity, written for
  // plots 19 and 90 and above; the summary lists read them.
  decltype(RotationTables::rotStepMinMax)& rotStepMinMax;
  // True at the end of a full run, false for a re-plot: the base of the data
  // title is taken afresh at every full run and reused by its re-plots.
  bool fullRun = true;
};

// A view point in Singles.
struct ViewPoint {
  Single x = 0, y = 0, z = 0;
};

class ViewHandOver {
 public:
  virtual ~ViewHandOver() = default;

  // The hand-over of one quantity (PlotComputationCase): rebuilds the view's
  // point and line tables from row 0, the legend range and the title, and
  // builds the trace line. Run-time errors of its parts are reported through
  // env.port; Abort throws AbortRequested.
  virtual void PlotComputationCase(ViewCase& c, Env& env) = 0;

  // A run's data are in the view tables (FlagEngineData = 1) with this
  // global scale.
  virtual void SetEngineData(double globalScale) = 0;

  // The data title shown above the legend, as the driver completes it after
  // the hand-over.
  virtual void SetDataTitle(const Text& dataTitle) = 0;

  // Offset view points after the hand-over's rows: the first at row
  // NbPlotPoints + 1, NbPlotPoints then on the last row written. The points
  // come one per cell, primitive by primitive, i then j, as the hand-over's
  // cell rows, and each takes the value of its cell. Points beyond the view
  // table's last row are not written; one warning says so.
  virtual void AppendOffsetPoints(const std::vector<ViewPoint>& points, UserPort& port) = 0;
};

}  // namespace qel
