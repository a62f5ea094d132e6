// What each rotation step keeps: the step's weighted rate of every cell (in
// the step memory for the cells it holds, in the turn's sum for all), the
// first pass's snapshot of the cell fields, the centres of the automatically
// rotating primitives, and the redeposition of the step.
#include <algorithm>

#include "engine/core/cell_counts.h"
#include "engine/effects/sputtering_pass_state.h"

namespace qel::sputtering {

void SputteringPass::storeStep(Long p, Long k) {
  CellTable& t = cells();
  RotationTables& rt = tables();
  double w = 0;
  handler_.guard([&] { w = turning_.rotTable(k, 2).toDouble(); });
  const bool first = firstPass();
  const int field = first ? cf::Sputtering : CleaningField(cleanMat_);
  const Long slot = redep::CleaningSlot(cleanMat_);
  const bool liveKept = p >= 1 && p <= redep::kPrims;
  const bool redepOn = options_.redepOn == 1;
  // Every cell's step rate goes into the turn's sum; only the cells the
  // memories hold are stored, and a store that fails loses that cell's alone.
  for (Long i = 1; i <= nx_; ++i)
    for (Long j = 1; j <= ny_; ++j) {
      float v = 0;
      handler_.guard([&] {
        const float rate = t(p, i, j, field) - stepBaseline_(i, j);
        v = static_cast<float>(rate * w);
      });
      turnSum_(i, j) = turnSum_(i, j) + v;
      if (redepOn) emitRate_(i, j) = v;
      if (first) {
        if (i > keptX_ || j > keptY_) continue;
        handler_.guard([&] {
          rt.rotCellResults.set(k, i, j, kStepRate, v);
          for (int f : kSnapshotFields) rt.rotCellResults.set(k, i, j, f, t(p, i, j, f));
        });
      } else if (liveKept && i <= redep::kCells && j <= redep::kCells) {
        handler_.guard([&] { rt.redepLive.set(k, i, j, slot, p, v); });
      }
    }
  if (first) keepAutoRotCentres(k);
  if (redepOn) handler_.guard([&] { redeposit(p, k, false); });
}

// The cell centres of the primitives listed for automatic rotation, at their
// place n in the list (at most 20), cells up to 72 per side.
void SputteringPass::keepAutoRotCentres(Long k) {
  const CellTable& t = cells();
  StepCellTable<5>& vec = tables().rotCellVec;
  const VbArray<Long, 1>& list = turning_.geometry.autoRotationList;
  handler_.guard([&] {
    const Long count = list(0);
    if (count < 1) return;
    for (Long q = list(1); q <= list(count); ++q) {
      Long n = 0;
      for (Long place = 1; place <= count; ++place)
        if (list(place) == q) {
          n = place;
          break;
        }
      if (n == 0) continue;
      handler_.guard([&] {
        const CellCounts c = ReadCellCounts(t, q);
        const Long nx = std::clamp<Long>(c.nx, 0, kRotCells), ny = std::clamp<Long>(c.ny, 0, kRotCells);
        vec.set(0, 0, 0, 1, n, static_cast<float>(nx));
        vec.set(0, 0, 0, 2, n, static_cast<float>(ny));
        vec.sizeCells(n, nx, ny);
        for (Long i = 1; i <= nx; ++i)
          for (Long j = 1; j <= ny; ++j)
            for (int c3 = 1; c3 <= 3; ++c3) vec.set(k, i, j, c3, n, t(q, i, j, c3));
      });
    }
  });
}

}  // namespace qel::sputtering
