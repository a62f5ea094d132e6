#pragma once
// What one call of the geometry builder shares between its loop and the
// placement terms.
#include "engine/core/cell_table.h"
#include "engine/geometry/geometry_tables.h"
#include "numerics/library_state.h"

namespace qel {

class ColumnSweeps;

struct BuilderCall {
  Env& env;
  GeometryState& state;
  CellTable& cellTable;
  CellTable& cellCorners;
  bool rebuild;          // rebuild only the primitives marked for automatic rotation
  double rotStepAngle;   // rebuild: the angle of the rotation step, degrees
  Text& rotAxisText;     // out of a full build: the last marking's axis; in for a rebuild
  Long& autoRotSwitch;   // out of a full build: the last marking's insertion form; in for a rebuild
  Long rotPrimOut = 0;   // the out value of RotPrimIndex
  ColumnSweeps* sweeps = nullptr;  // where the placement holds its sweeps while a line is placed
};

}  // namespace qel
