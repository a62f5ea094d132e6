#pragma once
// The re-plot's and the plot buttons' handlers on the main window's status
// bar, buttons and redraw-speed bar.
#include "app/plot_controls.h"
#include "ui/main_window.h"

namespace qel::app {

class WindowPlotControls : public PlotControlsPort {
 public:
  explicit WindowPlotControls(ui::MainWindow& w) : w_(w) {}
  Text hint() const override;
  void setHint(const Text& text) override;
  void setPanelText(int panel, const Text& text) override;
  void setColorScaleTip(const Text& text) override;
  void setAutoRotationTip(const Text& text) override;
  void setAutoRotationVisible(bool visible) override;
  void setSpeedBarValue(int value) override;

 private:
  ui::MainWindow& w_;
};

// The status bar's press and panel click and the buttons' presses and
// clicks call their handlers with cx.
void ConnectPlotControls(ui::MainWindow& w, PlotControlContext& cx);

}  // namespace qel::app
