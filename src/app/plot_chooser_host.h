#pragma once
// What the plot chooser reads of the program and writes into it: the run's
// request (the log scale, the data mode), what the engine's last run left
// (the plot computed, the marked primitive, the model's materials, the names
// of the quantities), the view's display fields, the link's pending update
// and the main window's status bar.
#include "engine/driver/engine.h"
#include "ui/main_window.h"
#include "ui/plot_chooser_dialog.h"
#include "view/scene/view_options.h"
#include "workbook/link_state.h"

namespace qel::app {

ui::PlotChooserHost PlotChooserHostOf(RunRequest& request, const Engine& engine, view::ViewOptions& viewOpt,
                                      const LinkOutputs& out, ui::MainWindow& window);

}  // namespace qel::app
