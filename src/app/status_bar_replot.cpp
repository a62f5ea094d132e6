// The press on the status bar: the next remembered plot, or the chooser, then
// the re-plot of the last run; and the panel click that steps the recto and
// verso display modes after a press with Ctrl.
#include <array>

#include "app/plot_controls.h"
#include "app/run_in_progress.h"
#include "engine/core/plot_kind.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_text.h"

namespace qel::app {

namespace {

constexpr std::array<const char*, 5> kRectoVersoNames = {"Recto&Verso dots", "R&V dots&borders", "RECTO side",
                                                         "VERSO side", "Recto&Verso sides"};

// A plot number the person gave (a remembered plot, the chooser's answer)
// asks for its re-plot; 0, the chooser's Cancel, asks for none.
void Ask(PlotControlContext& cx, double plot) {
  if (plot == plotkind::kNoPlot)
    cx.display.dropReplot();
  else
    cx.display.askReplot(plot);
}

// The chooser; its answer, 0 after Cancel. What the person set in it (the
// log boxes, the mean data of "Go Plot") reaches the request as it closes,
// as at every close of the chooser.
double ShowChooser(PlotControlContext& cx) {
  if (!cx.showChooser) return plotkind::kNoPlot;
  const double plot = cx.showChooser();
  cx.takeDisplayChoice();
  return plot;
}

void Tell(PlotControlContext& cx, const Text& text) {
  cx.controls.setPanelText(1, text);
  cx.controls.setHint(text);
}

// Counts the memories in use, marks those without data, and takes the next
// enabled one after the one used last. False when none is usable.
bool SelectMemory(PlotControlContext& cx) {
  PlotControlState& s = cx.state;
  ui::PlotMemory* m = cx.memories ? cx.memories() : nullptr;
  s.NbMemories = 0;
  if (m == nullptr) return false;
  for (int i = 0; i < ui::kPlotMemories; ++i) {
    const bool used = !m->caption(i).empty();
    m->setShown(i, used);
    if (used) s.NbMemories = i + 1;
    m->setWidthTwips(i, ui::kMemoryWidth);
  }
  if (s.NbMemories == 0) return false;
  for (int j = 0; j < s.NbMemories; ++j) {
    const double p = LeadingNumberSkippingBlanks(m->caption(j));
    const bool noData = plotkind::LacksData(p, cx.record.indexPlotComputed);
    m->setEnabled(j, !noData);
    m->setTip(j, noData ? kNoDataTip : "");
  }
  s.MemoryTries = 0;
  do {
    ++s.MemoryTries;
    s.MemoryCursor = (s.MemoryCursor + 1) % s.NbMemories;
    if (m->enabled(s.MemoryCursor)) {
      Ask(cx, LeadingNumberSkippingBlanks(m->caption(s.MemoryCursor)));
      m->select(s.MemoryCursor);
      return true;
    }
  } while (s.MemoryTries <= s.NbMemories);
  return false;
}

// Re-plots the quantity shown (the one the re-plot asks for) of the last
// run, telling first which data that run did not produce. True when it told
// so.
bool Replot(PlotControlContext& cx) {
  const double computed = cx.record.indexPlotComputed;
  const double shown = cx.display.plotShown();
  if (plotkind::IsRedepositionPlot(shown)) {
    cx.display.setRectoVersoMode(2);
    Tell(cx, "RECTO side");
  } else {
    cx.display.setRectoVersoMode(1);
    Tell(cx, "");
  }
  bool noted = false;
  if (plotkind::LacksRedepositionData(shown, computed)) {
    noted = true;
    cx.display.setRectoVersoMode(1);
    Tell(cx, "NO DATA: redeposition process not performed");
  }
  if (plotkind::LacksCleaningData(shown, computed)) {
    noted = true;
    cx.display.setRectoVersoMode(1);
    Tell(cx, "NO DATA: Cleaning process not performed");
  }
  if (cx.record.autoRotMarked != 0 && plotkind::LacksRotationSteps(shown, computed)) {
    noted = true;
    cx.display.setRectoVersoMode(1);
    Tell(cx,
         "autorotation NOT performed. To compute autorotation please use UpdateExcel and select plot 19 or "
         "plot>=" +
             std::to_string(90));
  }
  cx.controls.setAutoRotationVisible(plotkind::IsRotationPlot(shown) && cx.record.rotPrim != 0);
  // The re-plot's run takes the mean data as it starts.
  cx.display.setDataMode(0);
  cx.controls.setAutoRotationTip("Mean data only");
  cx.commExcel();
  return noted;
}

}  // namespace

void StatusBar1_MouseDown(PlotControlContext& cx, Integer Button, Integer Shift) {
  // A press that comes through a run's event pump would change the plot
  // number under the run: it starts nothing.
  if (cx.runGoingOn && cx.runGoingOn()) {
    Tell(cx, kRunGoingOnText);
    return;
  }
  cx.controls.setHint(kReplotHint);
  if (Shift == 2) {
    // The panel click that follows steps the recto and verso modes.
    cx.state.statusBarMark.clear();
    return;
  }
  cx.state.statusBarMark = kBusyMark;
  if (Shift == 4) return;
  if (Button == 2) Shift = 1;
  if (Shift == 0 && !SelectMemory(cx)) Shift = 1;
  if (Shift == 1) Ask(cx, ShowChooser(cx));
  // A note about data the last run lacks stays in the panel: the picture of
  // such a quantity is one colour with no word of its own.
  const bool noted = cx.display.replotAsked() && Replot(cx);
  if (!noted) cx.controls.setPanelText(1, "Model: \"" + Trim(cx.request.modelName) + "\" Click here to re-Plot");
}

void StatusBar1_PanelClick(PlotControlContext& cx, int panel) {
  if (!cx.state.statusBarMark.empty()) return;
  const double mode = cx.display.rectoVersoMode();
  for (int m = 0; m <= 4; ++m) {
    if (mode != m) continue;
    const int next = (m + 1) % 5;
    cx.display.setRectoVersoMode(next);
    cx.controls.setHint(kRectoVersoNames[static_cast<std::size_t>(next)]);
    break;
  }
  cx.controls.setPanelText(panel, cx.controls.hint());
  cx.controls.setHint(kReplotHint);
}

}  // namespace qel::app
