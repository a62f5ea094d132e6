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
  ModelTables& m = run.model;
  m.maxNx = 0;
  m.maxNy = 0;
  m.cellCount = 0;
  m.lineCells.assign(static_cast<std::size_t>(std::max<Long>(L, 0)) + 1, ModelTables::LineCells{});
  for (m.primRow = 1; m.primRow <= L; ++m.primRow) {
    try {
      ParsePrimSpecification(env, modelTable, m.primRow, m.specCol, m.primNames, run.parsed);
    } catch (const VbError& e) {
      // A line the geometry cannot split is not built either.
      if (e.number() == err::InvalidProcedureCall) continue;
      throw;
    }
    const ParsedSpec& s = run.parsed;
    m.cellCount += s.cellsNx * s.cellsNy;
    const double builtNx = BuiltColumnCount(s.primType, s.cellsNx);
    m.lineCells[static_cast<std::size_t>(m.primRow)] = {builtNx, s.cellsNy};
    m.maxNx = std::max(m.maxNx, builtNx);
    m.maxNy = std::max(m.maxNy, s.cellsNy);
  }
}

}  // namespace qel
