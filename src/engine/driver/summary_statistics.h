#pragma once
// Per-primitive statistics of a quantity, kept in the primitive's row 0 of
// the cell table, and the summary table that prints them.
#include "engine/driver/result_context.h"

namespace qel {

// Minimum, maximum, sum and area-weighted sum of quantity q on primitive p
// into (p, 0, 1..4, q); a two-sheet rectangle of type code 15
// (primtype::KeepsSheetStatistics) also gets its sheets' minima and maxima
// in (p, 0, 5..8, q). Sets primSumCheck(p).
struct PrimStats {
  double minimum = 0, maximum = 0, sum = 0, area = 0, weighted = 0;
};
PrimStats PrimStatistics(ResultFilesContext& ctx, Long p, int q);

// The table of run.results.summaryQuantity over primitives 1..tableLastPrim,
// in the layout forceLayout asks; during a grouped collection it writes
// nothing and keeps the sums (primQuantitySums).
void SummaryTable(ResultFilesContext& ctx, ResultSink& out);

}  // namespace qel
