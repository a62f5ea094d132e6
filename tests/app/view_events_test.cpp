// The main window's answers to the 3D view's events and its form-level
// keys: the animation switch, the first frame's camera over a sequence of
// camera events, and the key table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/view_events.h"

namespace qel::app {
namespace {

// What a camera event or a key asked of the view object.
struct Recorder {
  std::vector<std::string> calls;
  CameraSetCall cameraSet() {
    return [this](const Text& mode, double vertical, double chosen) {
      calls.push_back(mode + " " + std::to_string(static_cast<int>(vertical)) + " " +
                      std::to_string(static_cast<int>(chosen)));
    };
  }
};

// Each press switches the clock from what it is, whatever the Tag holds
// (the camera rule's mark with the clock stopped, after a run begun with
// the rotation off, starts it), and ticks it once.
TEST(ViewEvents, DoubleClickSwitchesTheClockAndTicksIt) {
  struct Case {
    bool runningBefore;
    const char* tagBefore;
    bool runningAfter;
    const char* tagAfter;
  };
  const Case cases[] = {
      {false, "", true, "Animate"},               // start-up's press
      {true, "Animate", false, ""},
      {false, "Done one time", true, "Animate"},  // the camera rule acted
      {true, "", false, ""},
      {true, "Done one time", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runningBefore ? "running" : "stopped") + ", Tag \"" + c.tagBefore + "\"");
    view::GlControl glx;
    glx.Animation.Running = c.runningBefore;
    glx.Tag = c.tagBefore;
    glxCtl1_DblClick(glx);
    EXPECT_EQ(glx.Animation.Running, c.runningAfter);
    EXPECT_EQ(glx.Tag, c.tagAfter);
    EXPECT_EQ(glx.Animation.ticks, 1);
  }
}

// The scene turning on after a right drag stops with the clock, and a
// clock started again does not bring that turn back.
TEST(ViewEvents, TheDoubleClickThatStopsTheClockStopsTheSceneTurning) {
  view::GlControl glx;
  glxCtl1_DblClick(glx);
  glx.Animation.spin.start({0, 1, 0}, 0);
  ASSERT_TRUE(glx.turning());
  glxCtl1_DblClick(glx);
  EXPECT_FALSE(glx.turning());
  glxCtl1_DblClick(glx);
  ASSERT_TRUE(glx.Animation.Running);
  EXPECT_FALSE(glx.turning());
}

// One camera event: the Tag and PlotRefreshStep before it, what it placed
// and what it left.
struct CameraStep {
  const char* tagBefore;
  double refreshBefore;
  int cameraSets;
  const char* tagAfter;
  double refreshAfter;
  double cameraDoneAfter;
};

void RunSequence(const std::vector<CameraStep>& steps) {
  view::GlControl glx;
  int redraws = 0;
  glx.setRepaintRequest([&] { ++redraws; });
  view::ViewOptions opt;
  double cameraDone = 0;
  int n = 0;
  for (const CameraStep& s : steps) {
    SCOPED_TRACE("event " + std::to_string(++n));
    glx.Tag = s.tagBefore;
    opt.PlotRefreshStep = s.refreshBefore;
    Recorder r;
    glxCtl1_Camera(glx, opt, cameraDone, r.cameraSet());
    EXPECT_EQ(redraws, n);
    ASSERT_EQ(static_cast<int>(r.calls.size()), s.cameraSets);
    for (const std::string& c : r.calls) EXPECT_EQ(c, "ISOnew 2 0");
    EXPECT_EQ(glx.Tag, s.tagAfter);
    EXPECT_EQ(opt.PlotRefreshStep, s.refreshAfter);
    EXPECT_EQ(cameraDone, s.cameraDoneAfter);
  }
}

TEST(ViewEvents, FirstFrameCameraActsOnlyWhileTheTagIsEmpty) {
  RunSequence({
      // The animation runs: nothing is placed, not even the first camera.
      {"Animate", 2, 0, "Animate", 2, 0},
      // Stopped: the first camera event places it once, and a run's first
      // frame that asked for it is answered in the same event.
      {"", 2, 2, "Done one time", 3, 1},
      // The Tag now holds: a new run's request waits.
      {"Done one time", 2, 0, "Done one time", 2, 1},
      // Emptied again (a double click): the waiting request is answered.
      {"", 2, 1, "Done one time", 3, 1},
      // Emptied with no request: the first camera was placed already.
      {"", 1, 0, "Done one time", 1, 1},
  });
}

TEST(ViewEvents, FirstCameraWithNoDataYet) {
  RunSequence({
      {"", 0, 1, "Done one time", 0, 1},
      {"", 3, 0, "Done one time", 3, 1},
  });
}

// One key pressed in the main window.
struct KeyCase {
  const char* name;
  Integer keyCode;
  Integer shift;
  bool optionsShown;
  Integer keyCodeAfter;   // 0: used up here
  const char* realIso;    // the mark left ("-" untouched)
  int cameraSets;
  int closes;
  int focuses;
  Integer lastKeyCode;    // with the dispatcher not clearing it
};

TEST(ViewEvents, FormKeyTable) {
  const std::vector<KeyCase> cases = {
      {"enter with the panel", 13, 0, true, 13, "-", 0, 1, 0, 0},
      {"enter without the panel", 13, 0, false, 13, "-", 0, 0, 0, 13},
      {"I", 73, 0, false, 0, "REAL_ISO", 1, 0, 0, 73},
      {"Ctrl+I", 73, 2, false, 0, "REAL_ISO", 1, 0, 0, 73},
      {"Shift+I", 73, 1, false, 0, "", 1, 0, 0, 73},
      {"T", 84, 0, false, 0, "-", 0, 0, 0, 84},
      {"Shift+T", 84, 1, false, 0, "-", 0, 0, 0, 84},
      {"page up", 33, 0, false, 33, "-", 0, 0, 1, 33},
      {"page down", 34, 0, false, 34, "-", 0, 0, 1, 34},
      {"left", 37, 0, false, 37, "-", 0, 0, 1, 37},
      {"down", 40, 0, false, 40, "-", 0, 0, 1, 40},
      {"end", 35, 0, false, 35, "-", 0, 0, 0, 35},
      {"home", 36, 0, false, 36, "-", 0, 0, 0, 36},
      {"X", 88, 0, false, 88, "-", 0, 0, 0, 88},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    Text mark = "-";
    int closes = 0, focuses = 0, dispatches = 0;
    FormKeyState keys;
    FormKeyActions act;
    act.toolbarEmptyKey = [&] { ++dispatches; };
    act.optionsVisible = [&] { return c.optionsShown; };
    act.closeOptions = [&] { ++closes; };
    act.focusView = [&] { ++focuses; };
    act.setRealIsoMark = [&](const Text& m) { mark = m; };
    act.cameraSet = r.cameraSet();
    Integer code = c.keyCode;
    Form_KeyDown(code, c.shift, keys, act);
    EXPECT_EQ(code, c.keyCodeAfter);
    EXPECT_EQ(mark, c.realIso);
    EXPECT_EQ(static_cast<int>(r.calls.size()), c.cameraSets);
    for (const std::string& call : r.calls) EXPECT_EQ(call, "ISONEW 2 0");
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(focuses, c.focuses);
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(keys.LastKeyCode, c.lastKeyCode);
    EXPECT_EQ(keys.LastShift, c.shift);
  }
}

TEST(ViewEvents, DispatcherMissingClearsTheLastKeyAndKeyUpTheShift) {
  FormKeyState keys;
  FormKeyActions act;
  act.cameraSet = [](const Text&, double, double) {};
  act.setRealIsoMark = [](const Text&) {};
  Integer code = 88;
  Form_KeyDown(code, 1, keys, act);
  EXPECT_EQ(keys.LastKeyCode, 0);
  EXPECT_EQ(keys.LastShift, 0);
  keys.LastKeyCode = 88;
  keys.LastShift = 1;
  Form_KeyUp(keys);
  EXPECT_EQ(keys.LastShift, 0);
  EXPECT_EQ(keys.LastKeyCode, 88);
}

}  // namespace
}  // namespace qel::app
