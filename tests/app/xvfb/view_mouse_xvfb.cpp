// The 3D view's mouse under Xvfb with a real GL context: a left press picks
// under the pointer before the press reaches its host, so a press in the
// select mode over a named object starts a drag that leaves the camera
// alone; in the program the trackball follows the drag and keeps the view's
// size, and the pick finds the model under the pointer; every double click
// switches the automatic rotation.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <GL/gl.h>

#include <cmath>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_probe.h"
#include "support/scripted_port.h"
#include "ui/plot_chooser.h"
#include "ui/toolbar.h"
#include "view/scene/class_gl.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A left drag from one point to another, as a person makes it.
void LeftDrag(QWidget* w, QPointF from, QPointF to) {
  SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The event loop for the time given, whatever comes.
void TurnFor(int ms) {
  QElapsedTimer t;
  t.start();
  TurnUntil([&t, ms] { return t.elapsed() >= ms; }, 60);
}

void RightDrag(QWidget* w, QPointF from, QPointF to) {
  SendMouse(w, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

// A double click as the windowing system hands it over: press, release,
// the double click, release.
void DoubleClick(QWidget* w, QPointF at) {
  SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  SendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class MarkHost : public view::ViewHostPort {
 public:
  Text realIsoMark() const override { return mark; }
  void setRealIsoMark(const Text& m) override { mark = m; }
  Text mark;
};

// The control's host: the view object behind it, a square named 12 over the
// middle of the view as the whole scene, and the events in their order.
class RecordingHost : public view::GlControlEvents {
 public:
  view::ClassGl* gl = nullptr;
  std::vector<std::string> events;
  void InitGL() override { gl->InitGL(); }
  bool Reshape(Long w, Long h) override { return gl->Reshape(w, h); }
  void Draw() override {
    glLoadName(12);
    glBegin(GL_QUADS);
    glVertex3f(-2, -2, 0);
    glVertex3f(2, -2, 0);
    glVertex3f(2, 2, 0);
    glVertex3f(-2, 2, 0);
    glEnd();
  }
  void Pick(const std::vector<Long>& buffer) override {
    gl->Pick(buffer);
    events.push_back("Pick " + std::to_string(gl->PickedName));
  }
  void MouseDown(Integer b, Integer s, Single x, Single y) override {
    events.push_back("MouseDown " + std::to_string(b));
    gl->MouseDown(b, s, x, y);
  }
  void MouseMove(Integer b, Integer s, Single x, Single y) override { gl->MouseMove(b, s, x, y); }
  void MouseUp(Integer b, Integer s, Single x, Single y) override { gl->MouseUp(b, s, x, y); }
  bool LeavesRightDrag() override { return gl->leavesRightDrag(); }
};

TEST(ViewMouseUnderXvfb, ALeftPressPicksFirstAndADragOverAPickedObjectLeavesTheCamera) {
  EnsureApplication();
  qel::test::ScriptedPort port;
  LibraryState library;
  view::ViewState viewState{16};
  view::ViewOptions opt;
  MarkHost mark;
  RecordingHost host;
  view::GlControl glx(&host);
  view::ClassGl gl(glx, viewState, opt, mark, Env{port, library});
  host.gl = &gl;
  view::GlControlWidget widget(glx);
  widget.resize(200, 200);
  widget.show();
  ASSERT_TRUE(TurnUntil([&] { return widget.isValid(); }, 20));
  glx.Camera.SetPosition(0, 0, 10);
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  gl.EditState(1);  // select
  const QPointF middle(100, 100), corner(5, 5);
  const auto camera = [&] {
    std::array<Single, 3> p{};
    glx.Camera.GetPosition(p[0], p[1], p[2]);
    return p;
  };

  struct Case {
    const char* name;
    QPointF from;
    std::vector<std::string> events;
    bool cameraStill;  // the drag is on a picked object: nothing pans
  };
  const Case cases[] = {
      {"OverTheSquare", middle, {"Pick 12", "MouseDown 1"}, true},
      {"BesideIt", corner, {"Pick 0", "MouseDown 1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.events.clear();
    const auto before = camera();
    LeftDrag(&widget, c.from, c.from + QPointF(30, 20));
    EXPECT_EQ(host.events, c.events);
    EXPECT_EQ(camera() == before, c.cameraStill);
    EXPECT_FALSE(gl.dragging());  // the release ends it
  }
  // Other buttons do not pick.
  host.events.clear();
  SendMouse(&widget, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton);
  SendMouse(&widget, QEvent::MouseButtonRelease, middle, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(host.events, std::vector<std::string>{"MouseDown 2"});
  // A right drag in the select mode turns the scene about its middle: the
  // eye keeps its distance.
  const auto before = camera();
  RightDrag(&widget, middle, middle + QPointF(40, 0));
  const auto after = camera();
  EXPECT_NE(after, before);
  const view::Point3f& t = glx.Camera.target();
  EXPECT_NEAR(std::hypot(after[0] - t[0], after[1] - t[1], after[2] - t[2]), 10, 1e-4);
}

TEST(ViewMouseUnderXvfb, TheProgramsTrackballFollowsADragInTheViewAndThePickFindsTheModel) {
  EnsureApplication();
  DemoFolder folder("view_mouse_xvfb");
  MemorySettingsStore settings;
  settings.SaveSetting("SettingsDirs", "directory", folder.path.string());
  QTimer chooser;
  chooser.setInterval(5);
  QObject::connect(&chooser, &QTimer::timeout, [] { ui::AnswerShownChooser(13, QString()); });
  chooser.start();
  Program program(settings, "", Unattended{});
  program.Main();
  ASSERT_TRUE(TurnUntil([&] { return TraceLines(folder.path) >= 1; }, 180));
  auto* view = program.window().findChild<view::GlControlWidget*>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(TurnUntil([&] { return app::test::ProgramProbe::glControl(program).ViewWidth() > 0; }, 20));

  // The resize kept the view's size for the trackball.
  const view::VirtualTrackball& ball = app::test::ProgramProbe::trackball(program);
  EXPECT_EQ(ball.GlViewWidth, app::test::ProgramProbe::glControl(program).ViewWidth());
  EXPECT_EQ(ball.GlViewHeight, app::test::ProgramProbe::glControl(program).ViewHeight());
  EXPECT_EQ(app::test::ProgramProbe::glControl(program).HitCount(), 0);

  const QPointF middle(view->width() / 2.0, view->height() / 2.0);
  LeftDrag(view, middle, middle + QPointF(40, 0));
  // Across the middle of the sphere, a sideways drag turns about the
  // vertical axis.
  EXPECT_GT(ball.TrackAngle, 1);
  EXPECT_GT(std::abs(ball.TrackAxis[1]), 10 * std::abs(ball.TrackAxis[0]));
  EXPECT_FALSE(ball.tracking());
  EXPECT_TRUE(ball.moved());
  // The spacecraft fills the middle of the view: the press's pick hit it.
  EXPECT_GT(app::test::ProgramProbe::glControl(program).HitCount(), 0);

  // The select tool's right drag orients the model, which turns on after
  // the release while the automatic rotation is on; "stop", as the double
  // click, ends it.
  const view::GlControl& glx = app::test::ProgramProbe::glControl(program);
  const auto eye = [&glx] { return glx.Camera.position(); };
  program.window().toolbar()->button("select")->trigger();
  ASSERT_TRUE(glx.Animation.Running);
  const auto before = eye();
  RightDrag(view, middle, middle + QPointF(40, 0));
  EXPECT_NE(eye(), before);
  EXPECT_TRUE(glx.turning());
  const auto released = eye();
  EXPECT_TRUE(TurnUntil([&] { return eye() != released; }, 5));
  program.window().toolbar()->button("stop")->trigger();
  EXPECT_FALSE(glx.turning());
  // (The frame after the stop may place the first frame's camera, once.)
  TurnFor(300);
  const auto stopped = eye();
  TurnFor(300);
  EXPECT_EQ(eye(), stopped);

  // Every double click switches the rotation, frames drawn between them or
  // not: on, off, frames, on again, and a right drag leaves the model
  // turning after its release.
  const auto frames = [view] {
    view->repaint();
    view->repaint();
    TurnFor(100);
  };
  struct Click {
    const char* what;
    bool framesBefore;
    bool runningAfter;
  };
  const Click clicks[] = {{"on", true, true}, {"off", false, false}, {"on again", true, true},
                          {"off again", true, false}, {"on once more", true, true}};
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.what);
    if (c.framesBefore) frames();
    DoubleClick(view, middle);
    EXPECT_EQ(glx.Animation.Running, c.runningAfter);
  }
  frames();
  RightDrag(view, middle, middle + QPointF(40, 0));
  EXPECT_TRUE(glx.turning());
  const auto turned = eye();
  EXPECT_TRUE(TurnUntil([&] { return eye() != turned; }, 5));
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace qel::app::xvfb
