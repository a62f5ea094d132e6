// The driver behind the workbook link's interface: the read's options reach
// the run, and the model line count comes back raised.
#include "app/driver_adapter.h"

#include <gtest/gtest.h>

#include "engine/driver/driver_rig.h"

namespace qel::test {
namespace {

TEST(DriverAdapter, FullRunTakesTheReadsOptions) {
  DriverRig rig;
  LinkOutputs link;
  LinkShared shared;
  link.options.Silent = 1;
  link.options.AutoRotEnd = 180;
  link.options.LogScale = 1;
  link.ModelName = "Adapted model";
  link.KeywordCellText = "Qeldata";
  link.WorkbookPath = rig.request.workbookPath;
  link.TraceResultsFile = rig.request.traceResultsFile;
  shared.MainKeyword = "Qeldata";
  view::DisplayChoice display;
  DriverAdapter adapter(rig.engine, link, shared, display);
  ComputationDriver& driver = adapter;

  rig.window.choose(23);
  Variant lines = static_cast<double>(rig.lineCount);
  Variant rows = static_cast<double>(rig.dbRows);
  driver.aSpaceApplication(rig.modelTable, lines, rig.databaseTable, rows, rig.databaseLines, rig.optionValues,
                           rig.optionLineText);
  EXPECT_EQ(rig.request.silent, 1);
  EXPECT_EQ(rig.request.logScale, 1);
  EXPECT_EQ(rig.request.autoRotation.end, 180);
  // A force plot turns the marked array through 18 steps of 10 degrees.
  EXPECT_EQ(rig.run.heatFlux.autoRotSums.ubound(1), 18);
  EXPECT_EQ(rig.port.status, "Model: \"Adapted model\" Click here to re-Plot");
  EXPECT_EQ(lines.toDouble(), 3);

  // A re-plot keeps the run's options.
  link.options.Silent = 0;
  LinkTables lastRead{rig.modelTable, lines, rig.databaseTable, rows, rig.databaseLines, rig.optionValues,
                      rig.optionLineText};
  driver.Replot(13, lastRead);
  EXPECT_EQ(rig.request.silent, 1);
  EXPECT_EQ(rig.view.calls.back(), "PlotComputationCase 13 replot");
}

TEST(DriverAdapter, VolumeLayersRaiseTheLineCount) {
  DriverRig rig(ModelLines{{"HET", "Engine thr 0.1 0.1 cells 1 1"}, {"Al", "Tube cyl 1 2 3 cells 4 3 T 0 0 2"}});
  LinkOutputs link;
  LinkShared shared;
  link.options.Silent = 1;
  view::DisplayChoice display;
  DriverAdapter adapter(rig.engine, link, shared, display);
  rig.window.choose(13);
  Variant lines = 2.0;
  Variant rows = static_cast<double>(rig.dbRows);
  adapter.aSpaceApplication(rig.modelTable, lines, rig.databaseTable, rows, rig.databaseLines, rig.optionValues,
                            rig.optionLineText);
  EXPECT_EQ(lines.toDouble(), 4);
  EXPECT_EQ(rig.run.model.nPrimSurf, 2);
}

// The Update command's mark reaches the sputtering pass: its truncation
// box, shown once, comes again at the run an Update asked for, and only
// then.
TEST(DriverAdapter, AnUpdateShowsTheSputteringTruncationBoxAgain) {
  DriverRig rig(ModelLines{{"HET", "Engine thr 0.1 0.1 cells 1 1"},
                           {"Al", "Panel rect 1 0.5 cells 33 3 R X 180 T 0.5 0 1"}});
  LinkOutputs link;
  LinkShared shared;
  link.options.Silent = 1;
  link.WorkbookPath = rig.request.workbookPath;
  link.TraceResultsFile = rig.request.traceResultsFile;
  view::DisplayChoice display;
  DriverAdapter adapter(rig.engine, link, shared, display);
  const Text truncation =
      "Truncation of redeposition live memory to32 elements  instead of 33 or 3 required by the current model";
  const struct {
    const char* run;
    double updateRequested;
    bool boxShown;
  } runs[] = {{"first", 0, true}, {"second", 0, false}, {"after an Update", 1, true}, {"after that", 0, false}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    rig.port.prompts.clear();
    link.UpdateRequested = r.updateRequested;
    rig.window.choose(90);
    // The recto note comes at every redeposition run; only the truncation
    // box is counted.
    rig.port.answerRepeatedly(MsgAnswer::OK);
    Variant lines = 2.0;
    Variant rows = static_cast<double>(rig.dbRows);
    adapter.aSpaceApplication(rig.modelTable, lines, rig.databaseTable, rows, rig.databaseLines, rig.optionValues,
                              rig.optionLineText);
    int boxes = 0;
    for (const auto& p : rig.port.prompts) {
      if (p.prompt != truncation) continue;
      ++boxes;
      EXPECT_EQ(p.title, "Wish good luck to see if any");
    }
    EXPECT_EQ(boxes, r.boxShown ? 1 : 0);
    EXPECT_EQ(rig.request.updateRequested, r.updateRequested);
  }
}

}  // namespace
}  // namespace qel::test
