#pragma once
// What the plot chooser reads of the program and writes into it: the
// person's display choice (the plot, the data mode, the log scale, the
// recto/verso mode), what the engine's last run left (the plot computed,
// the marked primitive, the model's materials, the names of the
// quantities), the link's pending update and the main window's status bar.
#include "engine/driver/engine.h"
#include "ui/main_window.h"
#include "ui/plot_chooser_dialog.h"
#include "view/scene/display_choice.h"
#include "workbook/link_state.h"

namespace qel::app {

ui::PlotChooserHost PlotChooserHostOf(view::DisplayChoice& display, const Engine& engine, const LinkOutputs& out,
                                      ui::MainWindow& window);

}  // namespace qel::app
