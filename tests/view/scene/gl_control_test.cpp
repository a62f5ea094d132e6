// The GL control's core: its frame's projection (the shorter side shows the
// orthographic extents), the scene extent, the overlay of a frame, and the
// events it raises in order.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class Recorder : public GlControlEvents {
 public:
  std::vector<std::string> events;
  std::function<void(GlControl&)> overlay;
  GlControl* control = nullptr;
  void Init() override { events.push_back("Init"); }
  // The host places the camera for the frame in this event, as the main
  // window's first-frame rule does.
  void Camera() override {
    events.push_back("Camera");
    control->Camera.SetPosition(0, 0, 100);
    // As the main window does at every camera event.
    control->Redraw();
  }
  void InitGL() override { events.push_back("InitGL"); }
  bool Reshape(Long w, Long h) override {
    events.push_back("Reshape " + std::to_string(w) + "x" + std::to_string(h));
    return true;
  }
  void Draw() override {
    events.push_back("Draw");
    glPointSize(3);
    glColor3f(1, 1, 0);
    glBegin(GL_POINTS);
    glVertex3f(10, 5, 0);
    glEnd();
  }
  void DrawGDI() override {
    events.push_back("DrawGDI");
    if (overlay) overlay(*control);
  }
};

TEST(GlControl, DrawsAFrameThroughItsEventsWithTheShorterSideShowingTheExtents) {
  OffscreenGlContext& context = SharedGlContext(200, 100);
  Recorder recorder;
  GlControl control(&recorder);
  recorder.control = &control;
  control.resizeGL(200, 100);
  // Seen from behind, (10, 5) would land at (50, 75): the camera event
  // comes before the camera is applied.
  control.Camera.SetPosition(0, 0, -100);
  control.Camera.SetOrthoExtents(-10, 10, -10, 10);
  int repaints = 0;
  control.setRepaintRequest([&] { ++repaints; });
  glClearColor(0, 0, 0, 1);
  control.paintGL();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"Reshape 200x100", "Init", "InitGL", "Camera", "Draw", "DrawGDI"}));
  // The camera event's Redraw is served by the frame that raised it; one
  // asked for outside a frame asks for a new one.
  EXPECT_EQ(repaints, 0);
  control.Redraw();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(control.ViewWidth(), 200);
  EXPECT_EQ(control.ViewHeight(), 100);
  // Height 100 shows -10..10, width 200 shows -20..20: (10, 5) lands at
  // (150, 75).
  EXPECT_EQ(context.pixel(150, 75), (Pixel{255, 255, 0, 255}));
  EXPECT_EQ(context.pixel(100, 75), (Pixel{0, 0, 0, 255}));
  // InitGL once only, and the camera event at the first frame only: it is
  // raised again at the frame after one asks for it.
  control.paintGL();
  EXPECT_EQ(recorder.events.size(), 8u);
  EXPECT_EQ(recorder.events.back(), "DrawGDI");
  control.AskCameraEvent();
  control.paintGL();
  control.paintGL();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Reshape 200x100", "Init", "InitGL", "Camera", "Draw",
                                                       "DrawGDI", "Draw", "DrawGDI", "Camera", "Draw", "DrawGDI",
                                                       "Draw", "DrawGDI"}));
}

// A turn a right drag left ends at the first frame drawn with the clock
// stopped, however the clock came to stop: started again, the clock finds
// the scene standing.
TEST(GlControl, AFrameWithTheClockStoppedEndsTheTurnARightDragLeft) {
  SharedGlContext(200, 100);
  struct DragHost : Recorder {
    bool LeavesRightDrag() override { return true; }
  } host;
  GlControl control(&host);
  host.control = &control;
  double seconds = 10;
  control.Clock = [&seconds] { return seconds; };
  control.resizeGL(200, 100);
  control.Animation.Running = true;
  control.paintGL();
  control.mouseDown(2, 0, 80, 50, seconds);
  control.mouseMove(2, 0, 120, 50, seconds + 0.04);
  control.mouseUp(2, 0, 120, 50, seconds + 0.04);
  ASSERT_TRUE(control.turning());
  control.Animation.Running = false;  // stopped without its update
  seconds += 0.1;
  control.paintGL();
  control.Animation.Running = true;
  EXPECT_FALSE(control.turning());
  const Point3f eye = control.Camera.position();
  seconds += 0.1;
  control.paintGL();
  EXPECT_EQ(control.Camera.position(), eye);
}

TEST(GlControl, TheSceneExtentSetsTheOrthographicExtentsAroundIt) {
  GlControl control;
  control.Camera.SetOrthoExtents(-3, 3, -3, 3);
  control.SetExtent(8, 8, 8);
  EXPECT_EQ(control.extent(), 8);
  double l, r, b, t;
  control.Camera.GetOrthoExtents(l, r, b, t);
  EXPECT_EQ(l, -10);
  EXPECT_EQ(t, 10);
}

TEST(GlControl, KeepsTheOverlayOfTheLastFrameOnly) {
  SharedGlContext(200, 100);
  Recorder recorder;
  GlControl control(&recorder);
  recorder.control = &control;
  control.resizeGL(200, 100);
  recorder.overlay = [](GlControl& c) {
    c.OverlayColour(255);
    c.OverlayText(0, 3, "title");
    c.OverlayFontSize(7);
    c.OverlayColour(65280);
    c.OverlayBox(4, 28, 8, 28);
  };
  control.paintGL();
  EXPECT_EQ(control.overlay()[0].fontSize, 10);
  control.paintGL();
  ASSERT_EQ(control.overlay().size(), 2u);
  EXPECT_EQ(control.overlay()[0].kind, OverlayItem::Kind::Text);
  EXPECT_EQ(control.overlay()[0].text, "title");
  EXPECT_EQ(control.overlay()[0].colour, 255);
  // The size set last in a frame holds in the next.
  EXPECT_EQ(control.overlay()[0].fontSize, 7);
  EXPECT_EQ(control.overlay()[1].kind, OverlayItem::Kind::Box);
  EXPECT_EQ(control.overlay()[1].colour, 65280);
  EXPECT_EQ(control.overlay()[1].fontSize, 7);
}

TEST(GlControl, RedrawAsksTheHostForAFrameAndTheCameraGivesBackWhatItWasGiven) {
  GlControl control;
  int asked = 0;
  control.setRepaintRequest([&] { ++asked; });
  control.Redraw();
  EXPECT_EQ(asked, 1);
  control.Camera.LookAt(1, 2, 3, 4, 5, 6, 7, 8, 9);
  Single x, y, z;
  control.Camera.GetTarget(x, y, z);
  EXPECT_EQ((Point3f{x, y, z}), (Point3f{4, 5, 6}));
  control.Camera.GetUp(x, y, z);
  EXPECT_EQ((Point3f{x, y, z}), (Point3f{7, 8, 9}));
  control.Tag = "Done one time";
  EXPECT_EQ(control.Tag, "Done one time");
}


// Start raises Init (the caller then sets StartSwitch); the context's first
// set-up sets InitSwitch, as the view object's init does; the animation
// clock ticks once a frame while it runs.
TEST(GlControl, LifeCycleSwitchesAndTheAnimationClock) {
  SharedGlContext(200, 100);
  Recorder recorder;
  GlControl control(&recorder);
  recorder.control = &control;
  control.Start();
  control.StartSwitch = true;
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Init"}));
  EXPECT_FALSE(control.InitSwitch);
  control.resizeGL(200, 100);
  control.paintGL();
  EXPECT_TRUE(control.InitSwitch);
  EXPECT_EQ(control.Animation.ticks, 0);
  control.Animation.Running = true;
  control.paintGL();
  control.paintGL();
  EXPECT_EQ(control.Animation.ticks, 2);
  control.Animation.Running = false;
  control.paintGL();
  EXPECT_EQ(control.Animation.ticks, 2);

  GlControl other;
  ViewState view{8};
  ViewOptions opt;
  FakeHost host;
  qel::test::ScriptedPort port;
  LibraryState library;
  ClassGl gl{other, view, opt, host, Env{port, library}};
  gl.init();
  EXPECT_TRUE(other.InitSwitch);
}

// The grid: lines one tenth of the extent apart on the x-y plane, grey,
// over the extent and no further.
TEST(GlControl, TheGridLiesOnTheXYPlaneOverTheExtent) {
  OffscreenGlContext& context = SharedGlContext(200, 200);
  struct GridHost : GlControlEvents {
    GlControl* control = nullptr;
    void Draw() override { control->DrawGrid(); }
  } host;
  GlControl control(&host);
  host.control = &control;
  control.resizeGL(200, 200);
  control.SetExtent(5, 5, 5);
  control.Camera.SetOrthoExtents(-10, 10, -10, 10);
  control.Camera.SetPosition(0, 0, 100);
  control.Camera.SetTarget(0, 0, 0);
  control.Camera.SetUp(0, 1, 0);
  glClearColor(0, 0, 0, 1);
  control.paintGL();
  // 10 pixels a unit, lines 0.5 apart: at y = 0.25 (row 102) the line x = 1
  // near column 110, none at x = 1.2 to 1.3 nor beyond the extent (x = 5.3
  // to 5.7); the line x = 0 inside the extent (y = 3.25) and not beyond it
  // (y = 7).
  const auto greyIn = [&](int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
      if (context.pixel(x, y) == (Pixel{89, 89, 89, 255})) return true;
    return false;
  };
  EXPECT_TRUE(greyIn(109, 111, 102));
  EXPECT_FALSE(greyIn(112, 113, 102));
  EXPECT_FALSE(greyIn(153, 157, 102));
  EXPECT_TRUE(greyIn(99, 101, 132));
  EXPECT_FALSE(greyIn(99, 101, 170));
}

}  // namespace
}  // namespace qel::view::test
