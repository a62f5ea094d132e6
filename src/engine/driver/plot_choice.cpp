#include "engine/driver/plot_choice.h"

#include <algorithm>

#include "engine/core/plot_kind.h"
#include "numerics/general_format.h"

namespace qel {

namespace {

constexpr double kStatusBarHeight = 250;

}  // namespace

bool ChoosePlot(DriverServices& s) {
  RunRecord& rec = s.process.record;
  const PlotChoice choice = s.window.choosePlot(" Model: " + s.request.keywordCellText + kPlotChooserCaption);
  rec.plotsUsedDirective = choice.directive;
  if (choice.plot == plotkind::kNoPlot) return false;
  rec.indexPlotShown = choice.plot;
  s.settings.SaveSetting("UseQel", "LastRun", GeneralNumberText(rec.indexPlotShown));
  rec.indexPlotComputed = rec.indexPlotShown;
  s.run.indexPlotArg = rec.indexPlotShown;
  return true;
}

void SetRedepositionSwitches(DriverServices& s) {
  RunRecord& rec = s.process.record;
  const double plot = s.run.indexPlotArg;
  rec.recto = s.request.recto;
  if (plotkind::IsRedepositionPlot(plot)) {
    rec.redepOn = 1;
    if (rec.recto == 0) {
      rec.recto = 1;
      s.port.messageBox(
          "Only the recto sides are considered when redeposition computations are performed. Use the directive "
          "\"re\" or \"recto 1\" for not display this message, see User's Manual",
          "Information", MsgButtons::OK, MsgIcon::Information);
    }
  } else {
    rec.redepOn = 0;
  }
  rec.cleaningOn = plotkind::IsCleaningPlot(plot) ? 1 : 0;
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
