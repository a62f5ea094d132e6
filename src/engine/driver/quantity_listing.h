#pragma once
// A quantity of every primitive listed cell by cell, rows and columns
// labelled with their coordinates.
#include "engine/driver/result_context.h"

namespace qel {

// The unit text of a coordinate kind (header fields 8 and 9).
Text AxisUnitText(double code);

// The listing of run.results.summaryQuantity over primitives 1..tableLastPrim.
void QuantityListing(ResultFilesContext& ctx, ResultSink& out);

}  // namespace qel
