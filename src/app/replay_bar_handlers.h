#pragma once
// The handlers of the bars under the 3D view: they move the drawn part of
// the line sequence, set the replay step and the rotation's delay, and
// write the bars' boxes.
#include <functional>

#include "numerics/library_state.h"
#include "ui/replay_bars.h"
#include "view/scene/view_options.h"

namespace qel::app {

// What the handlers reach of the view object and the settings.
struct ReplayBarContext {
  ui::ReplayBars& bars;
  view::ViewOptions& opt;
  Env env;
  // The plot buffer's points.
  std::function<double()> nbPlotPoints;
  // 1 while the replay is frozen.
  std::function<double()> redrawState;
  // The view object's ChangeCURRINDEXI, ChangeCURRINDEXMINI, ChangeSTEPPT.
  std::function<void(double& index, double& previous)> changeUpper;
  std::function<void(double& index, double& previous)> changeLower;
  std::function<void(double step)> changeStep;
  // Set by the Redraw bar's first call.
  bool redrawCalledOnce = false;
};

void HScroll1_Change(ReplayBarContext& cx);
void HScroll2_Change(ReplayBarContext& cx);
void HScroll4_Change(ReplayBarContext& cx);

}  // namespace qel::app
