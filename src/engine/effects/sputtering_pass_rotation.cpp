// The rotating primitive over the Rot% table's steps: its cells placed at
// each step's angle (first pass) or restored from the first pass's step
// memory (cleaning pass), then sputtered, stored and averaged.
#include <algorithm>
#include <cmath>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/effects/sputtering_pass_state.h"
#include "numerics/general_format.h"

namespace qel::sputtering {

namespace {

const Text kRotAngleTitle = "Error Rot% in Sputtering";
const Text kNoStepsMessage = "Rot% steps not usable in Sputtering: no rotation step computed";

Text LimitText(char axis, Long n, const Text& tail) {
  return Text("The number of  elements  on ") + axis + " of the rotating primitive is= " + GeneralNumberText(n) +
         ", which is higher than the limit = " + GeneralNumberText(kRotCells) +
         ". Results will be truncated................... See Dravik for update" + tail;
}

}  // namespace

void SputteringPass::limitRotatingCells(Long nx, Long ny) {
  StepCellTable<4>& results = tables().rotCellResults;
  // Each box once per call: the cleaning pass turns the primitive again per material.
  bool shown = false;
  const auto limit = [&](const Text& text) {
    if (!once_.first(text)) return;
    port_.messageBox(text, " Update required", MsgButtons::OK, MsgIcon::Critical);
    shown = true;
  };
  if (nx > kRotCells) limit(LimitText('X', nx, ". "));
  if (ny > kRotCells) limit(LimitText('Y', ny, ""));
  if (shown) ShowAbortPrompt(port_);
  keptX_ = std::clamp<Long>(nx, 0, kRotCells);
  keptY_ = std::clamp<Long>(ny, 0, kRotCells);
  handler_.guard([&] { results.set(0, 0, 0, stepfield::CellsX, static_cast<float>(keptX_)); });
  handler_.guard([&] { results.set(0, 0, 0, stepfield::CellsY, static_cast<float>(keptY_)); });
  // The step planes hold the kept cells only.
  for (Long f = results.lbound(4); f <= results.ubound(4); ++f) results.sizeCells(f, keptX_, keptY_);
}

// The loop's angle against the Rot% table's. Ignore silences this check and
// the pass's error box alike.
void SputteringPass::checkStepAngle(Long k, double loopAngle) {
  const std::optional<double> angle = RotTableAngle(handler_, turning_.rotTable, k);
  if (!angle) return;
  const double tableAngle = *angle;
  const double stored = tables().rotCellResults(k, 0, 0, stepfield::Value);
  if (SameStepAngle(stored, tableAngle)) return;
  const Text text = "Rotation step " + GeneralNumberText(k) + ": the Rot% table gives the angle " +
                    GeneralNumberText(tableAngle) + ", the rotation loop " + GeneralNumberText(loopAngle);
  if (handler_.silenced() || rotAngleShown_) {
    port_.prependWarning("_" + kRotAngleTitle + ": " + text);
    return;
  }
  rotAngleShown_ = true;
  const MsgAnswer answer = port_.messageBox(text, kRotAngleTitle, MsgButtons::AbortRetryIgnore, MsgIcon::None);
  if (answer == MsgAnswer::Ignore) handler_.setSilenced(true);
  if (answer == MsgAnswer::Abort) {
    handler_.setSilenced(false);
    throw AbortRequested{};
  }
}

// Cleaning pass: the cell fields the first pass kept for step k come back.
void SputteringPass::restoreStep(Long p, Long k) {
  CellTable& t = cells();
  const StepCellTable<4>& results = tables().rotCellResults;
  for (Long i = 1; i <= keptX_; ++i)
    for (Long j = 1; j <= keptY_; ++j)
      for (int f : kSnapshotFields) t.set(p, i, j, f, results(k, i, j, f));
}

void SputteringPass::turn(Long p) {
  CellTable& t = cells();
  RotationTables& rt = tables();
  const CellCounts n = CutToTable(
      t, CellCounts{RoundedCount(t.header(p, headerfield::Nx)), RoundedCount(t.header(p, headerfield::Ny))}, handler_);
  nx_ = n.nx;
  ny_ = n.ny;
  stepBaseline_.reset(nx_, ny_);
  turnSum_.reset(nx_, ny_);
  limitRotatingCells(nx_, ny_);
  const Long steps = stepCount();
  if (steps == 0 && once_.first(kNoStepsMessage)) PetiteErreur(port_, kNoStepsMessage);
  const int field = firstPass() ? cf::Sputtering : CleaningField(cleanMat_);
  const double shift = turning_.rotTable(-1, 1).toDouble();
  TurningStep placement = turningStep();
  double a = rt.rotStart;
  Long k = 0;
  try {
    for (Long step = 1; step <= steps; ++step, a += rt.rotStep) {
      k = step;
      handler_.guard([&] { rt.rotCellResults.set(k, 0, 0, stepfield::Value, static_cast<float>(a)); });
      port_.pumpEvents();
      handler_.guard([&] { checkStepAngle(k, a); });
      handler_.guard([&] {
        for (Long i = 1; i <= nx_; ++i)
          for (Long j = 1; j <= ny_; ++j) stepBaseline_(i, j) = k == 1 ? 0.0f : t(p, i, j, field);
      });
      handler_.guard([&] {
        if (firstPass())
          PlaceTurningPrimitive(placement, a + shift);
        else
          restoreStep(p, k);
      });
      handler_.guard([&] { sputter(p); });
      storeStep(p, k);
    }
  } catch (...) {
    // An Abort in a step: the primitive goes back to its nominal position first.
    if (firstPass()) {
      try {
        TurningStep back = turningStep();
        PlaceTurningPrimitive(back, 0, false, true);
      } catch (const VbError&) {
      }
    }
    throw;
  }
  if (firstPass()) stepsDone_ = k;
  if (k != steps || rt.nRot != steps) ReportThenAbortPrompt(port_, "Error nb rotation steps");
  turnAverages(p);
}

}  // namespace qel::sputtering
