#pragma once
// The rotating primitive placed at one step of a turn: the geometry rebuilds
// the automatically rotating primitives at the angle, then the thruster
// geometry, the plume and the shadowing of the rotating primitive's cells
// alone. Shared by the passes that turn a primitive.
#include <cmath>
#include <optional>

#include "engine/core/compat_release.h"
#include "engine/core/physical_constants.h"
#include "engine/core/procedure_handler.h"
#include "engine/core/run_groups.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/library_state.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The geometry's port while a pass rebuilds the rotating primitive at every
// step: its rounding box comes once per pass, later ones are only logged.
class RebuildPort : public ForwardingPort {
 public:
  explicit RebuildPort(UserPort &inner) : ForwardingPort(inner) {}
  MsgAnswer messageBox(const Text &prompt, const Text &title, MsgButtons buttons, MsgIcon icon) override;

 private:
  bool roundingShown_ = false;
};

// What placing the rotating primitive takes; every reference outlives the pass.
struct TurningStep {
  UserPort &port;
  RebuildPort &rebuildPort;  // the geometry's port, kept for the whole pass
  LibraryState &library;
  GeometryState &geometry;
  const VbArray<Text, 2> &modelTable;
  ModelTables &model;
  Long &nModelLines;
  AutoRotation &rotation;  // rotPrimIndex: the rotating primitive
  const ThrusterSetup &thruster;
  PlumeOutputs &plume;
  ShadowMemory &shadow;
  const PhysicalConstants &physics;
  CompatRelease compatRelease;
  double notHidden = 0;
  Long spectrumStep = -1;
};

// Rebuilds at angle (degrees) with the rotation's switch, or with switch 0
// when resetSwitch (the nominal position; the switch is then kept), keeping
// the model's generated count and the rotating primitive's index; then the
// thruster geometry, the plume (with a thruster, unless withPlume is false) and
// the shadowing of the rotating primitive. Returns the shadowing's process
// text.
Text PlaceTurningPrimitive(TurningStep &step, double angle, bool withPlume = true, bool resetSwitch = false);

// The Rot% table's angle of step k (its row k, column 1); none, the error
// reported through the handler, when it cannot be read.
std::optional<double> RotTableAngle(ProcedureHandler &handler, const VbArray<Variant, 2> &rotTable, Long k);

// A step's angle against the table's, which a Single cannot always hold
// exactly (12.3 is no error): equal within 1e-4 degree.
inline bool SameStepAngle(double stepAngle, double tableAngle) { return std::fabs(stepAngle - tableAngle) <= 1e-4; }

}  // namespace qel
