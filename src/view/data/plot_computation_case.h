#pragma once
// The hand-over of one computed quantity to the 3D view, and the view's side
// of the driver's interface.
#include <vector>

#include "engine/driver/view_handover.h"
#include "numerics/library_state.h"
#include "view/data/view_state.h"

namespace qel::view {

// Rebuilds the point and line tables from row 0: one point row per cell of
// primitives 1..L (primitive, then i, then j), the values and range
// (a_SpaceVECTOROpenGL), 60 markers along the thruster's axes, the cell
// borders, the thruster's axes and the heat-flux vectors. Extends the data
// title, asks for a status text when it is empty, and builds the trace line
// (dates from env.port.now()). Rows stop at the tables' end; one warning of
// the call says so.
void PlotComputationCase(ViewCase& c, ViewState& view, Env& env);

// The view's side of the driver's interface, on the program's view state.
class ViewDataHandOver : public ViewHandOver {
 public:
  explicit ViewDataHandOver(ViewState& view) : view_(view) {}

  void PlotComputationCase(ViewCase& c, Env& env) override;
  void SetEngineData(double globalScale) override;
  void SetDataTitle(const Text& dataTitle) override;
  void AppendOffsetPoints(const std::vector<ViewPoint>& points, UserPort& port) override;

 private:
  ViewState& view_;
};

}  // namespace qel::view
