#pragma once
// The geometry builder: every model line becomes a primitive made of cells
// (header, centres, areas, normals, corners, outline), built by the branch of
// its type keyword and then placed by its rotation and translation terms.
#include "engine/core/run_groups.h"
#include "engine/geometry/geometry_tables.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Builds into model: primNames, cellTable, cellCorners, primOutline, genCount
// and nPrimSurf, the line texts read from column model.specCol of modelTable.
// rotation.rotPrimIndex in: 0 builds lines 1..nPrim; any other value rebuilds
// only the primitives listed in state.autoRotationList, turned by
// rotation.rotStepAngle degrees about their marked axis (rotAxisText and
// autoRotSwitch then carry what the full build returned). rotPrimIndex out:
// the last primitive marked for automatic rotation (in rebuild mode the value
// handed in unless a marking is met again).
// Full build only: nPrimSurf = the number of model lines; nPrim grows by the
// volume layers of the last line; rotAxisText and autoRotSwitch return the
// last marked line's axis and insertion form. A rebuild reads nPrimSurf as
// the number of model lines (nPrim then counts the layers too).
// A model line that fails is reported (its messages begin with its terms and
// " PB at:") and the next line is built; AbortRequested unwinds. A line the
// sizing pass refused (model.lineCells) was reported there and is skipped.
// A line whose placed primitives hold a value that is not finite in Single
// (finite_cells.h) is cleared and named in one box, and leaves no marking
// for automatic rotation: it is not built.
void aSpaceApplicationGeometry(Env& env, GeometryState& state, const VbArray<Text, 2>& modelTable, ModelTables& model,
                               Long& nPrim, AutoRotation& rotation);

}  // namespace qel
