#pragma once
// The full dump: every cell of every primitive, one line each; written for
// geometric plots and once the directive G was given.
#include "engine/driver/result_context.h"
#include "engine/driver/run_stamp.h"

namespace qel {

void WriteFullDump(ResultFilesContext& ctx, const RunStamp& stamp);

}  // namespace qel
