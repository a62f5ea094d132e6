#pragma once
// Shadowing of the cells by the spacecraft itself: one ray from the
// thruster's source point to the centre of every cell inside the plume cone,
// tried against the coarse patches of the primitives. Writes field 18, the
// distance to the first obstacle found (the cell's own distance when the ray
// is free or the cell lies outside the cone), and field 20: 0.5 outside the
// cone, 0 lit, q + s/1000 hidden by patch s of primitive q (s a multiple of
// 10 gets 0.111 more).
#include <vector>

#include "engine/core/pass_scope.h"
#include "engine/core/run_groups.h"
#include "engine/shadow/obstacles.h"
#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

// What the shadowing keeps for the life of the process: fields 18 and 20 of
// primitives 1..n as the last full tracing left them, with the cell counts
// they belong to, for the option that reuses earlier shadow flags.
struct ShadowMemory {
  bool kept = false;
  std::vector<Long> nx, ny;            // 0..n, element 0 unused
  std::vector<float> zbuffer, hidden;  // cells in order primitive, i, j
  // What the next tracing fills before the memory takes it.
  std::vector<float> spareZbuffer, spareHidden;
  // The untraced primitives' patches of the last tracing, which the next
  // call reuses while they still hold (a turning primitive's steps).
  ObstacleCache obstacles;
};

// Traces the cells of model.cellTable against the patches of
// model.primOutline.
//   scope       every line traces the cells of primitives 1..nModelLines, an
//               only-primitive scope that primitive's cells alone (a one-cell
//               scope its primitive's); every primitive but the thruster's
//               stays a possible obstacle. The thruster's own cells are never
//               traced; its cell (1, 1) is the source point.
//   plume       plumeMaxAngle, the cone's limit
//   notHidden   the "NotHidden" option: 0 traces (" Process: With shadow"); 1
//               clears the shadow of every cell of the range (" Process: No
//               shadow"); 2 restores the fields kept from the last full tracing
//               when the model has the same primitives with the same cell counts
//               ("WARNING: Process with shadow flags from the previous run"),
//               and otherwise traces. Other values trace.
//   processText changed by modes 0 and 1 and by a restore only
// The cells are traced in parallel; the results are those of
// RayTraceReference to the bit.
//
// Errors are reported with the procedure's boxes ("error
// fautea_SpaceApplicationRayTrac" before a subscript error, then the error
// box titled "Error fautea_SpaceApplicationRayTrac", repeats only logged);
// counts that do not fit their tables are cut to them. Abort throws
// AbortRequested.
void aSpaceApplicationRayTrac(UserPort& port, ShadowMemory& memory, ModelTables& model, const PassScope& scope,
                              const PlumeOutputs& plume, double notHidden, Text& processText);

// The same, walking candidate after candidate and patch after patch on one
// thread: slow, kept as the reference the fast tracing is checked against.
void RayTraceReference(UserPort& port, ShadowMemory& memory, ModelTables& model, const PassScope& scope,
                       const PlumeOutputs& plume, double notHidden, Text& processText);

}  // namespace qel
