#pragma once
// The trace header that opens every result file but the accumulating tables
// file, and the trace file: one line per full run, newest first.
#include "engine/driver/result_context.h"
#include "engine/driver/run_stamp.h"

namespace qel {

enum class TraceHeaderForm { Standard, AutoTable };

// The header as the run state stands; stamp gives its time and date. The
// model summary lists every model line as written; one the geometry did not
// build ends with "(not built)".
void WriteTraceHeader(ResultFilesContext& ctx, ResultSink& out, TraceHeaderForm form, const RunStamp& stamp);

// Sets the process's tableFileName to the trace file and puts the run's
// trace line on top of it (at most 15,000 earlier lines kept).
void WriteTraceFile(ResultFilesContext& ctx);

}  // namespace qel
