#pragma once
// The re-plot's and the plot buttons' handlers on recording fakes: the
// window's controls, the chooser's eight memories, the chooser and the run.
#include <array>
#include <map>
#include <vector>

#include "app/plot_controls.h"

namespace qel::app::test {

struct FakeControls : PlotControlsPort {
  Text hintText;
  std::map<int, Text> panels;
  Text colorScaleTip = kColorScaleTip;
  Text autoRotationTip = kAutoRotationStartTip;
  bool autoRotationVisible = false;
  std::vector<int> speedValues;

  Text hint() const override { return hintText; }
  void setHint(const Text& t) override { hintText = t; }
  void setPanelText(int panel, const Text& t) override { panels[panel] = t; }
  void setColorScaleTip(const Text& t) override { colorScaleTip = t; }
  void setAutoRotationTip(const Text& t) override { autoRotationTip = t; }
  void setAutoRotationVisible(bool v) override { autoRotationVisible = v; }
  void setSpeedBarValue(int v) override { speedValues.push_back(v); }
};

struct FakeMemories : ui::PlotMemorySlots {
  std::array<Text, ui::kPlotMemories> captions;
  std::array<bool, ui::kPlotMemories> shownFlags{};
  std::array<bool, ui::kPlotMemories> enabledFlags{};
  std::array<Text, ui::kPlotMemories> tips;
  std::array<double, ui::kPlotMemories> widths{};
  int selected = -1;

  FakeMemories() { enabledFlags.fill(true); }
  Text caption(int i) const override { return captions.at(static_cast<std::size_t>(i)); }
  bool shown(int i) const override { return shownFlags.at(static_cast<std::size_t>(i)); }
  void setShown(int i, bool v) override { shownFlags.at(static_cast<std::size_t>(i)) = v; }
  bool enabled(int i) const override { return enabledFlags.at(static_cast<std::size_t>(i)); }
  void setEnabled(int i, bool v) override { enabledFlags.at(static_cast<std::size_t>(i)) = v; }
  void setTip(int i, const Text& t) override { tips.at(static_cast<std::size_t>(i)) = t; }
  void setWidthTwips(int i, double w) override { widths.at(static_cast<std::size_t>(i)) = w; }
  void select(int i) override { selected = i; }
};

struct PlotControlsRig {
  FakeControls controls;
  FakeMemories memories;
  RunRequest request;
  RunRecord record;
  view::ViewOptions view;
  view::ViewState lines{64};
  PlotControlState state;
  // What the chooser answers, how often it was shown, the plots re-plotted.
  double chooserAnswer = 0;
  int chooserShown = 0;
  std::vector<double> runs;
  bool runGoingOn = false;
  PlotControlContext cx{controls,
                        &memories,
                        request,
                        record,
                        view,
                        lines,
                        state,
                        [this] {
                          ++chooserShown;
                          return chooserAnswer;
                        },
                        [this] {
                          runs.push_back(request.indexPlot);
                          // The engine's re-plot shows the plot asked for;
                          // the driver takes the plot number.
                          record.indexPlotShown = request.indexPlot;
                          request.indexPlot = 0;
                        },
                        [this] { return runGoingOn; }};

  PlotControlsRig() { request.modelName = "  Sat A  "; }
  void memory(int slot, const Text& caption) { memories.captions.at(static_cast<std::size_t>(slot)) = caption; }
};

}  // namespace qel::app::test
