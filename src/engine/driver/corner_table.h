#pragma once
// Where the corners of each primitive lie, from its outline.
#include "engine/driver/result_context.h"

namespace qel {

void CornerTable(ResultFilesContext& ctx, ResultSink& out);

}  // namespace qel
