#pragma once
// A generated model built as a run builds it: the model table of the lines
// (each primitive of aluminium), the lines measured, the run's tables sized,
// and the geometry built.
#include <string>
#include <vector>

#include "engine/driver/memory_budget.h"
#include "engine/driver/model_sizing.h"
#include "engine/driver/run_state.h"
#include "engine/geometry/geometry_builder.h"

namespace qel::bench {

// Gives the number of model lines.
inline Long BuildModel(Env& env, GeometryState& geometry, RunState& run, VbArray<Text, 2>& modelTable,
                       const std::vector<std::string>& lines) {
  Long nPrim = static_cast<Long>(lines.size());
  modelTable.redim(Bounds{0, nPrim + 10}, Bounds{1, 11});
  for (Long r = 1; r <= nPrim; ++r) {
    modelTable(r, 1) = "Al";
    modelTable(r, 2) = lines[static_cast<std::size_t>(r - 1)];
  }
  run.SizeNames(nPrim);
  MeasureModelLines(env, modelTable, nPrim, run, MachineTableBudget());
  run.SizeForModel(nPrim, run.model.maxNx, run.model.maxNy);
  geometry.autoRotationList(0) = 0;
  aSpaceApplicationGeometry(env, geometry, modelTable, run.model, nPrim, run.autoRotation);
  return nPrim;
}

}  // namespace qel::bench
