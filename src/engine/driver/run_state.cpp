#include "engine/driver/run_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/cell_counts.h"
#include "numerics/vb_error.h"

namespace qel {

using namespace runlimits;

void RunState::SizeNames(Long L) { model.primNames.redim(Bounds{0, L + kSpareGeneratedPrims}); }

void RunState::SizeForModel(Long L, double largestNx, double largestNy) {
  ModelTables& m = model;
  m.maxNx = std::max(largestNx, static_cast<double>(kMinCellsX));
  m.maxNy = std::max(largestNy, static_cast<double>(kMinCellsY));
  const Long nx = RoundedCount(m.maxNx), ny = RoundedCount(m.maxNy);
  m.cellTable.redim(Bounds{0, L + kSpareGeneratedPrims}, Bounds{0, nx}, Bounds{0, ny}, Bounds{0, kLastField});
  m.cellCorners.redim(Bounds{0, L + kSpareGeneratedPrims}, Bounds{0, nx}, Bounds{0, ny}, Bounds{0, kLastField});
  m.primOutline.redim(Bounds{0, L + kSpareOutlinePrims}, Bounds{0, nx}, Bounds{0, kLastField});
  const Long measured = std::min<Long>(L, static_cast<Long>(m.lineCells.size()) - 1);
  for (Long p = 1; p <= measured; ++p) {
    const ModelTables::LineCells& line = m.lineCells[static_cast<std::size_t>(p)];
    // A count the run could not use stays unsized; the table's bounds check it.
    if (!std::isfinite(line.nx) || !std::isfinite(line.ny) || line.nx > nx || line.ny > ny) continue;
    const Long lastX = RoundedUpCount(std::max(line.nx, 0.0));
    const Long lastY = RoundedUpCount(std::max(line.ny, static_cast<double>(kMinCellsY)));
    // The last line's volume layers take the spare rows after it, cell for cell.
    const Long lastRow = p == L ? std::min(p + line.layers - 1, L + kSpareGeneratedPrims) : p;
    for (Long q = p; q <= lastRow; ++q) {
      m.cellTable.sizePrimitive(q, lastX, lastY);
      m.cellCorners.sizePrimitive(q, lastX, lastY);
    }
  }
}

void RunState::SetRotationSteps(double firstAngle, double secondAngle) {
  RotationTables& r = rotation;
  r.rotStep = secondAngle - firstAngle;
  r.rotStart = firstAngle;
  r.rotEnd = 360;
  if (r.rotStep == 0) throw DivisionByZeroError();
  r.nRot = CInt((r.rotEnd - r.rotStart) / r.rotStep);
}

void RunState::SizeRotationTables(Long n) {
  RotationTables& r = rotation;
  r.rotCellResults.redim(Bounds{0, n}, Bounds{0, kRotCells}, Bounds{0, kRotCells}, Bounds{0, kLastField});
  r.rotStepMinMax.redim(Bounds{-1, n}, Bounds{1, 2});
  r.redepLive.redim(Bounds{0, n}, Bounds{0, kRedepCells}, Bounds{0, kRedepCells}, Bounds{0, kRedepSlots},
                    Bounds{0, kRedepPrims});
  r.redepStep.redim(Bounds{-1, n}, Bounds{1, 2}, Bounds{0, kRedepSlots}, Bounds{0, kRedepPrims});
  r.rotCellVec.redim(Bounds{0, n}, Bounds{0, kRotCells}, Bounds{0, kRotCells}, Bounds{0, 3}, Bounds{0, kRotVectors});
}

void RunState::SizeThrusterRecord() {
  thruster.td.redim(Bounds{kThrRecordLow, kThrRecordHigh});
  thruster.dbLinesUsed.redim(Bounds{0, kDbLinesFirst});
}

void RunState::EnlargeDbLinesUsed(Long nModel) { thruster.dbLinesUsed.redimPreserve(Bounds{0, 4 * nModel + 100}); }

void RunState::EnsureDbLinesUsed(Long nModel) {
  if (4 * nModel + 100 > thruster.dbLinesUsed.ubound(1)) EnlargeDbLinesUsed(nModel);
}

void RunState::SizeMaterials(Long n) {
  materials.matName.redim(Bounds{1, n});
  materials.matProp.redim(Bounds{1, n}, Bounds{1, kMatProperties});
  materials.modelMatList.redim(Bounds{0, n});
  materials.skippedLines.clear();
}

void RunState::SizeVectorLines(double autoRotPrim, double autoRotStart, double autoRotEnd, double autoRotStep) {
  heatFlux.vectorLines.redim(Bounds{0, kVectorLines}, Bounds{0, 3});
  heatFlux.plotVectorsNb = 0;
  heatFlux.autoRotSums.redim(Bounds{0, 1}, Bounds{0, 1});
  if (autoRotPrim != 0) {
    RotationOption option{autoRotStart, autoRotEnd, autoRotStep};
    if (!option.valid()) option = RotationOption{};
    heatFlux.autoRotSums.redim(Bounds{0, option.stepCount()}, Bounds{0, kLastField});
  }
}

void RunState::SizeSummaryTables(Long n) {
  results.primSumCheck.redim(Bounds{0, n});
  results.primQuantitySums.redim(Bounds{0, n}, Bounds{0, kLastField});
}

}  // namespace qel
