/*
 * Places the rotating primitive for one step of a turn, and reads a step's angle from the rotation
 * table. The geometry rebuild runs first. Its generated count and rotating-primitive index are
 * then put back to their values from before the call, so the thruster, plume and ray-trace passes
 * that follow are scoped with the original rotPrim. Through a RebuildPort, the geometry's rounding
 * box is shown once and repeats become warnings.
 */
#include "engine/effects/turning_step.h"

#include "engine/core/pass_scope.h"
#include "engine/geometry/geometry_builder.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/thruster_plume.h"

namespace qel {

MsgAnswer RebuildPort::messageBox(const Text &prompt, const Text &title, MsgButtons buttons, MsgIcon icon) {
  if (title == "Error rounding") {
    // Only the first rounding box of the pass is shown; any later one is logged as a warning
    // prefixed with "_" and answered OK without asking the user.
    if (roundingShown_) {
      inner().prependWarning("_" + prompt);
      return MsgAnswer::OK;
    }
    roundingShown_ = true;
  }
  return inner().messageBox(prompt, title, buttons, icon);
}

Text PlaceTurningPrimitive(TurningStep &step, double angle, bool withPlume, bool resetSwitch) {
  ModelTables &model = step.model;
  AutoRotation &rotation = step.rotation;
  const Long rotPrim = rotation.rotPrimIndex;
  const Long autoRotSwitch = rotation.autoRotSwitch;
  Env env{step.rebuildPort, step.library};
  const Long genCount = model.genCount;
  rotation.rotStepAngle = angle;
  // The switch is zeroed only for the rebuild and restored right after, so the caller's rotation
  // keeps its own switch.
  if (resetSwitch) rotation.autoRotSwitch = 0;
  aSpaceApplicationGeometry(env, step.geometry, step.modelTable, model, step.nModelLines, rotation);
  model.genCount = genCount;
  rotation.rotPrimIndex = rotPrim;
  if (resetSwitch) rotation.autoRotSwitch = autoRotSwitch;
  const ThrusterSetup &thruster = step.thruster;
  const PassScope scope = PassScope::OnlyPrimitive(step.nModelLines, thruster.thrPrim, rotPrim);
  aSpaceApplicationAnglesThrusters(step.port, model, thruster, scope, step.compatRelease);
  // The plume runs only when withPlume is set and a thruster primitive exists (thrPrim 0 means
  // none), at the step's spectrum index.
  if (withPlume && thruster.thrPrim != 0)
    aSpaceApplicationThrusterPLUME(step.port, model, thruster, scope.AtSpectrumStep(step.spectrumStep), step.plume,
                                   step.physics);
  Text processText;
  aSpaceApplicationRayTrac(step.port, step.shadow, model, scope, step.plume, step.notHidden, processText);
  return processText;
}

std::optional<double> RotTableAngle(ProcedureHandler &handler, const VbArray<Variant, 2> &rotTable, Long k) {
  try {
    // Row k, column 1. A cell that cannot convert to a number is reported through the handler
    // rather than rethrown.
    return rotTable(k, 1).toDouble();
  } catch (const VbError &e) {
    handler.report(e);
    return std::nullopt;
  }
}

}  // namespace qel
