#pragma once
// aSpaceApplication, the computation driver's entry: one computation case
// from the workbook link's seven tables, or a re-plot of the last run's
// results when a plot number is already set.
#include "engine/driver/driver_services.h"

namespace qel {

// A re-plot (s.request.indexPlot not 0) shows that quantity of the last run:
// it only hands it to the view; its errors go to the caller. A full run checks the transfer,
// names the quantities, asks for the plot, applies the directive and runs
// the computation sequence under the driver's error policy. Abort, in any
// box, throws AbortRequested.
void aSpaceApplication(DriverServices& s, RunArguments& a);

}  // namespace qel
