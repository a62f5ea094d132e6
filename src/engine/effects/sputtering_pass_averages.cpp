// The rotating primitive after its steps: the true average over the turn
// (the sum of the Rot%-weighted step rates, no division), written into the
// cell table and step 0 of the memory; the primitive placed back at its
// nominal position; the caption.
#include "engine/effects/sputtering_pass_state.h"
#include "numerics/number_format.h"

namespace qel::sputtering {

void SputteringPass::turnAverages(Long p) {
  CellTable& t = cells();
  RotationTables& rt = tables();
  handler_.guard([&] { rt.rotCellResults.set(0, 0, 0, stepfield::Steps, static_cast<float>(stepCount())); });
  const bool first = firstPass();
  const int field = first ? cf::Sputtering : CleaningField(cleanMat_);
  double lowest = 0, highest = 0;
  handler_.guard([&] { lowest = t(p, 1, 1, field); });
  handler_.guard([&] {
    for (Long i = 1; i <= nx_; ++i)
      for (Long j = 1; j <= ny_; ++j) {
        const float sum = turnSum_(i, j);
        t.set(p, i, j, field, sum);
        if (highest < sum) highest = sum;
        if (lowest > sum) lowest = sum;
      }
  });
  handler_.guard([&] {
    const Long slot = redep::CleaningSlot(cleanMat_);
    for (Long i = 1; i <= keptX_; ++i)
      for (Long j = 1; j <= keptY_; ++j) {
        if (first) {
          rt.rotCellResults.set(0, i, j, kStepRate, t(p, i, j, field));
        } else if (p <= redep::kPrims && i <= redep::kCells && j <= redep::kCells) {
          rt.redepLive.set(0, i, j, slot, p, t(p, i, j, field));
        }
      }
  });
  Text shadowText;
  handler_.guard([&] {
    TurningStep placement = turningStep();
    shadowText = PlaceTurningPrimitive(placement, 0, false, true);
  });
  handler_.guard([&] {
    Env& env = turning_.env;
    turning_.processText = "  (Average/Rotations  R " + FormatSig(env, lowest, 3) + " to " +
                           FormatSig(env, highest, 3) + " i.e. " + FormatSig(env, highest * 1000000 * 3600, 2) +
                           " \xB5m/h ) " + shadowText;
  });
}

}  // namespace qel::sputtering
