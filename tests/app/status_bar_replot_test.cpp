// The press on the status bar: the cycling over the chooser's remembered
// plots, the keys and buttons that open the chooser or only mark the bar,
// the re-plot's messages about missing data, and the panel click that steps
// the recto and verso modes after a press with Ctrl.
#include <gtest/gtest.h>

#include "app/run_in_progress.h"
#include "plot_controls_rig.h"

namespace qel::app {
namespace {

using test::PlotControlsRig;

constexpr const char* kModelText = "Model: \"Sat A\" Click here to re-Plot";

struct CyclingCase {
  const char* name;
  std::array<const char*, 3> captions;  // slots 0..2, the others empty
  double computed;                      // plot number of the last computation
  int nbMemories;
  std::vector<double> replotted;  // per plain press, 0 when nothing re-plotted
  int chooserShown;               // after all the presses (it answers 0)
  std::vector<int> disabled;      // slots marked without data
};

class MemoryCycling : public ::testing::TestWithParam<CyclingCase> {};

TEST_P(MemoryCycling, PlainPressesTakeTheNextUsableMemory) {
  const CyclingCase& c = GetParam();
  PlotControlsRig rig;
  for (int i = 0; i < 3; ++i) rig.memory(i, c.captions[static_cast<std::size_t>(i)]);
  rig.record.indexPlotComputed = c.computed;
  std::vector<double> replotted;
  for (std::size_t press = 0; press < c.replotted.size(); ++press) {
    const std::size_t before = rig.runs.size();
    StatusBar1_MouseDown(rig.cx, 1, 0);
    replotted.push_back(rig.runs.size() > before ? rig.runs.back() : 0);
    EXPECT_EQ(rig.controls.panels[1], kModelText);
    EXPECT_EQ(rig.state.statusBarMark, "busy");
  }
  EXPECT_EQ(replotted, c.replotted);
  EXPECT_EQ(rig.state.NbMemories, c.nbMemories);
  EXPECT_EQ(rig.chooserShown, c.chooserShown);
  for (int i = 0; i < ui::kPlotMemories; ++i) {
    const bool noData = std::find(c.disabled.begin(), c.disabled.end(), i) != c.disabled.end();
    const bool used = i < 3 && *c.captions[static_cast<std::size_t>(i)] != '\0';
    EXPECT_EQ(rig.memories.shownFlags[static_cast<std::size_t>(i)], used) << "slot " << i;
    if (i < c.nbMemories) {
      EXPECT_EQ(rig.memories.enabledFlags[static_cast<std::size_t>(i)], !noData) << "slot " << i;
      EXPECT_EQ(rig.memories.tips[static_cast<std::size_t>(i)],
                noData ? "NO DATA for this plot, process not performed" : "")
          << "slot " << i;
    }
    EXPECT_EQ(rig.memories.widths[static_cast<std::size_t>(i)], 2500);
  }
}

INSTANTIATE_TEST_SUITE_P(
    StatusBar, MemoryCycling,
    ::testing::Values(
        CyclingCase{"TwoMemoriesFromSlotOne", {"13 Density (m-3)", "22 Heatflux (W/m2)", ""}, 13, 2, {22, 13, 22},
                    0, {}},
        CyclingCase{"SingleMemoryAlways", {"13 Density (m-3)", "", ""}, 13, 1, {13, 13}, 0, {}},
        // The empty slot counts: the press that reaches it re-plots nothing.
        CyclingCase{"EmptySlotBelowAUsedOne", {"13 Density (m-3)", "", "19 Sputtering (m/s)"}, 19, 3, {0, 19, 13, 0},
                    0, {}},
        CyclingCase{"MemoryWithoutDataSkipped", {"13 Density (m-3)", "95 Cleaning", "22 Heatflux (W/m2)"}, 13, 3,
                    {22, 13, 22}, 0, {1}},
        CyclingCase{"RedepositionAfterPlot92Usable", {"13 Density (m-3)", "92 Redeposition", ""}, 92, 2, {92, 13},
                    0, {}},
        CyclingCase{"OnlyMemoryWithoutDataOpensTheChooser", {"95 Cleaning", "", ""}, 13, 1, {0, 0}, 2, {0}},
        CyclingCase{"NoMemoryOpensTheChooser", {"", "", ""}, 13, 0, {0}, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusBar, MemoriesThatTheChooserLacksOpenTheChooser) {
  PlotControlsRig rig;
  rig.cx.memories = nullptr;
  rig.chooserAnswer = 22;
  StatusBar1_MouseDown(rig.cx, 1, 0);
  EXPECT_EQ(rig.chooserShown, 1);
  EXPECT_EQ(rig.runs, std::vector<double>{22});
}

struct KeyCase {
  const char* name;
  Integer button, shift;
  double indexPlotBefore;
  int chooserShown;
  std::vector<double> runs;
  const char* mark;
  bool modelText;  // the press ends with the model's text in the first panel
};

class PressKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PressKeys, ShiftComparedAsAWholeValue) {
  const KeyCase& c = GetParam();
  PlotControlsRig rig;
  rig.memory(0, "13 Density (m-3)");
  rig.memory(1, "22 Heatflux (W/m2)");
  rig.chooserAnswer = 19;
  rig.state.statusBarMark = "busy";
  if (c.indexPlotBefore != 0) rig.display.askReplot(c.indexPlotBefore);
  rig.controls.panels[1] = "before";
  StatusBar1_MouseDown(rig.cx, c.button, c.shift);
  EXPECT_EQ(rig.chooserShown, c.chooserShown);
  EXPECT_EQ(rig.runs, c.runs);
  EXPECT_EQ(rig.state.statusBarMark, c.mark);
  EXPECT_EQ(rig.controls.panels[1], c.modelText ? kModelText : "before");
  if (c.runs.empty()) {
    EXPECT_EQ(rig.controls.hintText, kReplotHint);
  }
}

INSTANTIATE_TEST_SUITE_P(StatusBar, PressKeys,
                         ::testing::Values(KeyCase{"PlainLeftTakesAMemory", 1, 0, 0, 0, {22}, "busy", true},
                                           KeyCase{"MiddleTakesAMemory", 4, 0, 0, 0, {22}, "busy", true},
                                           KeyCase{"ShiftOpensTheChooser", 1, 1, 0, 1, {19}, "busy", true},
                                           KeyCase{"RightOpensTheChooser", 2, 0, 0, 1, {19}, "busy", true},
                                           KeyCase{"RightWithAltOnlyMarksTheBar", 2, 4, 0, 0, {}, "busy", false},
                                           KeyCase{"CtrlOnlyClearsTheMark", 1, 2, 0, 0, {}, "", false},
                                           KeyCase{"RightWithCtrlIsTheCtrlRule", 2, 2, 0, 0, {}, "", false},
                                           KeyCase{"AltOnlyMarksTheBar", 1, 4, 0, 0, {}, "busy", false},
                                           KeyCase{"CtrlShiftNeitherMemoryNorChooser", 1, 3, 0, 0, {}, "busy", true},
                                           KeyCase{"CtrlShiftWithAPlotSetReplotsIt", 1, 3, 22, 0, {22}, "busy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusBar, APressDuringARunStartsNothing) {
  PlotControlsRig rig;
  rig.memory(0, "13 Density (m-3)");
  rig.memory(1, "22 Heatflux (W/m2)");
  rig.runGoingOn = true;
  StatusBar1_MouseDown(rig.cx, 1, 0);
  StatusBar1_MouseDown(rig.cx, 2, 0);
  EXPECT_FALSE(rig.display.replotAsked());
  EXPECT_TRUE(rig.runs.empty());
  EXPECT_EQ(rig.chooserShown, 0);
  EXPECT_EQ(rig.state.MemoryCursor, 0);
  EXPECT_EQ(rig.controls.panels[1], kRunGoingOnText);
}

struct ReplotCase {
  const char* name;
  double plot, computed, autoRotMarked, rotPrim;
  const char* hint;
  double rectoVerso;
  bool autoRotationShown;
  bool noteStays;  // the panel keeps the hint's note after the re-plot
};

class Replot : public ::testing::TestWithParam<ReplotCase> {};

TEST_P(Replot, TellsTheMissingDataAndStillReplots) {
  const ReplotCase& c = GetParam();
  PlotControlsRig rig;
  rig.record.indexPlotComputed = c.computed;
  rig.record.autoRotMarked = c.autoRotMarked;
  rig.record.rotPrim = c.rotPrim;
  rig.request.dataMode = 2;
  rig.display.setDataMode(2);
  rig.controls.autoRotationVisible = !c.autoRotationShown;
  rig.chooserAnswer = c.plot;
  // The panel as the run finds it: the message, before the model's text.
  Text panelDuringRun;
  rig.cx.commExcel = [&] {
    // The driver's re-plot takes the display choice as it starts.
    TakeDisplayChoice(rig.display, rig.request);
    rig.runs.push_back(rig.display.replot().value());
    // The engine's re-plot shows the plot asked for.
    rig.record.indexPlotShown = rig.display.replot().value();
    panelDuringRun = rig.controls.panels[1];
  };
  StatusBar1_MouseDown(rig.cx, 1, 1);
  EXPECT_EQ(rig.runs, std::vector<double>{c.plot});
  EXPECT_EQ(rig.controls.hintText, c.hint);
  EXPECT_EQ(panelDuringRun, c.hint);
  EXPECT_EQ(rig.controls.panels[1], c.noteStays ? Text(c.hint) : Text(kModelText));
  EXPECT_EQ(rig.display.rectoVersoMode(), c.rectoVerso);
  EXPECT_EQ(rig.controls.autoRotationVisible, c.autoRotationShown);
  EXPECT_EQ(rig.record.indexPlotShown, c.plot);
  EXPECT_EQ(rig.display.plotShown(), c.plot);
  EXPECT_EQ(rig.display.dataMode(), 0);
  EXPECT_EQ(rig.request.dataMode, 0);
  EXPECT_EQ(rig.controls.autoRotationTip, "Mean data only");
}

constexpr const char* kAutorotation =
    "autorotation NOT performed. To compute autorotation please use UpdateExcel and select plot 19 or plot>=90";

INSTANTIATE_TEST_SUITE_P(
    StatusBar, Replot,
    ::testing::Values(ReplotCase{"Density", 13, 13, 0, 0, "", 1, false, false},
                      ReplotCase{"RedepositionComputed", 92, 92, 0, 3, "RECTO side", 2, true, false},
                      ReplotCase{"RedepositionNotComputed", 92, 13, 0, 0, "NO DATA: redeposition process not performed",
                                 1, false, true},
                      ReplotCase{"CleaningAfterDensity", 97, 13, 0, 0, "NO DATA: Cleaning process not performed", 1,
                                 false, true},
                      ReplotCase{"CleaningAfterRedeposition", 97, 92, 0, 0,
                                 "NO DATA: Cleaning process not performed", 1, false, true},
                      ReplotCase{"AutorotationNotComputed", 19, 13, 1, 3, kAutorotation, 1, true, true},
                      ReplotCase{"AutorotationAfterPlot19", 19, 19, 1, 3, "", 1, true, false},
                      ReplotCase{"AutorotationAfterPlot92", 19, 92, 1, 3, "", 1, true, false},
                      ReplotCase{"SputteringWithoutMarkedPrimitive", 19, 13, 0, 0, "", 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusBar, CancelledChooserReplotsNothing) {
  PlotControlsRig rig;
  rig.chooserAnswer = 0;
  StatusBar1_MouseDown(rig.cx, 2, 0);
  EXPECT_EQ(rig.chooserShown, 1);
  EXPECT_TRUE(rig.runs.empty());
  EXPECT_EQ(rig.controls.panels[1], kModelText);
  EXPECT_EQ(rig.controls.hintText, kReplotHint);
}

TEST(StatusBar, PanelClickStepsTheRectoVersoModesOnlyAfterACtrlPress) {
  PlotControlsRig rig;
  rig.display.setRectoVersoMode(1);
  StatusBar1_MouseDown(rig.cx, 1, 4);  // Alt: the bar is busy
  StatusBar1_PanelClick(rig.cx, 1);
  EXPECT_EQ(rig.display.rectoVersoMode(), 1);
  EXPECT_EQ(rig.controls.panels.count(1), 0u);

  StatusBar1_MouseDown(rig.cx, 1, 2);
  const std::vector<std::pair<double, const char*>> cycle = {{2, "RECTO side"},
                                                             {3, "VERSO side"},
                                                             {4, "Recto&Verso sides"},
                                                             {0, "Recto&Verso dots"},
                                                             {1, "R&V dots&borders"}};
  for (const auto& [mode, name] : cycle) {
    StatusBar1_PanelClick(rig.cx, 1);
    EXPECT_EQ(rig.display.rectoVersoMode(), mode);
    EXPECT_EQ(rig.controls.panels[1], name);
    EXPECT_EQ(rig.controls.hintText, kReplotHint);
  }
  // A mode outside the cycle stays, and the panel shows the hint.
  rig.display.setRectoVersoMode(7);
  StatusBar1_PanelClick(rig.cx, 1);
  EXPECT_EQ(rig.display.rectoVersoMode(), 7);
  EXPECT_EQ(rig.controls.panels[1], kReplotHint);
}

}  // namespace
}  // namespace qel::app
