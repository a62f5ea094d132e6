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
// the chooser's own caption (rebuilt at every run). Without a choice returns
// false. Otherwise the record's IndexPlotShown and IndexPlotComputed and
// IndexPlotArg take the plot number, which is saved as the setting "LastRun"
// of "UseQel".
bool ChoosePlot(DriverServices& s);

// RedepOn from plot 90, CleaningOn from plot 95; the run's Recto is the
// request's, and from plot 90 it becomes 1 when it was 0, with a message.
void SetRedepositionSwitches(DriverServices& s);

// The status bar at its normal height (250), the window laid out again, and
// with an F directive the formulation and a taller bar (500 to 1250).
void SetFormulationAndStatusBar(DriverServices& s);

}  // namespace qel
