/*
 * Runs the sputtering pass for one computation case: the free function builds a SputteringPass
 * over the caller's run, turning, options and memory records and calls run() once. run() caps the
 * redeposition memory and seeds it, then makes a first pass over the primitives. That pass
 * sputters each primitive and, with redeposition on, redeposits its emitted rate; the rotating
 * primitive is handed to turn() instead. With cleaning on, the same pass loop is run again once
 * per material. The phases share the pass's members (rotFirst_, cleanMat_, material_, redep_,
 * emitRate_) and the options flags redepOn and cleaningPass, which run() writes and firstPass()
 * reads.
 */
#include "engine/effects/sputtering_pass.h"

#include <algorithm>

#include "engine/core/cell_counts.h"
#include "engine/core/plot_kind.h"
#include "engine/effects/sputtering_pass_state.h"
#include "numerics/general_format.h"
#include "numerics/vb_text.h"

namespace qel {

namespace sputtering {

namespace {

const Text kTruncationTitle = "Wish good luck to see if any";

Text NumberText(double v, bool isSingle = false) { return GeneralNumberText(v, isSingle); }

// The number written in a list head ("3"), 0 when it is none.
Long ListCount(const Text& head) {
  // Goes through Variant's numeric conversion and truncates; a head that conversion rejects with
  // VbError counts as 0 materials.
  try {
    return static_cast<Long>(Variant(head).toDouble());
  } catch (const VbError&) {
    return 0;
  }
}

}  // namespace

// port_ must be declared before handler_, once_, rebuildPort_ and redep_, because each is built
// from it in declaration order.
SputteringPass::SputteringPass(SputteringModel& run, SputteringTurning& turning, SputteringOptions& options,
                               SputteringMemory& memory)
    : run_(run),
      turning_(turning),
      options_(options),
      memory_(memory),
      port_(turning.env.port),
      handler_(port_, ProcedureHandler::Options{.subscriptText = "Error fautea_SpaceApplicationEffectSPUTTERING ",
                                                .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                                .title = "Error fautea_SpaceApplicationEffectSPUTTERING",
                                                .perCell = true,
                                                .abortThroughWarning = true}),
      once_(port_),
      rebuildPort_(port_),
      context_(turning.env, run.database),
      td_(run.thruster.record()),
      redep_(port_) {}

bool SputteringPass::rotationPlot() const { return plotkind::IsRotationPlot(options_.indexPlotShown); }

// An invalid start/end/step triple gives 0 steps, so turn() runs no step and its count check then
// reports the mismatch.
Long SputteringPass::stepCount() const {
  const RotationTables& t = turning_.rotationTables;
  const RotationOption option{t.rotStart, t.rotEnd, t.rotStep};
  return option.valid() ? option.stepCount() : 0;
}

TurningStep SputteringPass::turningStep() {
  return TurningStep{port_,           rebuildPort_,     turning_.env.state, turning_.geometry,  run_.modelTable,
                     run_.model,      run_.nModelLines, turning_.rotation,  run_.thruster,      turning_.plume,
                     turning_.shadow, run_.physics,     run_.compatRelease, options_.notHidden, turning_.spectrumStep};
}

// setUp must come first: it sets nRedepPrim_, nRedepMat_ and redepMinSeed_, which zeroRedepMemory
// reads. cleaningPass is reset so firstPass() holds for the first loop. markStepsWithoutExtremes
// runs last because it looks for minima still equal to the seed.
void SputteringPass::run() {
  setUp();
  zeroRedepMemory();
  rotFirst_ = options_.rotPrim != 0 && rotationPlot();
  options_.cleaningPass = 0;
  passOverPrimitives();
  if (options_.redepOn == 1) fixUpMinima();
  if (options_.cleaningOn == 1) {
    cleaningPass();
    netRedeposition();
  }
  if (options_.redepOn == 1) markStepsWithoutExtremes();
}

void SputteringPass::setUp() {
  const CellTable& t = cells();
  // Sized to the cell table's i and j bounds, so any primitive's emitted rate fits when it is
  // copied for redeposit.
  emitRate_.redim(Bounds{t.lbound(2), t.ubound(2)}, Bounds{t.lbound(3), t.ubound(3)});
  // Clearing both flags lets the truncation boxes below be shown again on this call.
  if (options_.updateRequested == 1) {
    memory_.elemTruncShown = 0;
    memory_.primTruncShown = 0;
  }
  const Long nPrimSurf = run_.model.nPrimSurf;
  const Long modelMats = ListCount(run_.materials.modelMatList(0));
  if (options_.redepOn == 1) {
    if (nPrimSurf > redep::kPrims) {
      if (memory_.primTruncShown != 1)
        port_.messageBox("Truncation of redeposition live memory to" + NumberText(redep::kPrims) +
                             " primitives  instead of " + NumberText(nPrimSurf) + " required by the current model",
                         kTruncationTitle, MsgButtons::OK, MsgIcon::Information);
      memory_.primTruncShown = 1;
    }
    if (modelMats > redep::kMaterials)
      ReportThenAbortPrompt(port_, "too many material for the redeposition, update needed, see Tavrin",
                            "Can be critical");
  }
  // Both caps also apply with redeposition off; every memory loop then stops at these counts, so
  // primitives or materials past them get no step memory.
  nRedepMat_ = std::min(modelMats, redep::kMaterials);
  nRedepPrim_ = std::min(nPrimSurf, redep::kPrims);
  // A minimum seeded at 1E+31 is lowered by the first stored cell value; a slot that is never
  // written keeps the seed, and the last phase detects that.
  redepMinSeed_ = options_.redepOn == 1 ? 1E+31f : 0.0f;
}

void SputteringPass::zeroRedepMemory() {
  CellTable& t = cells();
  RotationTables& rt = tables();
  for (Long p = 1; p <= nRedepPrim_; ++p) {
    handler_.guard([&] {
      const float nx = t.header(p, headerfield::Nx), ny = t.header(p, headerfield::Ny);
      // The box is shown at most once, since elemTruncShown survives between calls until
      // updateRequested clears it.
      if (options_.redepOn == 1 && (nx > redep::kCells || ny > redep::kCells) && memory_.elemTruncShown != 1) {
        port_.messageBox("Truncation of redeposition live memory to" + NumberText(redep::kCells) +
                             " elements  instead of " + NumberText(nx, true) + " or " + NumberText(ny, true) +
                             " required by the current model",
                         kTruncationTitle, MsgButtons::OK, MsgIcon::Information);
        memory_.elemTruncShown = 1;
      }
      // Counts are truncated, then capped, so the cleared planes never exceed the memory's side.
      const Long nxR = std::min<Long>(TruncatedCount(nx), redep::kCells);
      const Long nyR = std::min<Long>(TruncatedCount(ny), redep::kCells);
      rt.redepLive.sizeCells(p, nxR, nyR);
      for (Long m = 1; m <= nRedepMat_; ++m) {
        for (int f : {RedepField(m), CleaningField(m), NetField(m)})
          if (nxR >= 1 && nyR >= 1) t.clearCells(p, 1, nxR, 1, nyR, f);
        // Steps 0..nRot for the material, cleaning and net slots: the minimum starts at the seed
        // and the maximum at 0, so any real value replaces either.
        for (Long k = 0; k <= rt.nRot; ++k)
          for (Long s : {m, redep::CleaningSlot(m), redep::NetSlot(m)}) {
            // A guard per plane lets one failing plane be reported without skipping the other
            // slots and steps.
            handler_.guard([&] {
              rt.redepLive.clearPlane(k, s, p);
              rt.redepStep(k, 1, s, p) = redepMinSeed_;
              rt.redepStep(k, 2, s, p) = 0;
            });
          }
      }
      redep_.received.clear(p);
    });
  }
}

bool SputteringPass::clearCells(Long p, std::initializer_list<int> fields) {
  CellTable& t = cells();
  const CellCounts n = ReadCellCounts(t, p);
  // A primitive with no cells has nothing to clear and is not an error.
  if (n.nx < 1 || n.ny < 1) return true;
  for (int f : fields) {
    // Raises SubscriptError when the field lies outside the table for this primitive's counts.
    if (!t.contains(p, n.nx, n.ny, f)) throw SubscriptError();
    t.clearCells(p, 1, n.nx, 1, n.ny, f);
  }
  return true;
}

void SputteringPass::materialStep(const Text& matText) {
  MaterialStep(port_, handler_, run_.materials, matText, material_);
}

void SputteringPass::sputter(Long p) {
  const SputterMaterial first{material_.yieldRows1, material_.yieldTable1, material_.molarMassUsed,
                              material_.matDensityUsed};
  const SputterMaterial second{material_.yieldRows2, material_.yieldTable2, material_.molarMass2,
                               material_.matDensity2};
  // Both material records are passed; cleanMat_ is 0 in the first pass and the cleaned material
  // during the cleaning pass.
  const SputterPrimitive prim{p, rotPrimIndex(), first, second, cleanMat_};
  const SputterCellOptions cellOptions{options_.recto, options_.cleaningPass == 1, options_.formulationF,
                                       options_.plainLoop};
  a_SpaceApplicationEffectSPUTTERINGonePrimitive(context_, cells(), td_, prim, cellOptions, run_.physics);
}

void SputteringPass::redeposit(Long p, Long stepIndex, bool atNominal) {
  RedepositionModel model{cells(),
                          tables(),
                          run_.materials.modelMatList,
                          turning_.rotTable,
                          run_.physics,
                          run_.model.nPrimSurf,
                          run_.thruster.thrPrim,
                          rotPrimIndex(),
                          stepsDone_,
                          rotFirst_};
  const RedepositionEmitter emitter{p, stepIndex, atNominal, emitRate_};
  RedepositFromPrimitive(port_, handler_, model, emitter, material_, redep_,
                         RedepositionOptions{.plainLoop = options_.plainLoop});
}

void SputteringPass::passOverPrimitives() {
  CellTable& t = cells();
  const Long R = rotPrimIndex();
  const Long thrPrim = run_.thruster.thrPrim;
  for (Long n = 1; n <= run_.model.nPrimSurf; ++n) {
    Long p = n;
    // The rotating primitive first, primitive 1 in its place.
    if (rotFirst_ && R >= 1) {
      // Swaps only positions 1 and R: with R = 4 the order becomes 4, 2, 3, 1, 5, …, so the
      // rotating primitive's step memory is filled before the others redeposit.
      if (n == 1)
        p = R;
      else if (n == R)
        p = 1;
    }
    // The thruster's primitive emits but is never sputtered or cleared here.
    if (p == thrPrim) continue;
    try {
      if (firstPass()) {
        // A line whose material the database lacks is neither sputtered nor
        // a source of redeposition; the person was told when the materials
        // were read.
        if (run_.materials.skipsLine(p)) {
          clearCells(p, {cf::Sputtering, cf::SputYield, cf::BetaEmission});
          continue;
        }
        materialStep(Trim(run_.modelTable(p, run_.model.materialCol)));
        clearCells(p, {cf::Sputtering, cf::SputYield, cf::BetaEmission});
      } else {
        // Cleaning pass: only the current material's cleaning and net fields are reset, and only
        // primitives that received that material are processed.
        clearCells(p, {CleaningField(cleanMat_), NetField(cleanMat_)});
        // Nothing of the material was redeposited on p (nor on any primitive past the memory).
        if (p > redep::kPrims || !redep_.received.contains(p, material_.matText)) continue;
      }
      // Only the rotating primitive under a rotation plot leaves the nominal position; turn() does
      // its steps, averages and stores, so the code below is skipped for it.
      const bool atNominal = !(p == rotPrimIndex() && rotationPlot());
      if (!atNominal) {
        turn(p);
        continue;
      }
      // Clears the rotating-primitive index shared through turning.rotation, so later calls of
      // rotPrimIndex() return 0.
      if (!rotationPlot() && options_.redepOn != 1) rotPrimIndex() = 0;
      sputter(p);
      if (options_.redepOn == 1) {
        const CellCounts c = ReadCellCounts(t, p);
        // Copies field 19 into emitRate_ as the source for redeposit at step 0, the nominal
        // position.
        for (Long i = 1; i <= c.nx; ++i)
          for (Long j = 1; j <= c.ny; ++j) emitRate_(i, j) = t(p, i, j, cf::Sputtering);
        redeposit(p, 0, true);
      }
    } catch (const VbError& e) {
      handler_.report(e);
    }
  }
}

}  // namespace sputtering

void aSpaceApplicationEffectSPUTTERING(SputteringModel& run, SputteringTurning& turning, SputteringOptions& options,
                                       SputteringMemory& memory) {
  // The pass object lives for this call only; only memory's flags and the written options persist.
  sputtering::SputteringPass(run, turning, options, memory).run();
}

}  // namespace qel
