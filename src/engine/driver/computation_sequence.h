#pragma once
// The computation sequence of a full run, from the sizing of the cell tables
// to the end time, in its fixed order of numbered steps. Each step runs
// under the driver's error policy: a run-time error ends that step and the
// run goes on with the next.
#include "engine/driver/driver_services.h"
#include "engine/driver/step_policy.h"

namespace qel {

// The run after the plot choice (steps 1 to 50). Returns false when the run
// stopped early (no model line could be sized).
bool RunComputationSequence(DriverServices& s, RunArguments& a, StepPolicy& policy);

// The view hand-over of the run's quantity over its primCount primitives
// (step 41; alone for a re-plot).
void HandOverToView(DriverServices& s, Long primCount, bool fullRun);

// The thruster primitive: the first model line 1..L whose type is exactly
// "thr" (as written); 0 when there is none. A line of fewer than three words
// keeps the type of the line before.
Long FindThrusterLine(const VbArray<Text, 2>& modelTable, Integer specCol, Long L);

// Time of day of a day count with fraction.
double TimeOfDayOf(double now);

}  // namespace qel
