#pragma once
// The formulas a read leaves to the calculation helper: those saved
// without a result, and the shared formulas' texts for their followers.
#include <vector>

#include "calc_contract/calc_limits.h"
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// Writes into each follower's cell its master's formula moved to it (a
// master longer than kMaxFormulaText, or texts beyond
// kMaxSharedFormulaText together, leave the follower's formula "="), then
// calculates the pending formulas from the values of every other cell
// (saved results stand as they were saved) and stores their results. Both
// run in the calculation helper (calc_helper.h), within its limits: a
// formula that cannot be calculated reads "#VALUE!", and so do all of them
// in a workbook too big for the model, beyond the bound of pending formulas,
// or where the helper is missing, fails or reaches a limit (said in
// model.warnings; each such cell is noted with why in model.uncalculated,
// and a helper that could not be run at all in model.calcHelperNotRun).
// In those last cases a pending formula the file saved a result for keeps
// it, with a warning that it was not recalculated and why. A stop
// requested throws StopRequested.
void CalculateFormulas(WorkbookModel& model, const PendingFormulas& pending, const std::vector<SharedFormulas>& shared,
                       const calc_contract::CalcHelperSettings& settings, const ReadStop* stop);

}  // namespace qel::wbfile
