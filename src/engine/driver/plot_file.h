#pragma once
// The plot file of a run (trace header, synthetic parameters, summary
// tables, listings) with the sputtering auto table of the rotating
// primitive, and the order in which a run writes its result files.
#include "engine/driver/result_context.h"
#include "engine/driver/run_stamp.h"

namespace qel {

// Plot file and auto table under the names FormPlotFileNames formed from
// stamp (currentFileName, autoTableFileName); the auto table's lines end
// the plot file.
void WritePlotFile(ResultFilesContext& ctx, const RunStamp& stamp);

// The auto table alone, into its own file (autoTableFileName).
void WriteSputteringAutoTable(ResultFilesContext& ctx, const RunStamp& stamp);

// The result files of a run whose files are written, in their order: plot
// file, full dump, accumulating tables file, forces-and-moments file.
void WriteResultFiles(ResultFilesContext& ctx, const RunStamp& stamp);

}  // namespace qel
