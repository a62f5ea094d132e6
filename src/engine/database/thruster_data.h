#pragma once
// The thruster record TD (-10..300) of one computation case, from database
// Tables 1, 10 and 6 and, for the tabulated plume model 1000, the three
// tables written in Table 1's cells. Where each value lives:
// engine/core/thruster_record.h.
#include "engine/core/physical_constants.h"
#include "engine/core/run_groups.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Fills thruster.td for the thruster model thruster.thrModelName (the
// trimmed material cell of the thruster's model line) and appends the
// database rows it reads to thruster.dbLinesUsed (element 0 the count, the
// list grows as needed), with the run's physical constants. Data problems
// are reported with the abort prompt (Abort throws AbortRequested); run-time
// errors get the procedure's error box.
void aSpaceApplicationthrusterData(Env& env, const VbArray<Text, 2>& databaseTable, Long dbRowCount,
                                   ThrusterSetup& thruster, const PhysicalConstants& physics);

}  // namespace qel
