// The scene normalisation: per axis before any run, uniformly after one,
// the line rows and vector rows of a run, the light, and the fallback point
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

namespace fs = std::filesystem;

class SceneReset : public SceneTest {
 protected:
  SceneReset() { gl.SceneSize = 10; }
  void point(Long r, Single x, Single y, Single z, Single marker = 0) {
    view.plotPoints(r, 1) = x;
    view.plotPoints(r, 2) = y;
    view.plotPoints(r, 3) = z;
    view.plotPoints(r, 4) = marker;
  }
  Point3f at(Long r) const { return {view.plotPoints(r, 1), view.plotPoints(r, 2), view.plotPoints(r, 3)}; }
  // Keeps the event series from reading the fallback file.
  void noEventFile() { view.nbEventPoints = 1; }
};

void ExpectNear(const Point3f& actual, const Point3f& expected) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-4) << k;
}

TEST_F(SceneReset, BeforeAnyRunEachAxisIsNormalisedOnItsOwn) {
  noEventFile();
  // x spans 5..6 (shifted), y -1..3 (the origin inside: scaled only), z is
  // 7 throughout (no span). Row 2, marked, is left out of the bounds but
  // rescaled, and it counts in the new extent.
  point(0, 5, -1, 7);
  point(1, 6, 3, 7);
  point(2, 0, 0, 0, -1);
  view.nbPlotPoints = 2;
  gl.Reset();
  const auto& a = gl.AxesTable;
  EXPECT_EQ(a[1].Min, 5);
  EXPECT_EQ(a[1].Max, 6);
  EXPECT_EQ(a[1].Range, 1);
  EXPECT_EQ(a[1].Scale, 10);
  EXPECT_EQ(a[1].Offset, -5);
  EXPECT_EQ(a[2].Range, 4);
  EXPECT_EQ(a[2].Scale, 2.5);
  EXPECT_EQ(a[2].Offset, 0);
  EXPECT_EQ(a[3].Range, 0);
  EXPECT_EQ(a[3].Scale, 10);
  EXPECT_EQ(a[3].Offset, -7);
  ExpectNear(at(0), {0, -2.5f, 0});
  ExpectNear(at(1), {10, 7.5f, 0});
  ExpectNear(at(2), {-50, 0, -70});
  EXPECT_NEAR(opt.SceneExtent, std::sqrt(36.0 + 9 + 49), 1e-6);  // the raw extent
  EXPECT_NEAR(gl.RRMAXAXES, std::sqrt(50.0 * 50 + 70 * 70), 1e-4);
  EXPECT_NEAR(gl.InverseExtent, 1 / gl.RRMAXAXES, 1e-12);
  // The satellite and the Sun keep their scale.
  EXPECT_EQ(view.globalScale, 1.0);
  EXPECT_EQ(opt.ResetDone, 1);
  EXPECT_EQ(gl.updateTimerInterval(), 1);
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(SceneReset, AfterARunTheSceneIsScaledUniformlyWithItsLinesAndTheVectorsHiddenOnce) {
  noEventFile();
  view.flagEngineData = 1;
  view.globalScale = 1.01;
  point(0, 150, 200, 0, -1);  // at 250: every row of a run counts
  point(1, 10, 0, 0, -1);
  view.nbPlotPoints = 1;
  // Three cells of six rows, then three vector rows.
  for (Long r = 0; r <= 20; ++r) {
    view.linePoints(r, 0) = 25;
    view.linePoints(r, 1) = -50;
    view.linePoints(r, 2) = static_cast<Single>(r);
    view.linePoints(r, 3) = r % 6 == 5 ? -1.0f : 0.0f;
  }
  view.nbLinePoints = 20;
  view.plotVectorsNb = 3;
  view.vectorRowsToHide = true;
  gl.PlotIndexHigh = 7;
  gl.Reset();
  EXPECT_NEAR(gl.RRMAXAXES, 10, 1e-5);
  EXPECT_NEAR(gl.InverseExtent, 0.1, 1e-6);
  EXPECT_NEAR(opt.SceneExtent, 250, 1e-4);
  EXPECT_NEAR(view.globalScale, 1.01 * 0.04, 1e-9);
  ExpectNear(at(0), {6, 8, 0});
  ExpectNear(at(1), {0.4f, 0, 0});
  ExpectNear({view.linePoints(20, 0), view.linePoints(20, 1), view.linePoints(20, 2)}, {1, -2, 0.8f});
  EXPECT_EQ(view.linePoints(5, 3), -1);  // the separators stay
  EXPECT_EQ(view.nbLinePoints, 17);
  EXPECT_EQ(view.currIndexI, 17);
  EXPECT_EQ(gl.PlotIndexHigh, 0);
  // The light follows the scene: RRMAXAXES 10 puts it at (1, 3, 15).
  ExpectNear(glx.Light1().position, {1, 3, 15});
  EXPECT_TRUE(glx.Light1().on);

  // Prepared again (the frame clears ResetDone): rescaled again, but the
  // cell outlines are not cut a second time.
  opt.ResetDone = 0;
  gl.Reset();
  EXPECT_EQ(view.nbLinePoints, 17);
  EXPECT_EQ(view.currIndexI, 17);
  EXPECT_NEAR(view.globalScale, 1.01 * 0.04, 1e-9);
}

// The uniform scaling moves the step tables with the rows they replace:
// every step's centres of the turning primitive and of each listed rotating
// primitive, the last one included; the per-axis branch leaves them.
TEST_F(SceneReset, TheStepCentresAreScaledWithThePointsAfterARun) {
  struct Case {
    const char* name;
    double globalScale;
    Single factor;
  };
  for (const Case& c : {Case{"uniform", 1.01, 0.04f}, Case{"per axis", 1.0, 1.0f}}) {
    SCOPED_TRACE(c.name);
    noEventFile();
    view.flagEngineData = 1;
    view.globalScale = c.globalScale;
    opt.ResetDone = 0;
    point(0, 150, 200, 0, -1);
    point(1, 150, 200, 0, -1);
    view.nbPlotPoints = 1;
    ViewState::TurningSteps& t = view.turning;
    t.prim = 1;
    t.nx = t.ny = 1;
    t.steps = 2;
    t.centres.redim(Bounds{0, 2}, Bounds{0, 1}, Bounds{0, 1}, Bounds{1, 3});
    view.autoRotated.assign(2, ViewState::AutoRotated{});
    for (ViewState::AutoRotated& q : view.autoRotated) {
      q.nx = 1, q.ny = 1;
      q.centres.redim(Bounds{0, 2}, Bounds{0, 1}, Bounds{0, 1}, Bounds{1, 3});
    }
    for (Long s = 0; s <= 2; ++s)
      for (int a = 1; a <= 3; ++a) {
        t.centres(s, 1, 1, a) = 25;
        for (ViewState::AutoRotated& q : view.autoRotated) q.centres(s, 1, 1, a) = -50;
      }
    gl.Reset();
    for (Long s = 0; s <= 2; ++s)
      for (int a = 1; a <= 3; ++a) {
        EXPECT_FLOAT_EQ(t.centres(s, 1, 1, a), 25 * c.factor) << s << " " << a;
        EXPECT_FLOAT_EQ(view.autoRotated[0].centres(s, 1, 1, a), -50 * c.factor) << s << " " << a;
        EXPECT_FLOAT_EQ(view.autoRotated[1].centres(s, 1, 1, a), -50 * c.factor) << s << " " << a;
      }
  }
}

TEST_F(SceneReset, AVectorCountBeyondTheRowsLeavesNoRowNotBelowZero) {
  noEventFile();
  view.flagEngineData = 1;
  view.globalScale = 1.01;
  point(0, 3, 4, 0);
  view.nbLinePoints = 2;
  view.plotVectorsNb = 5;
  view.vectorRowsToHide = true;
  gl.Reset();
  EXPECT_EQ(view.nbLinePoints, 0);
  EXPECT_EQ(view.currIndexI, 0);
}

TEST_F(SceneReset, WhenAlreadyDoneOnlyTheLightAndTheReplayAreRenewed) {
  noEventFile();
  point(0, 3, 4, 0);
  opt.ResetDone = 1;
  gl.RRMAXAXES = 20;
  gl.PlotIndexHigh = 9;
  gl.PlotCycleIndex = 4;
  gl.Reset();
  EXPECT_EQ(at(0), (Point3f{3, 4, 0}));
  EXPECT_EQ(gl.RRMAXAXES, 20);
  ExpectNear(glx.Light1().position, {2, 6, 30});
  EXPECT_EQ(gl.PlotIndexHigh, 0);
  EXPECT_EQ(gl.PlotCycleIndex, 0);
}

TEST_F(SceneReset, AllPointsAtTheOriginAfterARunAreReportedOnce) {
  noEventFile();
  view.flagEngineData = 1;
  view.globalScale = 1.01;
  view.nbPlotPoints = 1;
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  gl.Reset();
  EXPECT_EQ(gl.RRMAXAXES, 10);
  ASSERT_EQ(port.boxTexts().size(), 2u);
  EXPECT_EQ(port.boxTexts()[0], "error Reset  RRMAXAXES = 0 Then RRMAXAXES = Scale80");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
}

// Prepared by a frame, the same message waits for the frame's end.
TEST_F(SceneReset, AllPointsAtTheOriginInAFrameAreReportedAfterIt) {
  noEventFile();
  view.flagEngineData = 1;
  view.globalScale = 1.01;
  view.nbPlotPoints = 1;
  opt.SceneState = 0;
  frame([&] { gl.Draw(); });
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(gl.pendingResetMessage(), "error Reset  RRMAXAXES = 0 Then RRMAXAXES = Scale80");
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  glx.afterFrame();
  ASSERT_EQ(port.boxTexts().size(), 2u);
  EXPECT_EQ(port.boxTexts()[0], "error Reset  RRMAXAXES = 0 Then RRMAXAXES = Scale80");
  EXPECT_TRUE(gl.pendingResetMessage().empty());
}

TEST_F(SceneReset, AllPointsAtTheOriginBeforeAnyRunTakeTheSceneSizeSilently) {
  noEventFile();
  view.nbPlotPoints = 1;
  gl.Reset();
  EXPECT_EQ(gl.RRMAXAXES, 10);
  EXPECT_EQ(gl.InverseExtent, 0.1);
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(SceneReset, TheEventFlagsAreScannedForBothAZeroAndAOne) {
  struct Case {
    std::vector<Single> flags;
    double column;
  };
  const Case cases[] = {{{0, 0, 0}, 1}, {{1, 1}, 1}, {{0, 2, 0}, 1}, {{1, 5, 0}, 0}, {{0, 3, 3, 1}, 0}};
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < c.flags.size(); ++k) view.eventPoints(static_cast<Long>(k), 1) = c.flags[k];
    view.nbEventPoints = static_cast<Long>(c.flags.size()) - 1;
    view.nbPlotPoints = 1;
    opt.ResetDone = 0;
    gl.EventFlagColumn = 7;
    gl.Reset();
    EXPECT_EQ(gl.EventFlagColumn, c.column) << c.flags.size();
  }
}

// The frame prepares new data once: the first preparation of the view
// object keeps the extent its reset leaves, a preparation after a later run
// takes the raw extent the reset measured, and each marks the data
// prepared for the camera event (PlotRefreshStep 2).
TEST_F(SceneReset, TheFramePreparesNewDataOnceAndTakesTheRawExtentAfterALaterRun) {
  noEventFile();
  view.flagEngineData = 1;
  struct Frame {
    const char* name;
    bool newRows;  // the rows of a hand-over, before any rescaling
    double sceneState, refreshStep;
    double extent, refreshStepAfter;
  };
  const Frame frames[] = {
      {"FirstRun", true, 0, 1, 10, 2},
      {"NothingNew", false, 1, 3, 10, 3},
      {"SecondRun", true, 0, 1, 250, 2},
      {"PreparedAgainWithoutARun", true, 0, 3, 10, 2},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    if (f.newRows) {
      point(0, 150, 200, 0, -1);  // at 250
      point(1, 10, 0, 0, -1);
      view.nbPlotPoints = 1;
      view.globalScale = 1.01;
    }
    opt.SceneState = f.sceneState;
    opt.PlotRefreshStep = f.refreshStep;
    frame([&] { gl.Draw(); });
    EXPECT_EQ(opt.SceneState, 1);
    EXPECT_EQ(opt.PlotRefreshStep, f.refreshStepAfter);
    // A frame that prepared new data asks the control for the next frame's
    // camera event.
    EXPECT_EQ(glx.cameraEventAsked(), f.newRows);
    EXPECT_NEAR(opt.SceneExtent, 250, 1e-4);
    EXPECT_NEAR(gl.RRMAXAXES, f.extent, 1e-4);
    EXPECT_NEAR(glx.extent(), f.extent, 1e-4);
  }
}

class FallbackPointFile : public SceneReset {
 protected:
  FallbackPointFile() {
    file = fs::temp_directory_path() / ("qel_points_" + std::to_string(::getpid()) + ".txt");
    gl.FallbackPointFile = file;
  }
  ~FallbackPointFile() override { fs::remove(file); }
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  fs::path file;
};

TEST_F(FallbackPointFile, FillsBothEmptySeriesFromTheTabSeparatedLines) {
  port.separators = {",", " "};
  write(
      "header 1\r\nheader 2\r\nheader 3\r\n"
      "12,5\ta\tb\tc\t1000\t-2000.5\t3000S\r\n"    // flag right after field 7
      "4\ta\tb\tc\t1,5\t0\t0\tE\r\n"                // a comma in field 5 reads as 1
      "7\ta\tb\tc\t0\t500\t0\tx\r"                  // a lone CR ends a line; x keeps the flag
      "8\ta\tb\tc\t0\t0\t4 000\t1\r\n");  // blanks ignored
  view.eventPoints(2, 1) = 7;
  gl.EventFlagColumn = 3;
  gl.Reset();
  EXPECT_EQ(view.nbPlotPoints, 3);
  EXPECT_EQ(view.nbEventPoints, 3);
  EXPECT_EQ(view.plotPoints(0, 0), 12.5f);
  EXPECT_EQ(view.eventPoints(0, 0), 12.5f);
  EXPECT_EQ(view.plotPoints(3, 0), 8);
  EXPECT_EQ(view.eventPoints(0, 1), 1);
  EXPECT_EQ(view.eventPoints(1, 1), 0);
  EXPECT_EQ(view.eventPoints(2, 1), 7);
  EXPECT_EQ(view.eventPoints(3, 1), 1);
  // The points as read, divided by 1000 (then normalised per axis: the
  // origin lies within each span, so only scaled).
  EXPECT_EQ(gl.AxesTable[1].Max, 1);
  EXPECT_EQ(gl.AxesTable[2].Min, -2.0005f);
  EXPECT_EQ(gl.AxesTable[2].Max, 0.5f);
  EXPECT_EQ(gl.AxesTable[3].Max, 4);
  EXPECT_FLOAT_EQ(view.plotPoints(1, 1), 0.001f * 10);  // 1,5 reads as 1
  EXPECT_EQ(gl.EventFlagColumn, 3);  // not scanned when read from the file
}

TEST_F(FallbackPointFile, AMissingFileLeavesBothSeriesEmpty) {
  fs::remove(file);
  view.plotPoints(0, 0) = 5;
  view.plotPoints(0, 1) = 2;
  view.eventPoints(0, 0) = 5;
  gl.Reset();
  EXPECT_EQ(view.nbPlotPoints, 0);
  EXPECT_EQ(view.nbEventPoints, 0);
  EXPECT_EQ(view.plotPoints(0, 0), 0);
  EXPECT_EQ(view.eventPoints(0, 0), 0);
  EXPECT_EQ(gl.AxesTable[1].Max, 2);  // the rest of the row stays
}

TEST_F(FallbackPointFile, LinesBeyondTheTablesAreLeftOutWithOneLogLine) {
  std::string text = "h\r\nh\r\nh\r\n";
  for (int k = 0; k < 70; ++k) text += std::to_string(k) + "\ta\tb\tc\t1000\t0\t0\t1\r\n";
  write(text);
  gl.Reset();
  EXPECT_EQ(view.nbPlotPoints, 63);  // the test's tables hold 64 rows
  EXPECT_EQ(view.plotPoints(63, 0), 63);
  ASSERT_EQ(port.warnings.size(), 2u);  // once per series read
  EXPECT_EQ(port.warnings[0].rfind("_Fallback point file ", 0), 0u);
}

}  // namespace
}  // namespace qel::view::test
