// The view-command dispatcher of the toolbar and the X, Y, Z keys: what
// each key asks of the view object and the commands, in order, over
// sequences that carry the persistent mouse mode, the axis of the last key
// and the replay freeze from one call to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/view_commands.h"

namespace qel::app {
namespace {

// Every action the dispatcher took, as text, in order.
struct Log {
  std::vector<std::string> calls;
  double replayIndex = 250;  // the index the view object was given last
  double recording = 0;      // the movie's flag
  double recordingAfterCommand = -1;  // what the menu command leaves (-1: unchanged)

  ViewCommandActions actions() {
    ViewCommandActions a;
    a.editState = [this](Long m) { calls.push_back("EditState " + std::to_string(m)); };
    a.cameraSet = [this](const Text& mode, double v, double chosen) {
      calls.push_back("CameraSet " + mode + " " + std::to_string(static_cast<int>(v)) + " " +
                      std::to_string(static_cast<int>(chosen)));
    };
    a.initSettingsDirectory = [this] { calls.push_back("InitSettingsDirectory"); };
    a.animationToggle = [this] { calls.push_back("AnimationToggle"); };
    a.changeCurrIndexI = [this](double& index, double& previous) {
      // Both arguments are one variable: the held replay's index comes back.
      calls.push_back(&index == &previous ? "ChangeCURRINDEXI same" : "ChangeCURRINDEXI two");
      previous = replayIndex;
    };
    a.setRedrawState = [this](double s) { calls.push_back("RedrawState " + std::to_string(static_cast<int>(s))); };
    a.setRedrawText = [this](const Text& t) { calls.push_back("Text3 " + t); };
    a.redrawBarChange = [this] { calls.push_back("HScroll1_Change"); };
    a.saveImageWithTimeStamp = [this] { calls.push_back("mnuFSaveAs_Click"); };
    a.movieFramesCommand = [this] {
      calls.push_back("mnuFMovieSaveAs_Click");
      if (recordingAfterCommand >= 0) recording = recordingAfterCommand;
    };
    a.movieRecording = [this] { return recording; };
    a.setMovieRecording = [this](double r) {
      recording = r;
      calls.push_back("MovieRecording " + std::to_string(static_cast<int>(r)));
    };
    return a;
  }
};

// One call: the last key pressed before it (0 none) and its Shift state,
// the key, what it did, and the key as it came back.
struct Call {
  Integer lastKeyCode;
  Integer lastShift;
  const char* key;
  std::vector<std::string> calls;
  const char* keyAfter;
};

void RunSequence(const std::vector<Call>& sequence, Log& log) {
  FormKeyState keys;
  ViewCommandState st;
  const ViewCommandActions act = log.actions();
  int n = 0;
  for (const Call& c : sequence) {
    SCOPED_TRACE("call " + std::to_string(++n) + " key \"" + c.key + "\"");
    keys.LastKeyCode = c.lastKeyCode;
    keys.LastShift = c.lastShift;
    log.calls.clear();
    Text key = c.key;
    Toolbar1MYButtonClick(key, keys, st, act);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(key, c.keyAfter);
    EXPECT_EQ(keys.LastKeyCode, 0);
    EXPECT_EQ(keys.LastShift, 0);
  }
}

TEST(ViewCommands, ModesActOnceAndThePersistentModeComesBack) {
  Log log;
  RunSequence(
      {
          // The view's starting tool (select) from the first call on.
          {0, 0, "zminus", {"EditState 13", "InitSettingsDirectory", "EditState 1"}, "zminus"},
          {0, 0, "select", {"EditState 1", "EditState 1"}, "select"},
          {0, 0, "zplus", {"EditState 14", "InitSettingsDirectory", "EditState 1"}, "zplus"},
          {0, 0, "zoom", {"EditState 6", "EditState 6"}, "zoom"},
          {0, 0, "lightback", {"EditState 15", "EditState 6"}, "lightback"},
          {0, 0, "stop", {"EditState 16", "AnimationToggle", "EditState 6"}, "stop"},
          // A key from the form that is not X, Y or Z only sets the mode.
          {65, 1, "", {"EditState 6"}, ""},
          // Keys compare exactly: a capital is no key.
          {0, 0, "Pan", {"EditState 6"}, "Pan"},
          {0, 0, "pan", {"EditState 8", "EditState 8"}, "pan"},
      },
      log);
}

// Only the tool keys change what the mouse does: from the start (the view's
// own tool) and after each tool key, every other key, and every key of the
// form, ends with the view object in that tool's mode and leaves it kept.
TEST(ViewCommands, OnlyTheToolKeysChangeTheLastingTool) {
  struct Tool {
    const char* key;  // nullptr: none pressed yet
    Long mode;
  };
  const Tool tools[] = {{nullptr, view::editmode::kStartTool},
                        {"select", view::editmode::kSelect},
                        {"pan", view::editmode::kPan},
                        {"zoom", view::editmode::kZoom}};
  const char* others[] = {"zminus", "zplus", "lightback", "stop", "frozenstart", "ombixxyz",
                          "ombixxy", "imagespot", "movieframes", "", "unknown"};
  EXPECT_EQ(view::editmode::kStartTool, view::editmode::kSelect);
  for (const Tool& tool : tools) {
    Log log;
    FormKeyState keys;
    ViewCommandState st;
    const ViewCommandActions act = log.actions();
    if (tool.key != nullptr) {
      Text key = tool.key;
      Toolbar1MYButtonClick(key, keys, st, act);
    }
    for (const char* other : others) {
      for (const Integer lastKey : {0, 88, 65}) {
        SCOPED_TRACE(std::string(tool.key != nullptr ? tool.key : "(start)") + " then \"" + other + "\" key " +
                     std::to_string(lastKey));
        log.calls.clear();
        keys.LastKeyCode = lastKey;
        Text key = other;
        Toolbar1MYButtonClick(key, keys, st, act);
        ASSERT_FALSE(log.calls.empty());
        EXPECT_EQ(log.calls.back(), "EditState " + std::to_string(tool.mode));
        EXPECT_EQ(static_cast<Long>(st.ModeFlags), tool.mode);
      }
    }
  }
}

TEST(ViewCommands, CameraArgumentsPerKeyAndModifier) {
  Log log;
  RunSequence(
      {
          // The iso button before any axis key: axis empty, chosen by no key.
          {0, 0, "ombixxyz", {"CameraSet isonew 0 0", "EditState 1"}, "ombixxyz"},
          // X, Y, Z from the form choose the axis and become the iso button.
          {88, 0, "", {"CameraSet isonew 1 1", "EditState 1"}, "ombixxyz"},
          {89, 0, "", {"CameraSet isonew 2 1", "EditState 1"}, "ombixxyz"},
          {90, 0, "", {"CameraSet isonew 3 1", "EditState 1"}, "ombixxyz"},
          // The button then keeps the last key's axis, not chosen by a key.
          {0, 0, "ombixxyz", {"CameraSet isonew 3 0", "EditState 1"}, "ombixxyz"},
          // Any modifier with an axis key: the other iso view; the axis is
          // still taken.
          {88, 1, "", {"CameraSet isonewPlus 2 0", "EditState 1"}, "ombixxyz"},
          {89, 2, "", {"CameraSet isonewPlus 2 0", "EditState 1"}, "ombixxyz"},
          {0, 0, "ombixxyz", {"CameraSet isonew 2 0", "EditState 1"}, "ombixxyz"},
          {90, 4, "", {"CameraSet isonewPlus 2 0", "EditState 1"}, "ombixxyz"},
          // The projections, backward with a modifier held.
          {0, 0, "ombixxy", {"CameraSet proj 2 0", "EditState 1"}, "ombixxy"},
          {0, 1, "ombixxy", {"CameraSet projinverse 2 0", "EditState 1"}, "ombixxy"},
          {0, 4, "ombixxy", {"CameraSet projinverse 2 0", "EditState 1"}, "ombixxy"},
          // An axis key overrides the button it comes with.
          {88, 0, "ombixxy", {"CameraSet isonew 1 1", "EditState 1"}, "ombixxyz"},
      },
      log);
}

TEST(ViewCommands, FreezeAndResumeTheReplay) {
  Log log;
  log.replayIndex = 250;
  RunSequence(
      {
          {0, 0, "frozenstart", {"EditState 17", "ChangeCURRINDEXI same", "Text3 Redraw Start 250", "EditState 1"},
           "frozenstart"},
          {0, 0, "frozenstart", {"RedrawState 1", "HScroll1_Change", "EditState 1"}, "frozenstart"},
          {0, 0, "select", {"EditState 1", "EditState 1"}, "select"},
          {0, 0, "frozenstart", {"EditState 17", "ChangeCURRINDEXI same", "Text3 Redraw Start 250", "EditState 1"},
           "frozenstart"},
      },
      log);
}

TEST(ViewCommands, HeldReplayAtTheStartShowsZero) {
  Log log;
  log.replayIndex = 0;
  RunSequence({{0, 0, "frozenstart",
                {"EditState 17", "ChangeCURRINDEXI same", "Text3 Redraw Start 0", "EditState 1"}, "frozenstart"}},
              log);
}

TEST(ViewCommands, ImageAndMovieCommands) {
  Log log;
  // The menu command stops a recording movie itself (its flag to 0): the
  // button's toggle follows the flag as it was before the command, so the
  // movie stays stopped.
  log.recordingAfterCommand = 0;
  RunSequence(
      {
          {0, 0, "imagespot", {"mnuFSaveAs_Click", "EditState 1"}, "imagespot"},
          {0, 0, "movieframes", {"mnuFMovieSaveAs_Click", "MovieRecording 1", "EditState 1"}, "movieframes"},
          {0, 0, "movieframes", {"mnuFMovieSaveAs_Click", "MovieRecording 0", "EditState 1"}, "movieframes"},
          {0, 0, "movieframes", {"mnuFMovieSaveAs_Click", "MovieRecording 1", "EditState 1"}, "movieframes"},
      },
      log);
  EXPECT_EQ(log.recording, 1);
}

TEST(ViewCommands, ButtonClickTakesTheKeyInLowerCaseAndMissingActionsAreSkipped) {
  Log log;
  FormKeyState keys;
  ViewCommandState st;
  Toolbar1_ButtonClick("Select", keys, st, log.actions());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"EditState 1", "EditState 1"}));
  EXPECT_EQ(st.ModeFlags, ViewCommandState::Mode::Select);
  // With nothing wired every key still passes and keeps the state right.
  ViewCommandActions none;
  for (const char* k : {"zminus", "stop", "frozenstart", "imagespot", "movieframes", "ombixxyz"}) {
    Text key = k;
    Toolbar1MYButtonClick(key, keys, st, none);
  }
  EXPECT_EQ(st.RedrawFrozen, 1);
}

TEST(ViewCommands, ImageSpotTipAndViewMenu) {
  EXPECT_EQ(ImageSpotTooltip("", "/home/eng/case/"), "Save Image /home/eng/case/");
  EXPECT_EQ(ImageSpotTooltip("/tmp/pictures", "/home/eng/case/"), "Save Image /tmp/pictures");
  EXPECT_EQ(ImageSpotTooltip("", ""), "Save Image ");

  view::GlControl glx;
  int redraws = 0;
  glx.setRepaintRequest([&] { ++redraws; });
  bool grids = false;
  EXPECT_TRUE(mnuVGrids_Click(grids, glx));
  EXPECT_TRUE(grids);
  EXPECT_FALSE(mnuVGrids_Click(grids, glx));
  EXPECT_FALSE(grids);
  EXPECT_EQ(redraws, 2);

  glx.Camera.LookAt(100, 100, 100, 1, 2, 3, 0, 0, 1);
  mnuVReset_Click(glx);
  EXPECT_EQ(glx.Camera.position(), (view::Point3f{0, 0, 0}));
  EXPECT_EQ(glx.Camera.target(), (view::Point3f{0, 0, -1}));
  EXPECT_EQ(glx.Camera.up(), (view::Point3f{0, 1, 0}));
  EXPECT_EQ(redraws, 3);
}

}  // namespace
}  // namespace qel::app
