// The plot control buttons: the palette and colour-axis cycles of "color
// scale" with their tips, its Ctrl switch of the thruster's vectors over
// the line table, the rotation data modes of "Auto Rotation" with the
// speed bar's values, and the marks of "Run Demo" and "Reset".
#include <gtest/gtest.h>

#include "plot_controls_rig.h"

namespace qel::app {
namespace {

using test::PlotControlsRig;

TEST(ColorScale, PlainPressesStepThePaletteAndShowItsNumber) {
  PlotControlsRig rig;
  const std::vector<std::pair<double, const char*>> steps = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
                                                             {5, "5"}, {6, "6"}, {0, "0"}};
  for (const auto& [mode, tip] : steps) {
    Command7_MouseDown(rig.cx, 1, 0);
    EXPECT_EQ(rig.view.ColorScaleMode, mode);
    EXPECT_EQ(rig.controls.colorScaleTip, tip);
    EXPECT_EQ(rig.state.command7Mark, "busy");
  }
  rig.view.ColorScaleMode = 9;
  Command7_MouseDown(rig.cx, 1, 0);
  EXPECT_EQ(rig.view.ColorScaleMode, 9);
  EXPECT_EQ(rig.controls.colorScaleTip, kColorScaleTip);
}

TEST(ColorScale, ShiftOrRightStepsTheColourAxisLayout) {
  PlotControlsRig rig;
  rig.state.command7Mark = "busy";
  const std::vector<std::pair<Integer, Integer>> presses = {{1, 1}, {2, 0}, {2, 2}, {1, 1}, {2, 4}, {1, 1}};
  const std::vector<std::pair<double, const char*>> steps = {
      {1, "only left scale"},        {2, "only value axis"}, {3, "only color axis"},
      {4, "Color axis with values"}, {5, "Color axis only"}, {0, "All scales in color; Try Shift+Click"}};
  for (std::size_t i = 0; i < presses.size(); ++i) {
    Command7_MouseDown(rig.cx, presses[i].first, presses[i].second);
    EXPECT_EQ(rig.view.ColourAxisMode, steps[i].first);
    EXPECT_EQ(rig.controls.colorScaleTip, steps[i].second);
    EXPECT_EQ(rig.state.command7Mark, "");
  }
  EXPECT_EQ(rig.view.ColorScaleMode, 0);
}

TEST(ColorScale, CtrlShiftChangesNoModeAndOnlyMarks) {
  PlotControlsRig rig;
  rig.controls.colorScaleTip = "3";
  rig.lines.nbLinePoints = 10;
  rig.lines.plotVectorsNb = 3;
  Command7_MouseDown(rig.cx, 1, 3);
  EXPECT_EQ(rig.controls.colorScaleTip, kColorScaleTip);
  EXPECT_EQ(rig.state.command7Mark, "busy");
  EXPECT_EQ(rig.view.ColorScaleMode, 0);
  EXPECT_EQ(rig.view.ColourAxisMode, 0);
  EXPECT_EQ(rig.lines.nbLinePoints, 10);
}

// A run's line table: 20 rows of cell borders and axes, then 4 vector
// rows, handed over with the vectors counted and their hiding pending;
// the scene's preparation then hides them.
void HandOver(PlotControlsRig& rig, Long lines, Long vectors) {
  rig.lines.nbLinePoints = lines + vectors;
  rig.lines.plotVectorsNb = vectors;
  rig.lines.vectorRowsToHide = true;
  VectorSwitchHandOver(rig.state, rig.lines);
}
void PrepareScene(PlotControlsRig& rig) {
  if (!rig.lines.vectorRowsToHide) return;
  rig.lines.nbLinePoints -= rig.lines.plotVectorsNb;
  rig.lines.vectorRowsToHide = false;
}

TEST(VectorSwitch, CtrlShowsTheHiddenVectorsThenHidesThem) {
  PlotControlsRig rig;
  HandOver(rig, 20, 4);
  PrepareScene(rig);
  rig.display.setRectoVersoMode(3);
  rig.controls.hintText = "RECTO side";
  rig.controls.panels[1] = "RECTO side";
  rig.lines.currIndexMini = 5;
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 24);
  EXPECT_EQ(rig.lines.currIndexI, 24);
  EXPECT_EQ(rig.lines.currIndexMini, 0);
  EXPECT_EQ(rig.state.command7Mark, "CheckPLOTvectorsNb");
  EXPECT_EQ(rig.controls.colorScaleTip, "Plot of tangent and incident vectors from thruster to all elements 4");
  EXPECT_EQ(rig.display.rectoVersoMode(), 1);
  EXPECT_EQ(rig.controls.hintText, "");
  EXPECT_EQ(rig.controls.panels[1], "");

  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 20);
  EXPECT_EQ(rig.lines.currIndexI, 20);
  EXPECT_EQ(rig.state.command7Mark, "");
}

TEST(VectorSwitch, NoVectorsLeavesTheCountAndSaysSorry) {
  PlotControlsRig rig;
  HandOver(rig, 20, 0);
  PrepareScene(rig);
  rig.display.setRectoVersoMode(3);
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 20);
  EXPECT_EQ(rig.state.command7Mark, "CheckPLOTvectorsNb");
  EXPECT_EQ(rig.controls.colorScaleTip, "Sorry, in this configuration, no Plot of tangent and incident vectors 0");
  EXPECT_EQ(rig.display.rectoVersoMode(), 3);
}

// A Shift press empties the mark while the vectors are shown: the next
// Ctrl press still hides them and never moves past the filled rows.
TEST(VectorSwitch, ShiftPressBetweenKeepsTheCountWithinTheFilledRows) {
  PlotControlsRig rig;
  HandOver(rig, 20, 4);
  PrepareScene(rig);
  Command7_MouseDown(rig.cx, 1, 2);
  Command7_MouseDown(rig.cx, 2, 0);
  EXPECT_EQ(rig.state.command7Mark, "");
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 20);
  for (int i = 0; i < 5; ++i) {
    Command7_MouseDown(rig.cx, 1, 1);
    Command7_MouseDown(rig.cx, 1, 2);
    EXPECT_LE(rig.lines.nbLinePoints, 24);
    EXPECT_GE(rig.lines.nbLinePoints, 20);
  }
}

// New data handed over while the vectors were shown: the switch starts
// again, and its next press shows the new vectors instead of cutting the
// new cell borders.
TEST(VectorSwitch, EveryHandOverStartsTheSwitchAgain) {
  PlotControlsRig rig;
  HandOver(rig, 20, 4);
  PrepareScene(rig);
  Command7_MouseDown(rig.cx, 1, 2);
  ASSERT_EQ(rig.state.command7Mark, "CheckPLOTvectorsNb");
  HandOver(rig, 30, 6);
  EXPECT_EQ(rig.state.command7Mark, "");
  PrepareScene(rig);
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 36);
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 30);
}

// Before the scene's preparation the vectors are counted: the press hides
// them, and the preparation does not hide them a second time.
TEST(VectorSwitch, PressBeforeTheScenePreparationHidesOnce) {
  PlotControlsRig rig;
  HandOver(rig, 20, 4);
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 20);
  EXPECT_FALSE(rig.lines.vectorRowsToHide);
  PrepareScene(rig);
  EXPECT_EQ(rig.lines.nbLinePoints, 20);
  Command7_MouseDown(rig.cx, 1, 2);
  EXPECT_EQ(rig.lines.nbLinePoints, 24);
}

TEST(AutoRotation, ThreeClicksStepTheDataModesAndSetTheSpeedBar) {
  PlotControlsRig rig;
  const std::vector<std::pair<double, const char*>> steps = {
      {1, "view variable data"}, {2, "Rotation with variable data"}, {0, "Mean data only"}};
  std::vector<int> finalSpeeds;
  for (const auto& [mode, tip] : steps) {
    Command8_Click(rig.cx);
    EXPECT_EQ(rig.display.dataMode(), mode);
    EXPECT_EQ(rig.request.dataMode, mode);
    EXPECT_EQ(rig.controls.autoRotationTip, tip);
    finalSpeeds.push_back(rig.controls.speedValues.back());
  }
  EXPECT_EQ(rig.controls.speedValues, (std::vector<int>{10, 0, 10, 0, 10, 9}));
  EXPECT_EQ(finalSpeeds, (std::vector<int>{0, 0, 9}));
  rig.display.setDataMode(5);
  Command8_Click(rig.cx);
  EXPECT_EQ(rig.display.dataMode(), 5);
  EXPECT_EQ(rig.controls.speedValues.size(), 6u);
}

TEST(RunDemoAndReset, MarkTheDemoAndAskForTheSceneAgain) {
  PlotControlsRig rig;
  Command6_Click(rig.cx);
  EXPECT_EQ(rig.state.command6Mark, "demo");
  rig.view.SceneState = 1;
  Command9_Click(rig.cx);
  EXPECT_EQ(rig.view.SceneState, 2);
}

}  // namespace
}  // namespace qel::app
