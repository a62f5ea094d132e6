// After the first pass: the minima of the materials a primitive never
// received set to 0; on request the cleaning pass, which sputters the
// redeposited material off again material by material, and the net
// redeposition (redeposition less cleaning, never below 0) per cell and per
// stored step; last, the steps at which a primitive received nothing of a
// slot lose the seed of their extremes.
#include <algorithm>

#include "engine/core/cell_counts.h"
#include "engine/effects/sputtering_pass_state.h"
#include "numerics/material_list.h"

namespace qel::sputtering {

void SputteringPass::fixUpMinima() {
  RotationTables& rt = tables();
  const Long lastStep = std::min<Long>(stepCount(), rt.redepStep.ubound(1));
  for (Long m = 1; m <= nRedepMat_; ++m) {
    const Text& name = run_.materials.modelMatList(m);
    for (Long p = 1; p <= nRedepPrim_; ++p) {
      if (redep_.received.contains(p, name)) continue;
      for (Long k = 0; k <= lastStep; ++k) handler_.guard([&] { rt.redepStep(k, 1, m, p) = 0; });
    }
  }
}

void SputteringPass::cleaningPass() {
  options_.redepOn = 0;
  options_.cleaningPass = 1;
  const MaterialTables& materials = run_.materials;
  for (cleanMat_ = 1; cleanMat_ <= nRedepMat_; ++cleanMat_) {
    // A material the database lacks: its lines were skipped (the person was
    // told once) and nothing of it was redeposited.
    if (MaterialIndex(materials.matName, static_cast<int>(materials.nMat), materials.modelMatList(cleanMat_)) < 0)
      continue;
    handler_.guard([&] {
      materialStep(run_.materials.modelMatList(cleanMat_));
      passOverPrimitives();
    });
  }
  options_.redepOn = 1;
}

void SputteringPass::netRedeposition() {
  CellTable& t = cells();
  RotationTables& rt = tables();
  // The steps stored: the nominal position alone without a rotating primitive.
  const Long lastStep = rotPrimIndex() == 0 ? 0 : stepsDone_;
  for (Long m = 1; m <= nRedepMat_; ++m) {
    const int fr = RedepField(m), fc = CleaningField(m), fn = NetField(m);
    const Long sr = m, sc = redep::CleaningSlot(m), sn = redep::NetSlot(m);
    for (Long p = 1; p <= nRedepPrim_; ++p) {
      if (p == run_.thruster.thrPrim) continue;
      handler_.guard([&] {
        const CellCounts c = ReadCellCounts(t, p);
        const Long nxR = std::min<Long>(c.nx, redep::kCells), nyR = std::min<Long>(c.ny, redep::kCells);
        for (Long i = 1; i <= nxR; ++i)
          for (Long j = 1; j <= nyR; ++j) {
            const float net = t(p, i, j, fr) - t(p, i, j, fc);
            t.set(p, i, j, fn, net < 0 ? 0.0f : net);
            for (Long k = 0; k <= lastStep; ++k) {
              float live = 0;
              if (p == rotPrimIndex()) {
                live = rt.redepLive(k, i, j, sr, p) - rt.redepLive(k, i, j, sc, p);
              } else {
                const double w = turning_.rotTable(k, 2).toDouble();
                live = static_cast<float>(rt.redepLive(k, i, j, sr, p) - t(p, i, j, fc) * w);
              }
              if (live < 0) live = 0;
              rt.redepLive.set(k, i, j, sn, p, live);
              for (Long s : {sc, sn}) {
                const float v = rt.redepLive(k, i, j, s, p);
                if (rt.redepStep(k, 1, s, p) > v) rt.redepStep(k, 1, s, p) = v;
                if (rt.redepStep(k, 2, s, p) < v) rt.redepStep(k, 2, s, p) = v;
              }
            }
          }
      });
    }
  }
}

// A minimum still at the seed was never met by a cell value: the primitive
// received nothing of that slot at that step, and the step has no extremes.
// Left at the seed it would start every range read from it at 1E+31.
void SputteringPass::markStepsWithoutExtremes() {
  RotationTables& rt = tables();
  const Long lastStep = std::min<Long>(rt.nRot, rt.redepStep.ubound(1));
  for (Long p = 1; p <= nRedepPrim_; ++p)
    for (Long m = 1; m <= nRedepMat_; ++m)
      for (Long s : {m, redep::CleaningSlot(m), redep::NetSlot(m)})
        for (Long k = 0; k <= lastStep; ++k)
          handler_.guard([&] {
            if (rt.redepStep(k, 1, s, p) != redepMinSeed_) return;
            rt.redepStep(k, 1, s, p) = NoRedepExtreme();
            rt.redepStep(k, 2, s, p) = NoRedepExtreme();
          });
}

}  // namespace qel::sputtering
