#pragma once
// The force and moment totals of each automatic-rotation step, as a table in
// the plot file and in the forces-and-moments file (newest block first).
#include "engine/driver/result_context.h"
#include "engine/driver/run_stamp.h"

namespace qel {

void ForceMomentStepTables(ResultFilesContext& ctx, ResultSink& out);

// Only when the run has an automatically rotating primitive.
void WriteForcesAndMomentsFile(ResultFilesContext& ctx, const RunStamp& stamp);

}  // namespace qel
