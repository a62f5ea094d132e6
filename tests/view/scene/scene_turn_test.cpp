// The scene turned by the mouse: a drag's turns and its release speed, the
// camera turned about its target, and the control over the view object: a
// right drag orients the scene in the select mode only, and after the
// release the scene goes on turning while the animation clock runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "scene_fixture.h"
#include "view/scene/scene_turn.h"

namespace qel::view::test {
namespace {

constexpr double kPi = std::numbers::pi;

using V = std::array<double, 3>;

V Of(const Point3f& p) { return {p[0], p[1], p[2]}; }
V Minus(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V& a) { return std::sqrt(Dot(a, a)); }
// The angle between two directions, radians.
double Between(const V& a, const V& b) { return std::acos(std::clamp(Dot(a, b) / Norm(a) / Norm(b), -1.0, 1.0)); }
// Which side of the middle of a 200-pixel view a pixel lies on.
int Side(int pixel) { return pixel > 101 ? 1 : (pixel < 99 ? -1 : 0); }

TEST(OrientDrag, ADragAcrossTheShorterSideTurnsHalfATurnSquareToTheMotion) {
  struct Case {
    const char* what;
    double dx, dy, width, height;
    V axis;
    double radians;
  };
  const Case cases[] = {
      {"right, a quarter of the side", 50, 0, 200, 200, {0, 1, 0}, kPi / 4},
      {"down, the whole shorter side", 0, 100, 300, 100, {1, 0, 0}, kPi},
      {"up and left", -30, -40, 200, 400, {-0.8, -0.6, 0}, kPi / 4},
      {"no motion", 0, 0, 200, 200, {0, 0, 1}, 0},
      {"a view of no size", 10, 0, 0, 200, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrientDrag drag;
    drag.press(100, 100, 1);
    const SceneTurn t = drag.move(100 + c.dx, 100 + c.dy, 1.01, c.width, c.height);
    EXPECT_NEAR(t.radians, c.radians, 1e-12);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(t.axis[k], c.axis[k], 1e-12);
  }
  // No turn before a press nor after the release.
  OrientDrag idle;
  EXPECT_EQ(idle.move(150, 100, 1, 200, 200).radians, 0);
  idle.press(100, 100, 1);
  idle.release(1.1);
  EXPECT_FALSE(idle.active());
  EXPECT_EQ(idle.move(150, 100, 1.2, 200, 200).radians, 0);
}

// Moves of 2 pixels every 10 ms to the right in a 200-pixel view: pi / 100
// each, pi radians a second about the view's y.
TEST(OrientDrag, TheReleaseMeasuresTheSpeedOfTheDragsLastMoments) {
  struct Case {
    const char* what;
    int moves;
    double releaseAfterLastMove;
    double speed;
  };
  const Case cases[] = {
      {"a steady drag", 40, 0, kPi},
      // The last six moves, over their time and the rest until the release.
      {"released a little after the last move", 40, 0.045, kPi * 0.06 / 0.105},
      {"the pointer rested before the release", 40, 0.3, 0},
      {"a drag shorter than the window", 3, 0, kPi},
      {"a press and a release", 0, 0.2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrientDrag drag;
    double t = 5;
    drag.press(10, 100, t);
    for (int m = 1; m <= c.moves; ++m) drag.move(10 + 2 * m, 100, t += 0.01, 200, 200);
    const ViewVector v = drag.release(t + c.releaseAfterLastMove);
    EXPECT_NEAR(v[0], 0, 1e-9);
    EXPECT_NEAR(v[1], c.speed, 1e-9);
    EXPECT_NEAR(v[2], 0, 1e-9);
  }
  // Moves and release handed over together give a bounded speed.
  OrientDrag burst;
  burst.press(100, 100, 7);
  burst.move(110, 100, 7, 200, 200);
  EXPECT_NEAR(burst.release(7)[1], kPi / 20 * 60, 1e-9);
}

TEST(Spin, TurnsByTheTimePassedAtItsVelocityUntilStopped) {
  Spin spin;
  EXPECT_EQ(spin.advance(1).radians, 0);
  spin.start({0, 0.5, 0}, 10);
  ASSERT_TRUE(spin.on());
  EXPECT_EQ(spin.advance(10).radians, 0);
  const SceneTurn t = spin.advance(10.2);
  EXPECT_NEAR(t.radians, 0.1, 1e-12);
  EXPECT_EQ(t.axis, (ViewVector{0, 1, 0}));
  EXPECT_NEAR(spin.advance(10.5).radians, 0.15, 1e-12);
  // A clock that went back turns nothing.
  EXPECT_EQ(spin.advance(10.4).radians, 0);
  spin.stop();
  EXPECT_EQ(spin.advance(11).radians, 0);
  // Slower than a degree a second: no spin, no frames for it.
  spin.start({0.01, 0, 0}, 20);
  EXPECT_FALSE(spin.on());
}

// The camera turns the other way about its target: a scene turned a
// quarter about the view's up shows its side that faced the eye's left.
TEST(GlCamera, TurnSceneTurnsTheEyeAndTheUpAboutTheTarget) {
  GlCamera camera;
  camera.LookAt(5, 0, 10, 5, 0, 0, 0, 1, 0);
  camera.TurnScene({0, 1, 0}, kPi / 2);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(camera.position()[k], (Point3f{-5, 0, 0})[k], 1e-5);
  EXPECT_EQ(camera.target(), (Point3f{5, 0, 0}));
  EXPECT_NEAR(camera.up()[1], 1, 1e-6);
  // About the view's right, the up vector turns too.
  camera.TurnScene({1, 0, 0}, kPi / 2);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(camera.up()[k], (Point3f{1, 0, 0})[k], 1e-5);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(camera.position()[k], (Point3f{5, 10, 0})[k], 1e-5);
  // Many small turns keep the distance and an up vector square to the sight.
  camera.LookAt(100, 100, 100, 0, 0, 0, 0, 0, 1);
  for (int k = 0; k < 10000; ++k) camera.TurnScene({0.6, 0.8, 0}, 0.013);
  const V eye = Of(camera.position());
  EXPECT_NEAR(Norm(eye), std::sqrt(30000.0), 1e-2);
  EXPECT_NEAR(Dot(eye, Of(camera.up())) / Norm(eye), 0, 1e-5);
  EXPECT_NEAR(Norm(Of(camera.up())), 1, 1e-5);
}

// The control over the view object, as the main window wires them, on a
// clock the test moves.
class TurnByMouse : public SceneTest {
 protected:
  TurnByMouse() {
    glx.Clock = [this] { return now; };
    gl.RRMAXAXES = 10;
    gl.InverseExtent = 0.1;
    glx.Camera.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glx.Camera.SetOrthoExtents(-10, 10, -10, 10);
  }
  // A right drag of 2 pixels every 10 ms to the right, released with the
  // last move: pi radians a second.
  void rightDrag(int moves) {
    glx.mouseDown(2, 0, 50, 100);
    for (int m = 1; m <= moves; ++m) {
      now += 0.01;
      glx.mouseMove(2, 0, static_cast<Single>(50 + 2 * m), 100);
    }
    glx.mouseUp(2, 0, static_cast<Single>(50 + 2 * moves), 100);
  }
  // The direction the eye looks from.
  V eye() const { return Minus(Of(glx.Camera.position()), Of(glx.Camera.target())); }
  // The angle the scene turned over a frame drawn after the given time.
  double frameTurn(double seconds) {
    const V before = eye();
    now += seconds;
    frame([] {});
    return Between(before, eye());
  }
  double now = 100;
};

TEST_F(TurnByMouse, ARightDragInTheSelectModeOrientsTheSceneFollowingThePointer) {
  gl.EditState(1);
  struct Case {
    const char* what;
    Single dx, dy;
    int right, up;  // where the scene's front point goes on the screen
  };
  for (const Case c : {Case{"right", 50, 0, 1, 0}, Case{"down", 0, 50, 0, -1}, Case{"up and left", -30, -40, -1, 1}}) {
    SCOPED_TRACE(c.what);
    glx.Camera.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glx.mouseDown(2, 0, 100, 100);
    now += 0.01;
    glx.mouseMove(2, 0, 100 + c.dx, 100 + c.dy);
    // An eighth of a turn about the target for 50 pixels of 200.
    EXPECT_NEAR(Between(eye(), {0, 0, 10}), kPi / 4 * std::hypot(c.dx, c.dy) / 50, 1e-5);
    EXPECT_NEAR(Norm(eye()), 10, 1e-4);
    glx.applyCamera();
    const std::array<int, 2> front = Projected(0, 0, 5);
    EXPECT_EQ(Side(front[0]), c.right);
    EXPECT_EQ(Side(front[1]), c.up);
    now += 1;  // released at rest: nothing turns after
    glx.mouseUp(2, 0, 100 + c.dx, 100 + c.dy);
    EXPECT_FALSE(glx.turning());
  }
}

TEST_F(TurnByMouse, AfterTheReleaseTheSceneTurnsOnOnlyWhileTheAutomaticRotationIsOn) {
  gl.EditState(1);
  struct Case {
    const char* what;
    bool running;
    std::function<void()> after;  // what happens once the scene was seen turning
    bool turnsOn;
  };
  const Case cases[] = {
      {"the clock running", true, [] {}, true},
      {"the clock stopped at the release", false, [] {}, false},
      {"switched off after the release",
       true,
       [this] {
         glx.Animation.Running = false;
         glx.Animation.Tick();
       },
       false},
      {"a left press", true, [this] { glx.mouseDown(1, 0, 10, 10); }, false},
      {"a new right press", true, [this] { glx.mouseDown(2, 0, 10, 10); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glx.Animation.Running = c.running;
    glx.Camera.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    rightDrag(20);
    EXPECT_EQ(glx.turning(), c.running);
    if (c.running) {
      EXPECT_NEAR(frameTurn(0.1), kPi * 0.1, 1e-4);
    }
    c.after();
    EXPECT_EQ(glx.turning(), c.turnsOn);
    for (int f = 0; f < 3; ++f) EXPECT_NEAR(frameTurn(0.05), c.turnsOn ? kPi * 0.05 : 0, 1e-4) << f;
    // Switched on again, a stopped scene stays still.
    glx.mouseUp(2, 0, 10, 10);
    glx.Animation.Running = true;
    if (!c.turnsOn) {
      EXPECT_NEAR(frameTurn(0.05), 0, 1e-6);
    }
    glx.mouseDown(1, 0, 10, 10);
    glx.mouseUp(1, 0, 10, 10);
  }
}

// A frame slow to draw between the last move and the release: the events'
// own times show a pointer still moving, the control's clock alone a rest.
TEST_F(TurnByMouse, TheReleaseSpeedIsTakenFromTheEventsOwnTimesWhenTheyHaveThem) {
  gl.EditState(1);
  glx.Animation.Running = true;
  for (const bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "events with their times" : "events without");
    glx.Camera.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    double made = 7000;
    const auto when = [&] { return timed ? std::optional<double>(made) : std::nullopt; };
    glx.mouseDown(2, 0, 50, 100, when());
    for (int m = 1; m <= 20; ++m) {
      now += 0.01;
      made += 0.01;
      glx.mouseMove(2, 0, static_cast<Single>(50 + 2 * m), 100, when());
    }
    now += 0.3;
    glx.mouseUp(2, 0, 90, 100, when());
    EXPECT_EQ(glx.turning(), timed);
    EXPECT_NEAR(frameTurn(0.1), timed ? kPi * 0.1 : 0, 1e-4);
    glx.mouseDown(1, 0, 10, 10);
    glx.mouseUp(1, 0, 10, 10);
  }
}

TEST_F(TurnByMouse, ThePanAndZoomModesKeepTheRightButtonAndOrientNothing) {
  glx.Animation.Running = true;
  struct Case {
    Long mode;
    bool oriented, zoomed, panned;
  };
  for (const Case c : {Case{1, true, false, false}, Case{8, false, true, false}, Case{6, false, false, true},
                       Case{12, false, true, false}}) {
    SCOPED_TRACE(c.mode);
    glx.Camera.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glx.Camera.SetOrthoExtents(-10, 10, -10, 10);
    gl.EditState(c.mode);
    glx.mouseDown(2, 0, 100, 100);
    now += 0.01;
    glx.mouseMove(2, 0, 120, 80);
    glx.mouseUp(2, 0, 120, 80);
    EXPECT_EQ(Between(eye(), {0, 0, 10}) > 1e-3, c.oriented);
    EXPECT_EQ(glx.turning(), c.oriented);
    double l, r, b, t;
    glx.Camera.GetOrthoExtents(l, r, b, t);
    EXPECT_EQ(r != 10, c.zoomed);
    EXPECT_EQ(glx.Camera.target() != (Point3f{0, 0, 0}), c.panned);
    glx.mouseDown(1, 0, 100, 100);
    glx.mouseUp(1, 0, 100, 100);
  }
}

}  // namespace
}  // namespace qel::view::test
