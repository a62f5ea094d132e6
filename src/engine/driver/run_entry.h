#pragma once
// aSpaceApplication, the computation driver's entry: one computation case
// from the workbook link's seven tables; and the re-plot of the last run's
// results.
#include "engine/driver/driver_services.h"

namespace qel {

// A full run checks the transfer, names the quantities, asks for the plot,
// applies the directive and runs the computation sequence under the
// driver's error policy. Abort, in any box, throws AbortRequested.
void aSpaceApplication(DriverServices& s, RunArguments& a);

// The re-plot shows quantity plot of the last run over its primCount
// primitives: it only hands it to the view, and that plot is the one shown
// from now on; its errors go to the caller.
void ReplotLastRun(DriverServices& s, double plot, Long primCount);

}  // namespace qel
