#include "app/plot_chooser_host.h"

namespace qel::app {

ui::PlotChooserHost PlotChooserHostOf(OptionsRecord& opt, view::ViewOptions& viewOpt, const DriverExtras& extras,
                                      const LinkOutputs& out, ui::MainWindow& window) {
  ui::PlotChooserHost h;
  h.ListMATERIALused = [&extras] { return extras.listMaterialUsed; };
  h.IndexPlotComputed = [&opt] { return opt.indexPlotComputed; };
  h.UpdateRequested = [&out] { return out.UpdateRequested; };
  h.AutoRotMarked = [&opt] { return opt.autoRotMarked; };
  h.SetIndexPlotShown = [&opt, &viewOpt](double v) { opt.indexPlotShown = viewOpt.IndexPlotShown = v; };
  h.SetRectoVersoMode = [&viewOpt](double v) { viewOpt.RectoVersoMode = v; };
  h.SetDataMode = [&opt, &viewOpt](double v) { opt.dataMode = viewOpt.DataMode = v; };
  h.SetLogScale = [&opt, &viewOpt](double v) { opt.logScale = viewOpt.LogScale = v; };
  h.ShowStatus = [&window](const QString& text) { window.showStatus(text); };
  // The data-mode button's tip (SetDataModeTip) belongs to the button, which
  // the status-bar buttons bring.
  return h;
}

}  // namespace qel::app
