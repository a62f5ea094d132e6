// The replay's step at the update timer's fifth ticks: the upper index and
// its line row move on and stop at the tables' ends, the default step, the
// held replay, and the turning primitive's step falling due.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class ReplayAdvance : public SceneTest {};

TEST_F(ReplayAdvance, MovesByTheStepInPointAndLineRowsAndStopsAtTheEnds) {
  view.nbPlotPoints = 1000;
  view.nbLinePoints = 5000;
  gl.ChangeSTEPPT(100);
  gl.PlotIndexHigh = 0;
  view.currIndexI = 0;
  for (int k = 1; k <= 12; ++k) {
    gl.AdvanceReplay();
    EXPECT_EQ(gl.PlotIndexHigh, std::min(100 * k, 1000)) << k;
    EXPECT_EQ(view.currIndexI, std::min(500 * k, 5000)) << k;
    EXPECT_EQ(gl.PlotCycleIndex, k) << k;
  }
}

TEST_F(ReplayAdvance, TakesAHundredForNoStepAndLeavesTheLineRowWithoutPoints) {
  view.nbPlotPoints = 0;
  view.nbLinePoints = 40;
  view.currIndexI = 7;
  gl.ChangeSTEPPT(0);
  gl.AdvanceReplay();
  EXPECT_EQ(gl.replayStep(), 100);
  EXPECT_EQ(gl.PlotIndexHigh, 0);  // at the end of an empty table at once
  EXPECT_EQ(view.currIndexI, 7);
  EXPECT_EQ(gl.PlotCycleIndex, 0);
}

TEST_F(ReplayAdvance, AHeldReplayStaysAndAskedForTheLowerIndexIsHeldNext) {
  view.nbPlotPoints = 1000;
  view.nbLinePoints = 5000;
  gl.ChangeSTEPPT(100);
  struct Case {
    double redrawState, after;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}}) {
    gl.setRedrawState(c.redrawState);
    gl.PlotIndexHigh = 300;
    view.currIndexI = 1500;
    gl.AdvanceReplay();
    EXPECT_EQ(gl.redrawState(), c.after);
    EXPECT_EQ(gl.PlotIndexHigh, 300);
    EXPECT_EQ(view.currIndexI, 1500);
  }
}

TEST_F(ReplayAdvance, TheTurningStepFallsDueAfterItsDelayInTheStepModesOnly) {
  view.turning.prim = 7;
  view.turning.firstRow = 5;
  view.turning.values.redim(Bounds{0, 2}, Bounds{0, 1}, Bounds{0, 1});
  double now = 100;
  gl.StepClock = [&] { return now; };
  gl.LastStepTime = 99;
  opt.RotAnimDelay = 0.5;
  struct Case {
    double dataMode, now;
    bool due;
  };
  for (const Case c : {Case{0, 100, false}, Case{1, 99.4, false}, Case{1, 100, true}, Case{2, 100, true}}) {
    choice.setDataMode(c.dataMode);
    now = c.now;
    EXPECT_EQ(gl.TurningStepDue(), c.due) << c.dataMode << " " << c.now;
  }
  view.turning.prim = 0;
  EXPECT_FALSE(gl.TurningStepDue());
}

}  // namespace
}  // namespace qel::view::test
