#pragma once
// The re-plot's and the plot buttons' handlers on recording fakes: the
// window's controls, the chooser and the run; the chooser's eight memories
// over settings in memory, shown on a recording view.
#include <array>
#include <map>
#include <vector>

#include "app/display_choice_take.h"
#include "app/plot_controls.h"
#include "numerics/settings_store.h"
#include "support/scripted_port.h"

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

// What the memory buttons show.
struct FakeMemories : ui::PlotMemoryView {
  std::array<Text, ui::kPlotMemories> captions;
  std::array<bool, ui::kPlotMemories> shownFlags{};
  std::array<bool, ui::kPlotMemories> enabledFlags{};
  std::array<Text, ui::kPlotMemories> tips;
  std::array<double, ui::kPlotMemories> widths{};
  int selected = -1;

  void showSlot(int i, const ui::PlotMemorySlot& s) override {
    const auto k = static_cast<std::size_t>(i);
    captions.at(k) = s.caption;
    shownFlags.at(k) = s.shown;
    enabledFlags.at(k) = s.enabled;
    tips.at(k) = s.tip;
    widths.at(k) = s.widthTwips;
  }
  void select(int i) override { selected = i; }
};

struct PlotControlsRig {
  FakeControls controls;
  MemorySettingsStore settings;
  qel::test::ScriptedPort port;
  LibraryState library;
  ui::PlotMemory plotMemory{settings, Env{port, library}};
  FakeMemories memories;
  RunRequest request;
  view::DisplayChoice display;
  RunRecord record;
  view::ViewOptions view{.display = &display};
  view::ViewState lines{64};
  PlotControlState state;
  // What the chooser answers, how often it was shown, the plots re-plotted.
  double chooserAnswer = 0;
  int chooserShown = 0;
  std::vector<double> runs;
  bool runGoingOn = false;
  PlotControlContext cx{controls,
                        [this] { return &plotMemory; },
                        request,
                        [this] { TakeDisplayChoice(display, request); },
                        display,
                        record,
                        view,
                        lines,
                        state,
                        [this] {
                          ++chooserShown;
                          return chooserAnswer;
                        },
                        [this] {
                          // The driver's re-plot takes the display choice
                          // and the plot number; the engine's shows the
                          // plot asked for.
                          TakeDisplayChoice(display, request);
                          runs.push_back(display.replot().value());
                          record.indexPlotShown = display.replot().value();
                          display.dropReplot();
                        },
                        [this] { return runGoingOn; }};

  PlotControlsRig() {
    request.modelName = "  Sat A  ";
    plotMemory.setView(&memories);
  }
  void memory(int slot, const Text& caption) { plotMemory.SetCaption(slot, caption); }
};

}  // namespace qel::app::test
