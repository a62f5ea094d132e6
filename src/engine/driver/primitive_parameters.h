#pragma once
// The body of the plot file: per-primitive synthetic parameters, the global
// moments, the per-step force and moment tables and the listings.
#include "engine/driver/result_context.h"

namespace qel {

// Writes into the open plot file; the auto table's lines (autoTableFileName)
// are appended at the end and its file removed. Leaves tableLastPrim at
// nPrimSurf, groupedCollection and forceLayout at 0.
void WriteSyntheticParameters(ResultFilesContext& ctx, ResultSink& out);

// The translation of the moments' reference point: elements 1 to 3 of the
// option values joined by blanks (a comma becomes a point unless the
// workbook writes decimal commas).
Text MomentTranslationText(ResultFilesContext& ctx);

}  // namespace qel
