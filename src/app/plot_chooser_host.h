#pragma once
// What the plot chooser reads of the program and writes into it: the run's
// request (the log scale, the data mode) and record (the plot computed, the
// marked primitive), the view's display fields, the model's materials and
// the run's names of the quantities, the link's pending update and the main
// window's status bar.
#include "engine/driver/driver_services.h"
#include "ui/main_window.h"
#include "ui/plot_chooser_dialog.h"
#include "view/scene/view_options.h"
#include "workbook/link_state.h"

namespace qel::app {

ui::PlotChooserHost PlotChooserHostOf(RunRequest& request, const RunRecord& record, view::ViewOptions& viewOpt,
                                      const DriverExtras& extras, const RunState& run, const LinkOutputs& out,
                                      ui::MainWindow& window);

}  // namespace qel::app
