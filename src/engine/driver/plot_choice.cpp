#include "engine/driver/plot_choice.h"

#include <algorithm>

#include "engine/core/plot_kind.h"
#include "numerics/general_format.h"

namespace qel {

namespace {

constexpr double kStatusBarHeight = 250;

}  // namespace

bool ChoosePlot(DriverServices& s) {
  OptionsRecord& opt = s.process.opt;
  const PlotChoice choice = s.window.choosePlot(" Model: " + opt.keywordCellText + kPlotChooserCaption);
  opt.indexPlot = choice.plot;
  opt.plotsUsedDirective = choice.directive;
  if (!plotkind::IsPlotChosen(opt.indexPlot)) return false;
  opt.indexPlotShown = opt.indexPlot;
  s.settings.SaveSetting("UseQel", "LastRun", GeneralNumberText(opt.indexPlotShown));
  opt.indexPlot = 0;
  opt.indexPlotComputed = opt.indexPlotShown;
  s.run.indexPlotArg = opt.indexPlotShown;
  return true;
}

void SetRedepositionSwitches(DriverServices& s) {
  OptionsRecord& opt = s.process.opt;
  const double plot = s.run.indexPlotArg;
  if (plotkind::IsRedepositionPlot(plot)) {
    opt.redepOn = 1;
    if (opt.recto == 0) {
      opt.recto = 1;
      s.port.messageBox(
          "Only the recto sides are considered when redeposition computations are performed. Use the directive "
          "\"re\" or \"recto 1\" for not display this message, see User's Manual",
          "Information", MsgButtons::OK, MsgIcon::Information);
    }
  } else {
    opt.redepOn = 0;
  }
  opt.cleaningOn = plotkind::IsCleaningPlot(plot) ? 1 : 0;
}

void SetFormulationAndStatusBar(DriverServices& s) {
  s.process.formulationF = 0;
  s.window.setStatusBarHeight(kStatusBarHeight);
  s.window.relayoutWindow();
  const double arg = s.run.results.formulationArg;
  if (arg > 0) {
    s.process.formulationF = static_cast<Single>(arg);
    s.window.setStatusBarHeight((std::min<double>(s.process.formulationF, 4) + 1) * kStatusBarHeight);
  }
}

}  // namespace qel
