#include "engine/driver/model_sizing.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/spec_parser.h"
#include "numerics/vb_error.h"

namespace qel {

double BuiltColumnCount(const Text& k, double nx) {
  if (k == "CYLSHAPE" || k == "CYLSCREEN" || k == "CYLSHAPEB" || k == "CYLSCREENB") return std::max(nx, 3.0);
  if (k == "CYLSHAPE4" || k == "CYLSCREEN4" || k == "CYLSHAPE4B" || k == "CYLSCREEN4B") return std::max(nx, 5.0);
  if (k == "CYLSHAPE44" || k == "CYLSCREEN44") return std::max(nx, 9.0);
  if (k == "CYLSHAPEX6" || k == "CYLSCREENX6" || k == "CYLSHAPEX6B" || k == "CYLSCREENX6B") {
    const double ns = std::floor((std::max(nx, 8.0) - 2) / 6);
    return 6 * ns + 2;
  }
  return nx;
}

void MeasureModelLines(Env& env, const VbArray<Text, 2>& modelTable, Long L, RunState& run) {
  run.maxNx = 0;
  run.maxNy = 0;
  run.cellCount = 0;
  run.lineCells.assign(static_cast<std::size_t>(std::max<Long>(L, 0)) + 1, RunState::LineCells{});
  for (run.primRow = 1; run.primRow <= L; ++run.primRow) {
    try {
      ParsePrimSpecification(env, modelTable, run.primRow, run.specCol, run.primNames, run.parsed);
    } catch (const VbError& e) {
      // A line the geometry cannot split is not built either.
      if (e.number() == err::InvalidProcedureCall) continue;
      throw;
    }
    const ParsedSpec& s = run.parsed;
    run.cellCount += s.cellsNx * s.cellsNy;
    const double builtNx = BuiltColumnCount(s.primType, s.cellsNx);
    run.lineCells[static_cast<std::size_t>(run.primRow)] = {builtNx, s.cellsNy};
    run.maxNx = std::max(run.maxNx, builtNx);
    run.maxNy = std::max(run.maxNy, s.cellsNy);
  }
}

}  // namespace qel
