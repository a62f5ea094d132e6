// The shown window of the sequence: the upper and lower indexes in point
// and line rows, the replay held or run on, and the call that names one
// variable twice.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class ReplayIndexes : public SceneTest {};

// With requested equal to current the replay is held (redrawState 1) and current gets back the old
// upper index 25. With them different, redrawState reads 0 and current comes back as 0. Either way
// PlotIndexHigh takes the requested 40 and requested itself is left as passed.
TEST_F(ReplayIndexes, TheUpperIndexHoldsWhenAskedForTheCurrentOneAndRunsOnOtherwise) {
  struct Case {
    double requested, current;
    double redrawState, returned;
  };
  for (const Case c : {Case{40, 40, 1, 25}, Case{40, 25, 0, 0}}) {
    gl.PlotIndexHigh = 25;
    double requested = c.requested, current = c.current;
    gl.ChangeCURRINDEXI(requested, current);
    EXPECT_EQ(gl.redrawState(), c.redrawState);
    EXPECT_EQ(gl.PlotIndexHigh, 40);
    EXPECT_EQ(current, c.returned);
    EXPECT_EQ(requested, c.requested);
  }
}

// The line row is the point row scaled by 5/2 and rounded ties to even: 1 gives 2.5 and so 2, 3
// gives 7.5 and so 8, and 2 gives exactly 5. The upper and lower indexes follow the same rule, and
// current starts at -7 so it never equals requested.
TEST_F(ReplayIndexes, LineRowsFollowInProportionTiesToEven) {
  view.nbPlotPoints = 2;
  view.nbLinePoints = 5;
  struct Case {
    double point;
    Long line;
  };
  for (const Case c : {Case{1, 2}, Case{3, 8}, Case{2, 5}}) {
    double requested = c.point, current = -7;
    gl.ChangeCURRINDEXI(requested, current);
    EXPECT_EQ(view.currIndexI, c.line) << c.point;
    requested = c.point, current = -7;
    gl.ChangeCURRINDEXMINI(requested, current);
    EXPECT_EQ(view.currIndexMini, c.line) << c.point;
  }
  // 2.5 point rows: the index itself goes to the even 2.
  double requested = 2.5, current = 0;
  gl.ChangeCURRINDEXI(requested, current);
  EXPECT_EQ(gl.PlotIndexHigh, 2);
}

// With no point rows there is nothing to scale by, so the point indexes still take 30 and 12 while
// the line indexes keep 9 and 4.
TEST_F(ReplayIndexes, WithoutPointsTheLineIndexStays) {
  view.currIndexI = 9;
  view.currIndexMini = 4;
  double requested = 30, current = 0;
  gl.ChangeCURRINDEXI(requested, current);
  EXPECT_EQ(gl.PlotIndexHigh, 30);
  EXPECT_EQ(view.currIndexI, 9);
  requested = 12, current = 0;
  gl.ChangeCURRINDEXMINI(requested, current);
  EXPECT_EQ(gl.PlotIndexLow, 12);
  EXPECT_EQ(view.currIndexMini, 4);
}

// One variable for both arguments makes requested equal current, so the call holds the replay. The
// upper index keeps 25 and writes it into the variable, with the line row 25 × 600 / 100 = 150.
// The lower index does the same, with redrawState 2 and 10 × 6 = 60.
TEST_F(ReplayIndexes, OneVariableForBothArgumentsHoldsTheReplayWhereItIs) {
  view.nbPlotPoints = 100;
  view.nbLinePoints = 600;
  gl.PlotIndexHigh = 25;
  double frozen = -1;
  gl.ChangeCURRINDEXI(frozen, frozen);
  EXPECT_EQ(gl.redrawState(), 1);
  EXPECT_EQ(frozen, 25);
  EXPECT_EQ(gl.PlotIndexHigh, 25);
  EXPECT_EQ(view.currIndexI, 150);
  gl.PlotIndexLow = 10;
  gl.setRedrawState(0);
  double low = 3;
  gl.ChangeCURRINDEXMINI(low, low);
  EXPECT_EQ(gl.redrawState(), 2);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(gl.PlotIndexLow, 10);
  EXPECT_EQ(view.currIndexMini, 60);
}

// Differing requested and current leave redrawState as it was set. Current gets back the old lower
// index 10 when the state was 1 and 0 when it was 0.
TEST_F(ReplayIndexes, TheLowerIndexLeavesTheReplayStateAsItWasUnlessAskedForTheCurrentOne) {
  struct Case {
    double redrawState, returned;
  };
  for (const Case c : {Case{1, 10}, Case{0, 0}}) {
    gl.PlotIndexLow = 10;
    gl.setRedrawState(c.redrawState);
    double requested = 20, current = 15;
    gl.ChangeCURRINDEXMINI(requested, current);
    EXPECT_EQ(gl.redrawState(), c.redrawState);
    EXPECT_EQ(gl.PlotIndexLow, 20);
    EXPECT_EQ(current, c.returned);
  }
  // The step set here is the one replayStep reads back.
  gl.ChangeSTEPPT(64);
  EXPECT_EQ(gl.replayStep(), 64);
}

}  // namespace
}  // namespace qel::view::test
