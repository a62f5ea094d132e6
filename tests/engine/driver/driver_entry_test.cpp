// The driver's entry: the re-plot path, the transfer check, the plot
// chooser, the directives and the switches that follow from the plot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/driver/driver_rig.h"
#include "engine/driver/plot_directive.h"

namespace qel::test {
namespace {

// A re-plot only forwards the quantity to the view: the window stays untouched and no table is
// sized.
TEST(DriverEntry, ReplotOnlyHandsTheQuantityToTheView) {
  DriverRig rig;
  rig.Replot(13);
  EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"PlotComputationCase 13 replot"}));
  EXPECT_TRUE(rig.window.calls.empty());
  EXPECT_EQ(rig.process.record.indexPlotShown, 13);
  EXPECT_EQ(rig.run.indexPlotArg, 13);
  // Nothing was computed or sized.
  EXPECT_FALSE(rig.run.model.cellTable.dimensioned());
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(DriverEntry, ReplotAfterAFullRunKeepsItsTables) {
  DriverRig rig;
  rig.window.choose(13);
  rig.Run();
  // A cell area from the full run is kept to show the re-plot leaves the tables alone.
  const float area = rig.run.model.cellTable(2, 1, 1, 4);
  rig.view.calls.clear();
  rig.window.calls.clear();
  rig.Replot(22);
  EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"PlotComputationCase 22 replot"}));
  EXPECT_TRUE(rig.window.calls.empty());
  EXPECT_EQ(rig.run.model.cellTable(2, 1, 1, 4), area);
  EXPECT_EQ(rig.process.record.indexPlotComputed, 13);
  // The re-plot's quantity is the one shown from now on.
  EXPECT_EQ(rig.process.record.indexPlotShown, 22);
}

TEST(DriverEntry, FailedTransferComputesNothing) {
  DriverRig rig;
  // An empty first database cell makes the transfer check fail, and one warning box ends the run
  // before any choice or plot.
  rig.databaseTable(1, 1) = "";
  rig.port.answer(MsgAnswer::OK);
  rig.Run();
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.port.prompts[0].prompt, "Comm Excel : Syncho with Excel malfunction. To re do  ");
  EXPECT_EQ(rig.port.prompts[0].title, "Warning");
  EXPECT_TRUE(rig.window.calls.empty());
  EXPECT_TRUE(rig.view.calls.empty());
}

TEST(DriverEntry, ClosedChooserComputesNothing) {
  DriverRig rig;
  // Choosing 0 closes the chooser. Neither run computes anything or stores a LastRun setting.
  rig.window.choose(0).choose(0);
  rig.Run();
  rig.Run();
  EXPECT_TRUE(rig.view.calls.empty());
  EXPECT_FALSE(rig.run.model.cellTable.dimensioned());
  EXPECT_EQ(rig.settings.GetSetting("UseQel", "LastRun", "none"), "none");
  // The caption is rebuilt at every run, not accumulated.
  ASSERT_EQ(rig.window.captions.size(), 2u);
  EXPECT_EQ(rig.window.captions[0], " Model: QeldataPlot choice");
  EXPECT_EQ(rig.window.captions[1], rig.window.captions[0]);
}

TEST(DriverEntry, DirectiveLettersAndNumbers) {
  LibraryState state;
  ScriptedPort port;
  Env env{port, state};
  struct Case {
    const char* text;
    const char* letter;
    double number;
  };
  // The letter is upper-cased and the number may follow with or without a blank. A leading blank
  // gives an empty letter, and a bare letter gives 0.
  for (const Case& c : {Case{"L 3", "L", 3}, Case{"f2", "F", 2}, Case{"C15", "C", 15}, Case{"G", "G", 0},
                        Case{"", "", 0}, Case{" L 3", "", 0}, Case{"x 4", "X", 4}}) {
    const PlotDirective d = ReadPlotDirective(env, c.text);
    EXPECT_EQ(d.letter, c.letter) << c.text;
    EXPECT_EQ(d.number, c.number) << c.text;
  }
}

TEST(DriverEntry, LevelLineAndDumpDirectivesStayInForce) {
  DriverRig rig;
  // One chooser answer is scripted per run; a run with no directive keeps the earlier settings.
  rig.window.choose(13, "L 2").choose(13).choose(13, "G").choose(13, "L 0");
  rig.Run();
  EXPECT_EQ(rig.process.levelLinePrim, 2);
  EXPECT_EQ(rig.window.drawings.size(), 1u);
  EXPECT_EQ(rig.process.fullDumpFlag, 0);
  rig.Run();  // no directive: primitive 2 is drawn again
  EXPECT_EQ(rig.process.levelLinePrim, 2);
  EXPECT_EQ(rig.window.drawings.size(), 2u);
  rig.Run();
  EXPECT_EQ(rig.process.fullDumpFlag, 1);
  EXPECT_EQ(rig.window.drawings.size(), 3u);
  rig.Run();  // L 0 stops the level lines; the dump stays asked for
  EXPECT_EQ(rig.process.levelLinePrim, 0);
  EXPECT_EQ(rig.window.drawings.size(), 3u);
  EXPECT_EQ(rig.process.fullDumpFlag, 1);
  EXPECT_FALSE(rig.window.pictureVisible);
}

TEST(DriverEntry, ReleaseDirectiveLastsOneRun) {
  DriverRig rig;
  rig.window.choose(13, "C15").choose(13);
  rig.Run();
  // The release directive reaches both the process and the geometry, and the next run returns both
  // to kCurrent.
  EXPECT_EQ(rig.process.compatRelease.value(), 15);
  EXPECT_EQ(rig.geometry.compatRelease.value(), 15);
  rig.Run();
  EXPECT_EQ(rig.process.compatRelease.value(), CompatRelease::kCurrent);
  EXPECT_EQ(rig.geometry.compatRelease.value(), CompatRelease::kCurrent);
}

TEST(DriverEntry, FormulationDirectiveRaisesTheStatusBar) {
  struct Case {
    const char* directive;
    Single formulation;
    double height;
  };
  // The status bar is 250 without a formulation, 500 for F1, 750 for F2 and 1250 for F9.
  for (const Case& c : {Case{"", 0, 250}, Case{"f2", 2, 750}, Case{"F9", 9, 1250}, Case{"F1", 1, 500}}) {
    DriverRig rig;
    rig.window.choose(13, c.directive);
    rig.Run();
    EXPECT_EQ(rig.process.formulationF, c.formulation) << c.directive;
    EXPECT_EQ(rig.window.statusBarHeight, c.height) << c.directive;
    if (c.formulation > 0) {
      EXPECT_EQ(rig.process.dataTitle.rfind("QelOmbix MAIORIGINE= ", 0), 0u) << rig.process.dataTitle;
    }
  }
}

TEST(DriverEntry, RedepositionPlotsSwitchRedepositionAndCleaning) {
  struct Case {
    double plot;
    double redep, cleaning;
  };
  // Plots of 90 and above switch on redeposition and set recto to 1 with an information box; 95
  // also switches on cleaning.
  for (const Case& c : {Case{19, 0, 0}, Case{90, 1, 0}, Case{95, 1, 1}}) {
    DriverRig rig;
    rig.request.recto = 0;
    rig.window.choose(c.plot);
    if (c.plot >= 90) rig.port.answer(MsgAnswer::OK);
    rig.Run();
    EXPECT_EQ(rig.process.record.redepOn, c.redep) << c.plot;
    EXPECT_EQ(rig.process.record.cleaningOn, c.cleaning) << c.plot;
    EXPECT_EQ(rig.process.record.recto, c.plot >= 90 ? 1 : 0) << c.plot;
    if (c.plot >= 90) {
      ASSERT_FALSE(rig.port.prompts.empty());
      EXPECT_EQ(rig.port.prompts[0].title, "Information");
    }
  }
}

}  // namespace
}  // namespace qel::test
