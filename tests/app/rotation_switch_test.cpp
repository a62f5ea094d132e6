// The automatic rotation's switch through the GL control's frames and mouse
// events, with the main window's answers to its double click and camera
// event: every double click switches it on or off, whatever frames were
// drawn in between, and switching it off ends a turn a right drag left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/view_events.h"
#include "view/scene/offscreen/offscreen_gl_context.h"

namespace qel::app {
namespace {

// The main window's side of the control's events, as the view host wires
// them: the double click and the camera event to their rules, the right
// drag left to the control. A frame may carry a run's first data, which
// asks for the camera as the view object's frame does.
class SwitchHost : public view::GlControlEvents {
 public:
  view::GlControl* glx = nullptr;
  view::ViewOptions opt;
  double cameraDone = 0;
  int isoPlacements = 0;
  bool newRunData = false;

  void DblClick() override { glxCtl1_DblClick(*glx); }
  void Camera() override {
    glxCtl1_Camera(*glx, opt, cameraDone, [this](const Text&, double, double) { ++isoPlacements; });
  }
  bool LeavesRightDrag() override { return true; }
  void Draw() override {
    if (!newRunData) return;
    newRunData = false;
    opt.PlotRefreshStep = 2;
    glx->AskCameraEvent();
  }
};

// One offscreen context for the test program.
void MakeContextCurrent() {
  static view::OffscreenGlContext context(200, 200);
  context.makeCurrent();
}

// The control on an offscreen context with its own clock, the start-up's
// switch done (the rotation on).
struct Rig {
  Rig() {
    MakeContextCurrent();
    host.glx = &glx;
    glx.Clock = [this] { return seconds; };
    glx.setRepaintRequest([] {});
    glx.resizeGL(200, 200);
    glx.Camera.SetPosition(0, 0, 10);
    host.DblClick();
  }
  // A right drag across a fifth of the view in 40 ms, then its release.
  void RightDragAndRelease() {
    glx.mouseDown(2, 0, 80, 100, seconds);
    glx.mouseMove(2, 0, 100, 100, seconds + 0.02);
    glx.mouseMove(2, 0, 120, 100, seconds + 0.04);
    glx.mouseUp(2, 0, 120, 100, seconds + 0.04);
    seconds += 0.05;
  }
  // As the widget hands a double click over: press, release, the double
  // click, release.
  void DoubleClick() {
    glx.mouseDown(1, 0, 100, 100, seconds);
    glx.mouseUp(1, 0, 100, 100, seconds + 0.05);
    host.DblClick();
    glx.mouseUp(1, 0, 100, 100, seconds + 0.1);
    seconds += 0.15;
  }
  // Frames 1/60 s apart; whether the eye moved over them.
  bool Frames(int n) {
    const view::Point3f before = glx.Camera.position();
    for (int k = 0; k < n; ++k) {
      seconds += 1.0 / 60;
      glx.paintGL();
    }
    return glx.Camera.position() != before;
  }

  SwitchHost host;
  view::GlControl glx{&host};
  double seconds = 100;
};

struct Step {
  const char* what;
  std::function<bool(Rig&)> act;  // true when the scene turned
  bool running, turning, turned;
};

bool Drag(Rig& r) {
  r.RightDragAndRelease();
  return false;
}
bool DoubleClick(Rig& r) {
  r.DoubleClick();
  return false;
}
bool Frames(Rig& r) { return r.Frames(5); }

void RunSteps(Rig& rig, const std::vector<Step>& steps) {
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(++n) + ": " + s.what);
    const bool turned = s.act(rig);
    EXPECT_EQ(rig.glx.Animation.Running, s.running);
    EXPECT_EQ(rig.glx.turning(), s.turning);
    EXPECT_EQ(turned, s.turned);
  }
}

TEST(RotationSwitch, EveryDoubleClickSwitchesTheRotationAndOffEndsTheTurn) {
  Rig rig;
  RunSteps(rig, {
                    {"first frames", Frames, true, false, false},
                    {"right drag and release", Drag, true, true, false},
                    {"frames", Frames, true, true, true},
                    {"double click: off", DoubleClick, false, false, false},
                    {"frames", Frames, false, false, false},
                    {"double click: on", DoubleClick, true, false, false},
                    // Ended, not paused: the scene stands.
                    {"frames", Frames, true, false, false},
                    {"right drag and release", Drag, true, true, false},
                    {"frames", Frames, true, true, true},
                    {"double click: off", DoubleClick, false, false, false},
                    {"right drag and release with the rotation off", Drag, false, false, false},
                    {"frames", Frames, false, false, false},
                    {"double click: on", DoubleClick, true, false, false},
                    {"frames", Frames, true, false, false},
                    {"right drag and release", Drag, true, true, false},
                    {"frames", Frames, true, true, true},
                    // A run's first frame and the next, whose camera
                    // event it asked for, while the rotation is on: the
                    // camera event leaves the Tag to the switch.
                    {"a run's first frames", [](Rig& r) {
                       r.host.newRunData = true;
                       return r.Frames(2);
                     },
                     true, true, true},
                    {"double click: off", DoubleClick, false, false, false},
                    {"frames", Frames, false, false, false},
                    {"double click: on", DoubleClick, true, false, false},
                    {"right drag and release", Drag, true, true, false},
                    {"frames", Frames, true, true, true},
                });
  EXPECT_EQ(rig.host.isoPlacements, 0);
}

// With the rotation off, a run's first frame with data still gets its
// camera at the next frame's camera event, once.
TEST(RotationSwitch, ARunsFirstFrameGetsItsCameraWithTheRotationOff) {
  Rig rig;
  RunSteps(rig, {
                    {"first frames", Frames, true, false, false},
                    {"double click: off", DoubleClick, false, false, false},
                    {"frames", Frames, false, false, false},
                });
  EXPECT_EQ(rig.host.isoPlacements, 0);
  rig.host.newRunData = true;
  rig.Frames(1);
  EXPECT_EQ(rig.host.opt.PlotRefreshStep, 2);
  rig.Frames(3);
  EXPECT_EQ(rig.host.isoPlacements, 2);  // the first camera and the run's
  EXPECT_EQ(rig.host.opt.PlotRefreshStep, 3);
  EXPECT_EQ(rig.glx.Tag, "Done one time");
  EXPECT_EQ(rig.host.cameraDone, 1);
}

// After a run begun with the rotation off, whose first frame had the camera
// rule place the camera, every press still switches: the first one starts
// the rotation. The rule places no camera beyond the run's.
TEST(RotationSwitch, EveryPressSwitchesAfterARunBegunWithTheRotationOff) {
  Rig rig;
  const auto run = [](Rig& r) {
    r.host.newRunData = true;
    return r.Frames(3);
  };
  RunSteps(rig, {
                    {"first frames", Frames, true, false, false},
                    {"double click: off", DoubleClick, false, false, false},
                    {"a run's first frames", run, false, false, false},
                });
  EXPECT_EQ(rig.glx.Tag, "Done one time");
  EXPECT_EQ(rig.host.isoPlacements, 2);
  RunSteps(rig, {
                    {"double click: on", DoubleClick, true, false, false},
                    {"right drag and release", Drag, true, true, false},
                    {"frames", Frames, true, true, true},
                    {"double click: off", DoubleClick, false, false, false},
                    {"frames", Frames, false, false, false},
                    {"another run with the rotation off", run, false, false, false},
                    {"double click: on", DoubleClick, true, false, false},
                    {"double click: off", DoubleClick, false, false, false},
                    {"double click: on", DoubleClick, true, false, false},
                    {"a run with the rotation on", run, true, false, false},
                    {"double click: off", DoubleClick, false, false, false},
                });
  // The second run, begun with the rotation off after it had been on, got
  // its camera; the one with the rotation on did not.
  EXPECT_EQ(rig.host.isoPlacements, 3);
}

}  // namespace
}  // namespace qel::app
