// The turning primitive in the scene: a rotation step's values on the
// step's own range as the animation clock moves on, the mean values once,
// the cells moved to the shown step in the point loop's order, and the
// automatically rotating primitives found once per frame.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "scene_fixture.h"
#include "numerics/vb_error.h"
#include "view/data/colour_scale.h"

namespace qel::view::test {
namespace {

// Row 0 a lone point; rows 1..4 the turning primitive (2 x 2 cells) over
// steps 0..2; rows 5..6 a rotating primitive (1 x 2 cells). Every row
// starts far outside the view.
class SceneTurning : public SceneTest {
 protected:
  SceneTurning() {
    view.flagEngineData = 1;
    view.nbPlotPoints = 7;
    for (Long r = 0; r < 7; ++r) {
      view.plotPoints(r, 0) = 0.5f;
      view.plotPoints(r, 1) = 50;
      view.plotPoints(r, 4) = -1;
    }
    view.scaleMin2 = -10, view.scaleMax2 = 30;
    ViewState::TurningSteps& t = view.turning;
    t.prim = 3;
    t.firstRow = 1;
    t.rowCount = 4;
    t.nx = t.ny = 2;
    t.steps = 2;
    t.values.redim(Bounds{0, 2}, Bounds{0, 2}, Bounds{0, 2});
    t.extremes.redim(Bounds{0, 2}, Bounds{1, 2});
    t.centres.redim(Bounds{0, 2}, Bounds{0, 2}, Bounds{0, 2}, Bounds{1, 3});
    const Single values[3][4] = {{2, 3, 4, 6}, {10, 12, 15, 20}, {0, 0, 0, 0}};
    for (Long s = 0; s <= 2; ++s)
      for (Long i = 1; i <= 2; ++i)
        for (Long j = 1; j <= 2; ++j) {
          t.values(s, i, j) = values[s][2 * (i - 1) + (j - 1)];
          // Step s puts cell (i, j) at (i - 1.5 + 3 s - 3, j - 1.5, 0): step 1 about
          // the origin, step 2 three units right; step 0 outside the view.
          t.centres(s, i, j, 1) = s == 0 ? 50 : static_cast<Single>(i - 1.5 + 3 * s - 3);
          t.centres(s, i, j, 2) = static_cast<Single>(j - 1.5);
        }
    t.extremes(0, 1) = 2, t.extremes(0, 2) = 6;
    t.extremes(1, 1) = 10, t.extremes(1, 2) = 20;
    t.extremes(2, 1) = t.extremes(2, 2) = std::numeric_limits<Single>::quiet_NaN();  // received nothing

    view.autoRotated.resize(1);
    ViewState::AutoRotated& q = view.autoRotated[0];
    q.firstRow = 5;
    q.nx = 1, q.ny = 2;
    q.centres.redim(Bounds{0, 2}, Bounds{0, 1}, Bounds{0, 2}, Bounds{1, 3});
    for (Long s = 0; s <= 2; ++s)
      for (Long b = 1; b <= 2; ++b) {
        q.centres(s, 1, b, 1) = static_cast<Single>(-10 * s - b);
        q.centres(s, 1, b, 2) = static_cast<Single>(s);
      }
    gl.StepClock = [this] { return clock; };
    opt.RotAnimDelay = 10;
    opt.ThicknessLinePlot = 9;
    opt.Colour[15] = opt.Colour[16] = opt.Colour[17] = 0;
    gl.PlotIndexHigh = 6;
    gl.LastStepTime = 0;
    glx.Camera.SetOrthoExtents(-4, 4, -4, 4);
    glx.Camera.SetTarget(0, 0, 0);
    glx.Camera.SetPosition(0, 0, 10);
    glx.Camera.SetUp(0, 1, 0);
  }
  void draw() {
    frame([&] { gl.DrawScene(); });
  }
  Single value(Long row) const { return view.plotPoints(row, 0); }
  double clock = 100;
};

// Data mode 1: the step moves on at the first frame after the delay (1, 2,
// 1, ...), each step's values on its own range and that range in the
// legend; a step without extremes is shown on the case's range.
TEST_F(SceneTurning, AnimatedStepsCycleOnTheirOwnRanges) {
  choice.setDataMode(1);
  struct Frame {
    double clock;
    double step;
    Single row4;  // cell (2, 2)
    double scaleMin, scaleMax;
  };
  const Frame frames[] = {
      {100, 1, 1.0f, 10, 20},        // (20 - 10) / (20 - 10)
      {105, 1, 1.0f, 10, 20},        // within the delay: the same step
      {111, 2, 10.0f / 40, -10, 30}, // nothing received: (0 + 10) / 40 on the case's range
      {122, 1, 1.0f, 10, 20},        // past the last step: back to 1
  };
  for (const Frame& f : frames) {
    clock = f.clock;
    draw();
    EXPECT_EQ(gl.rotStepIndex(), f.step) << "at " << f.clock;
    EXPECT_FLOAT_EQ(value(4), f.row4) << "at " << f.clock;
    EXPECT_EQ(view.scaleMin, f.scaleMin) << "at " << f.clock;
    EXPECT_EQ(view.scaleMax, f.scaleMax) << "at " << f.clock;
  }
  EXPECT_FLOAT_EQ(value(2), 0.2f);  // step 1's (12 - 10) / 10
  EXPECT_EQ(view.plotPoints(1, 1), 50);  // values only: the cells stay where they are
  EXPECT_EQ(view.plotPoints(0, 0), 0.5f);
}

// Data mode 0: the mean (step 0) values once, again after an update request.
TEST_F(SceneTurning, MeanValuesWrittenOnceThenAfterAnUpdateRequest) {
  draw();
  EXPECT_EQ(gl.rotStepIndex(), 0);
  EXPECT_FLOAT_EQ(value(1), 0);
  EXPECT_FLOAT_EQ(value(3), 0.5f);  // (4 - 2) / (6 - 2)
  EXPECT_EQ(view.scaleMin, 2);
  EXPECT_EQ(view.scaleMax, 6);
  view.plotPoints(3, 0) = 0.9f;
  draw();
  EXPECT_FLOAT_EQ(value(3), 0.9f);
  opt.UpdateRequested = 1;
  draw();
  EXPECT_FLOAT_EQ(value(3), 0.5f);
}

// Data mode 2 moves the cells to the step; going back to 0 moves them to
// step 1 for one frame, and the next frame writes the mean values again.
// The rotating primitive follows the step in every mode.
TEST_F(SceneTurning, PositionsFollowTheStepAndLeavingModeTwoGoesBackToStepOne) {
  choice.setDataMode(2);
  clock = 100;
  draw();
  clock = 111;
  draw();  // step 2
  EXPECT_EQ(gl.rotStepIndex(), 2);
  EXPECT_FLOAT_EQ(view.plotPoints(4, 1), 3.5f);
  EXPECT_FLOAT_EQ(view.plotPoints(4, 2), 0.5f);
  EXPECT_EQ(view.plotPoints(4, 4), -1);
  EXPECT_FLOAT_EQ(view.plotPoints(6, 1), -22);
  EXPECT_FLOAT_EQ(view.plotPoints(6, 2), 2);

  choice.setDataMode(0);
  draw();
  EXPECT_EQ(gl.rotStepIndex(), 1);
  EXPECT_TRUE(gl.leavesRotationMode());
  EXPECT_FLOAT_EQ(view.plotPoints(4, 1), 0.5f);  // step 1's place
  EXPECT_FLOAT_EQ(view.plotPoints(6, 1), -12);
  draw();
  EXPECT_FALSE(gl.leavesRotationMode());
  EXPECT_EQ(gl.rotStepIndex(), 0);
  EXPECT_FLOAT_EQ(value(3), 0.5f);               // the mean values again
  EXPECT_FLOAT_EQ(view.plotPoints(4, 1), 0.5f);  // positions stay until shown again
  EXPECT_FLOAT_EQ(view.plotPoints(6, 1), -2);    // the rotating primitive at step 0
}

// Two listed primitives on one first row: the first listed one is moved
// (the per-frame lookup finds what the search of the list found). A listed
// primitive whose first row is the turning primitive's is not moved as a
// rotating primitive.
TEST_F(SceneTurning, OneLookupPerFrameFindsTheFirstListedPrimitive) {
  view.autoRotated.resize(3);
  ViewState::AutoRotated& second = view.autoRotated[1];
  second = view.autoRotated[0];
  for (Long s = 0; s <= 2; ++s)
    for (Long b = 1; b <= 2; ++b) second.centres(s, 1, b, 1) = 99;
  ViewState::AutoRotated& third = view.autoRotated[2];
  third = view.autoRotated[0];
  third.firstRow = 1;
  choice.setDataMode(1);
  draw();
  EXPECT_FLOAT_EQ(view.plotPoints(5, 1), -11);
  EXPECT_FLOAT_EQ(view.plotPoints(6, 1), -12);
  EXPECT_EQ(view.plotPoints(1, 1), 50);
}


Pixel Expected(double value) {
  double maximum = 1;
  const ScaleColour c = ColorScale(value, 0, maximum, 0, 0, 0);
  const auto byte = [](double f) { return static_cast<std::uint8_t>(std::lround(f * 255)); };
  return {byte(c.red), byte(c.green), byte(c.blue), 255};
}

// The turning primitive's cells take the colours of the step's values: the
// frame after a step was written draws its faces in the step's colours.
TEST_F(SceneTurning, CellsTakeTheStepsColours) {
  choice.setDataMode(1);
  choice.setRectoVersoMode(2);
  // Cells 0..4 of six line rows each: cell 1 (the turning primitive's first
  // point row) a square about (-3, 3), counter-clockwise from +z; the others
  // far outside the view.
  Long row = 0;
  for (Long cell = 0; cell <= 4; ++cell) {
    const Single c[5][2] = {{-3.5f, 2.5f}, {-2.5f, 2.5f}, {-2.5f, 3.5f}, {-3.5f, 3.5f}, {-3.5f, 2.5f}};
    for (const auto& k : c) {
      view.linePoints(row, 0) = cell == 1 ? k[0] : 50;
      view.linePoints(row, 1) = cell == 1 ? k[1] : 50;
      view.linePoints(row, 2) = 0;
      view.linePoints(row++, 3) = 0;
    }
    view.linePoints(row++, 3) = -1;
  }
  view.nbLinePoints = row - 1;
  view.currIndexMini = 0;
  view.currIndexI = view.nbLinePoints;
  std::array<int, 2> w{};
  const auto square = [&] {
    frame([&] {
      gl.DrawScene();
      w = Projected(-3, 3, 0);
    });
    return at(w[0], w[1]);
  };
  const auto same = [](const Pixel& a, const Pixel& b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 1) return false;
    return true;
  };
  const Pixel before = square();  // drawn before the step's values are written
  EXPECT_TRUE(same(before, Expected(0.5)));
  EXPECT_FLOAT_EQ(value(1), 0);
  const Pixel after = square();
  EXPECT_TRUE(same(after, Expected(0))) << int(after[0]) << " " << int(after[1]) << " " << int(after[2]);
}

// Each cell's offset point (rows 8..14, one per cell row 0..6) shows its
// cell's value as the turning primitive's cells take a step's values, the
// mean's, and the next step's: in the table and on the screen. The offset
// points of the turning cells stand in a row inside the view.
TEST_F(SceneTurning, OffsetPointsShowTheValuesTheirCellsShow) {
  const Long offsetFirst = 8;
  for (Long r = 0; r < 7; ++r) {
    const Long o = offsetFirst + r;
    const bool turning = r >= 1 && r <= 4;
    view.plotPoints(o, 0) = 0.5f;  // as the hand-over copied it
    view.plotPoints(o, 1) = turning ? static_cast<Single>(r - 3) : 50;
    view.plotPoints(o, 2) = turning ? -2.0f : 50;
  }
  view.nbPlotPoints = offsetFirst + 7;
  view.offsetFirstRow = offsetFirst;
  view.offsetRows = 7;
  gl.PlotIndexHigh = view.nbPlotPoints;
  const auto same = [](const Pixel& a, const Pixel& b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 1) return false;
    return true;
  };
  struct Shown {
    double dataMode;
    double clock;
    double step;
    Single cells[4];  // rows 1..4
  };
  const Shown shown[] = {
      {1, 100, 1, {0, 0.2f, 0.5f, 1}},               // step 1 on 10..20
      {1, 111, 2, {0.25f, 0.25f, 0.25f, 0.25f}},     // step 2 on the case's -10..30
      {0, 111, 0, {0, 0.25f, 0.5f, 1}},              // the mean on 2..6
      {1, 122, 1, {0, 0.2f, 0.5f, 1}},               // step 1 again
  };
  for (const Shown& s : shown) {
    choice.setDataMode(s.dataMode);
    clock = s.clock;
    std::array<std::array<int, 2>, 4> w{};
    frame([&] {
      gl.DrawScene();
      for (int n = 0; n < 4; ++n) w[n] = Projected(n - 2, -2, 0);
    });
    ASSERT_EQ(gl.rotStepIndex(), s.step);
    for (Long r = 1; r <= 4; ++r) {
      const Long o = offsetFirst + r;
      EXPECT_FLOAT_EQ(value(r), s.cells[r - 1]) << "step " << s.step << " row " << r;
      EXPECT_EQ(value(o), value(r)) << "step " << s.step << " row " << r;
      const Pixel p = at(w[r - 1][0], w[r - 1][1]);
      EXPECT_TRUE(same(p, Expected(value(r))))
          << "step " << s.step << " row " << r << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
    EXPECT_EQ(value(offsetFirst), 0.5f);  // the lone point's own stays
  }
}

// The loop moves the primitive when it reaches its first row: the first
// frame runs downwards, so only the first row is drawn at the step's place;
// the next frame runs upwards and draws all four there, in the step's
// colours.
TEST_F(SceneTurning, PixelsFollowTheLoopOrder) {
  choice.setDataMode(2);
  std::array<std::array<int, 2>, 4> w{};
  const auto pixels = [&] {
    frame([&] {
      gl.DrawScene();
      for (int n = 0; n < 4; ++n) w[n] = Projected(n / 2 - 0.5, n % 2 - 0.5, 0);
    });
    std::array<Pixel, 4> p{};
    for (int n = 0; n < 4; ++n) p[n] = at(w[n][0], w[n][1]);
    return p;
  };
  const Pixel black{0, 0, 0, 255};
  const auto same = [](const Pixel& a, const Pixel& b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(a[k] - b[k]) > 1) return false;
    return true;
  };
  std::array<Pixel, 4> first = pixels();
  EXPECT_EQ(gl.rowOrderFlip(), 1);
  EXPECT_TRUE(same(first[0], Expected(0))) << int(first[0][0]) << " " << int(first[0][1]) << " " << int(first[0][2]);
  for (int n = 1; n < 4; ++n) EXPECT_TRUE(same(first[n], black)) << n;
  std::array<Pixel, 4> second = pixels();
  const double shown[4] = {0, 0.2, 0.5, 1};  // step 1 on 10..20
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(same(second[n], Expected(shown[n]))) << n;
}

}  // namespace
}  // namespace qel::view::test

namespace qel::view::test {
namespace {

// The renderer's error handler: nothing opens while painting. A subscript
// (or file, overflow, invalid-call) error goes to the log once per prepared
// data; any other waits for the frame's end and then shows "Error D B L"
// and the abort prompt, once per prepared data.
TEST_F(SceneTurning, ErrorsWhilePaintingAreLoggedOrShownAfterTheFrame) {
  choice.setDataMode(1);
  gl.StepClock = [] () -> double { throw SubscriptError(); };
  draw();
  draw();
  EXPECT_TRUE(port.prompts.empty());
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0].rfind("_Error D B L ", 0), 0u) << port.warnings[0];
  EXPECT_TRUE(gl.pendingSceneError().empty());
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);

  gl.StepClock = [] () -> double { throw DivisionByZeroError(); };
  draw();
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_FALSE(gl.pendingSceneError().empty());
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  glx.afterFrame();
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].title, "Error D B L");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  draw();
  glx.afterFrame();
  EXPECT_EQ(port.prompts.size(), 2u);  // once per prepared data

  // New data: shown again, and Abort goes on to the caller.
  gl.ViewDataChanged();
  draw();
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(glx.afterFrame(), AbortRequested);
}

}  // namespace
}  // namespace qel::view::test
