#include "app/plot_chooser_host.h"

#include <memory>

#include "engine/core/cell_fields.h"
#include "engine/driver/result_column_names.h"

namespace qel::app {

ui::PlotChooserHost PlotChooserHostOf(view::DisplayChoice& display, const Engine& engine, const LinkOutputs& out,
                                      ui::MainWindow& window) {
  ui::PlotChooserHost h;
  const RunRecord& record = engine.record();
  h.ListMATERIALused = [&engine] { return engine.materialsUsed(); };
  // Every run names the quantities for its materials before it shows the
  // chooser; until the first has, the chooser lists the names of a model
  // without materials.
  auto beforeRuns = std::make_shared<VbArray<Text, 1>>(Bounds{0, 120});
  SetResultColumnNames(engine.materialsUsed(), *beforeRuns);
  h.ResultColumnNames = [&engine, beforeRuns]() -> const VbArray<Text, 1>& {
    const VbArray<Text, 1>& names = engine.resultColumnNames();
    return names(cellfield::CentreX).empty() ? *beforeRuns : names;
  };
  h.IndexPlotComputed = [&record] { return record.indexPlotComputed; };
  h.UpdateRequested = [&out] { return out.UpdateRequested; };
  h.AutoRotMarked = [&record] { return record.autoRotMarked; };
  // What the person sets in the chooser goes into the display choice; the
  // run going on takes its data mode and log scale from there as the
  // chooser closes (TakeDisplayChoice), and its plot from the chooser's
  // answer.
  h.SetIndexPlotShown = [&display](double v) { display.showPlot(v); };
  h.SetRectoVersoMode = [&display](double v) { display.setRectoVersoMode(v); };
  h.SetDataMode = [&display](double v) { display.setDataMode(v); };
  h.SetLogScale = [&display](double v) { display.setLogScale(v); };
  h.ShowStatus = [&window](const QString& text) { window.showStatus(text); };
  // The data-mode tip (SetDataModeTip) is wired with the plot buttons, which
  // show it (Program::PlotControlsInit).
  return h;
}

}  // namespace qel::app
