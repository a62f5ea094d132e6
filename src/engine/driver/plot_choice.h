#pragma once
// The plot choice of a full run: the chooser, the plot number's copies, the
// directive, and the redeposition and cleaning switches that follow from the
// plot number.
#include "engine/driver/driver_services.h"
#include "numerics/vb_types.h"

namespace qel {

// The chooser's own caption, after the model's keyword text.
inline constexpr const char* kPlotChooserCaption = "Plot choice";

// Shows the chooser with the caption " Model: ", the keyword cell's text and
// the chooser's own caption (rebuilt at every run); the record keeps the
// directive typed with the choice. Without a choice returns false.
// Otherwise the record's plot shown and plot computed and the run's
// indexPlotArg take the plot number, which is saved as the setting
// "LastRun" of "UseQel".
bool ChoosePlot(DriverServices& s);

// The record's redepOn for a redeposition plot, its cleaningOn for a
// cleaning plot (plot_kind.h); its recto is the request's, and for a
// redeposition plot it becomes 1 when it was 0, with a message.
void SetRedepositionSwitches(DriverServices& s);

// The status bar at its normal height (250), the window laid out again, and
// with an F directive the formulation and a taller bar (500 to 1250).
void SetFormulationAndStatusBar(DriverServices& s);

}  // namespace qel
