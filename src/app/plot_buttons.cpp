// The buttons under the 3D view: "color scale" steps the palette, the
// colour-axis layout (Shift or right button) or switches the thruster's
// vectors (Ctrl); "Auto Rotation" steps the rotation data mode; "Run Demo"
// marks a demo request; "Reset" asks the view to set its scene up again.
#include <algorithm>
#include <array>
#include <string>

#include "app/plot_controls.h"

namespace qel::app {

namespace {

constexpr std::array<const char*, 6> kColourAxisNames = {
    "All scales in color; Try Shift+Click", "only left scale", "only value axis", "only color axis",
    "Color axis with values", "Color axis only"};

// Steps a mode 0 .. last .. 0; a value outside the range stays. True when
// it stepped.
bool Step(double& mode, int last) {
  for (int m = 0; m <= last; ++m) {
    if (mode != m) continue;
    mode = m == last ? 0 : m + 1;
    return true;
  }
  return false;
}

// The vector rows at the end of the line table are counted while they are
// drawn, or while the hand-over's hiding of them is still pending.
bool VectorsCounted(const PlotControlContext& cx) { return cx.lines.vectorRowsToHide || cx.state.vectorsShown; }

void RestartDrawnRange(PlotControlContext& cx) {
  cx.lines.currIndexMini = 0;
  cx.lines.currIndexI = cx.lines.nbLinePoints;
}

// Draws the vectors: the line count moves over them, never beyond the rows
// the hand-over filled.
void ShowVectors(PlotControlContext& cx) {
  view::ViewState& v = cx.lines;
  const Long filled = std::max(cx.state.linesFilled, v.nbLinePoints);
  const Long shown = std::min(v.nbLinePoints + v.plotVectorsNb, filled);
  cx.state.vectorRowsShown = shown - v.nbLinePoints;
  v.nbLinePoints = shown;
  RestartDrawnRange(cx);
  cx.state.vectorsShown = true;
  cx.state.command7Mark = kVectorsMark;
  const Text count = std::to_string(v.plotVectorsNb);
  cx.controls.setColorScaleTip("Plot of tangent and incident vectors from thruster to all elements " + count);
  if (v.plotVectorsNb == 0) {
    cx.controls.setColorScaleTip("Sorry, in this configuration, no Plot of tangent and incident vectors " + count);
  } else {
    cx.display.setRectoVersoMode(1);
    cx.controls.setHint("");
    cx.controls.setPanelText(1, "");
  }
}

// Hides them: the line count ends before them again, by the rows the show
// added, or, while the hand-over's own hiding is pending, by the vector rows
// (which that hiding then leaves alone).
void HideVectors(PlotControlContext& cx) {
  view::ViewState& v = cx.lines;
  const Long rows = v.vectorRowsToHide ? v.plotVectorsNb : cx.state.vectorRowsShown;
  v.nbLinePoints = std::max<Long>(v.nbLinePoints - rows, 0);
  v.vectorRowsToHide = false;
  cx.state.vectorRowsShown = 0;
  RestartDrawnRange(cx);
  cx.state.vectorsShown = false;
  cx.state.command7Mark.clear();
}

}  // namespace

void VectorSwitchHandOver(PlotControlState& state, const view::ViewState& lines) {
  state.command7Mark.clear();
  state.vectorsShown = false;
  state.vectorRowsShown = 0;
  state.linesFilled = lines.nbLinePoints;
}

void CycleScaleAxisMode(PlotControlContext& cx) {
  double& mode = cx.view.ColourAxisMode;
  if (Step(mode, 5)) cx.controls.setColorScaleTip(kColourAxisNames[static_cast<std::size_t>(mode)]);
}

void Command7_MouseDown(PlotControlContext& cx, Integer Button, Integer Shift) {
  cx.controls.setColorScaleTip(kColorScaleTip);
  if (Button == 2) Shift = 1;
  Text& mark = cx.state.command7Mark;
  if (Shift == 1) {
    mark.clear();
    CycleScaleAxisMode(cx);
    return;
  }
  if (mark.empty()) mark = kBusyMark;
  if (Shift == 0) {
    double& mode = cx.view.ColorScaleMode;
    if (Step(mode, 6)) cx.controls.setColorScaleTip(std::to_string(static_cast<int>(mode)));
  }
  // Ctrl alone: the vectors are hidden when they are counted and shown when
  // not, whatever a Shift press did to the mark in between.
  if (Shift == 2) {
    if (VectorsCounted(cx))
      HideVectors(cx);
    else
      ShowVectors(cx);
  }
}

void Command8_Click(PlotControlContext& cx) {
  struct Row {
    double to;
    const char* tip;
    int speed;
  };
  static constexpr std::array<Row, 3> kRows = {
      Row{1, "view variable data", 0}, Row{2, "Rotation with variable data", 0}, Row{0, "Mean data only", 9}};
  const double from = cx.display.dataMode();
  if (from != 0 && from != 1 && from != 2) return;
  const Row& r = kRows[static_cast<std::size_t>(from)];
  cx.display.setDataMode(r.to);
  // A run going on (the button works through its event pump) hands over
  // the data as the button now asks.
  cx.takeDisplayChoice();
  cx.controls.setAutoRotationTip(r.tip);
  cx.controls.setSpeedBarValue(10);
  cx.controls.setSpeedBarValue(r.speed);
}

void Command6_Click(PlotControlContext& cx) { cx.state.command6Mark = kDemoMark; }

void Command9_Click(PlotControlContext& cx) { cx.view.SceneState = 2; }

}  // namespace qel::app
