// The toolbar and the form's keys in the program on Qt's offscreen
// platform: the keys the window keeps or passes on, the buttons acting on
// the view object and the replay bars, and the toolbar's layout restored
// at the first activation and saved when the person changes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/qt_app.h"
#include "ui/replay_bars.h"
#include "ui/toolbar.h"
#include "view/scene/edit_mode.h"
#include "view/scene/offscreen/offscreen_gl_context.h"
#include "view/scene/widget/gl_control_widget.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A control of the window that notes the keys reaching it.
class KeySink : public QWidget {
 public:
  using QWidget::QWidget;
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// The application, left as it was found: launch mode ends the program.
struct Application {
  Application() { EnsureApplication(); }
  ~Application() { ui::test::ClearQuitRequest(); }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
};

struct Loaded : Application {
  explicit Loaded(const Text& commandLine = "") : program(settings, commandLine, Unattended{}) { program.FormLoad(); }
  MemorySettingsStore settings;
  Program program;
  ui::Toolbar& bar() { return *program.window().toolbar(); }
  void click(const char* key) { bar().button(key)->trigger(); }
};

TEST(ToolbarProgram, KeysKeptByTheWindowAndPassedOn) {
  Loaded f;
  auto* sink = new KeySink(&f.program.window());
  struct Press {
    int key;
    Qt::KeyboardModifiers mods;
    bool reachesControl;
    const char* realIso;
    double axis;
  };
  const std::vector<Press> presses = {
      {Qt::Key_A, Qt::NoModifier, true, "REAL_ISO", 0},
      // I places the iso view and keeps or clears the mark; T is swallowed.
      {Qt::Key_I, Qt::ShiftModifier, false, "", 0},
      {Qt::Key_T, Qt::NoModifier, false, "", 0},
      {Qt::Key_I, Qt::NoModifier, false, "REAL_ISO", 0},
      {Qt::Key_T, Qt::ShiftModifier, false, "REAL_ISO", 0},
      // The axis keys choose the view's axis and go on to the control.
      {Qt::Key_X, Qt::NoModifier, true, "REAL_ISO", 1},
      {Qt::Key_Z, Qt::ControlModifier, true, "REAL_ISO", 3},
      {Qt::Key_B, Qt::NoModifier, true, "REAL_ISO", 3},
  };
  QList<int> passed;
  ulong time = 1000;
  for (const Press& p : presses) {
    SCOPED_TRACE(QKeySequence(p.key | p.mods).toString().toStdString());
    QKeyEvent e(QEvent::KeyPress, p.key, p.mods);
    e.setTimestamp(++time);
    QApplication::sendEvent(sink, &e);
    if (p.reachesControl) passed << p.key;
    EXPECT_EQ(sink->keys, passed);
    EXPECT_EQ(app::test::ProgramProbe::realIsoMark(f.program), p.realIso);
    EXPECT_EQ(app::test::ProgramProbe::viewCommands(f.program).AxisChoice, p.axis);
    // The dispatcher took the key over and put the view's own tool back.
    EXPECT_EQ(app::test::ProgramProbe::formKeys(f.program).LastKeyCode, 0);
    EXPECT_EQ(app::test::ProgramProbe::formKeys(f.program).LastShift, 0);
    EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).EditState(), view::editmode::kStartTool);
  }
}

TEST(ToolbarProgram, ButtonsActOnTheViewAndTheReplayBars) {
  Loaded f;
  f.click("zoom");
  EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).EditState(), 6);
  // The zoom steps act once, then the directory set-up runs again.
  f.settings.SaveSetting("SettingsDirs", "directory", "C:\\");
  f.click("zminus");
  EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).EditState(), 6);
  EXPECT_EQ(f.settings.GetSetting("SettingsDirs", "directory", ""), QDir::currentPath().toStdString());
  f.click("select");
  f.click("lightback");
  EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).EditState(), 1);

  // "stop" switches the animation as the double click does; the start
  // left it on.
  EXPECT_EQ(app::test::ProgramProbe::glControl(f.program).Tag, "Animate");
  EXPECT_TRUE(app::test::ProgramProbe::glControl(f.program).Animation.Running);
  f.click("stop");
  EXPECT_EQ(app::test::ProgramProbe::glControl(f.program).Tag, "");
  EXPECT_FALSE(app::test::ProgramProbe::glControl(f.program).Animation.Running);
  f.click("stop");
  EXPECT_EQ(app::test::ProgramProbe::glControl(f.program).Tag, "Animate");

  // Freeze: the replay held at its last index (0 with no data), then
  // taken up again through the Redraw bar.
  ui::ReplayBars& bars = *f.program.window().replayBars();
  f.click("frozenstart");
  EXPECT_EQ(bars.Text3->text(), "Redraw Start 0");
  EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).redrawState(), 1);
  EXPECT_EQ(app::test::ProgramProbe::viewCommands(f.program).RedrawFrozen, 1);
  f.click("frozenstart");
  EXPECT_EQ(app::test::ProgramProbe::viewCommands(f.program).RedrawFrozen, 0);
  EXPECT_EQ(bars.Text3->text(), "Redraw  1000");
  EXPECT_EQ(bars.HScroll2->value(), 0);
  EXPECT_EQ(bars.Text2->text(), "Redraw speed 1");

  // The View menu's Grid, twice.
  EXPECT_TRUE(app::test::ProgramProbe::mnuVGrids_Click(f.program));
  EXPECT_TRUE(app::test::ProgramProbe::classGl(f.program).Grids());
  EXPECT_FALSE(app::test::ProgramProbe::mnuVGrids_Click(f.program));
  EXPECT_FALSE(app::test::ProgramProbe::classGl(f.program).Grids());

  // The image and movie buttons reach the menu commands through the hooks;
  // the movie button switches the view host's own movie flag (no event
  // runs between the two presses: no frame is saved).
  int images = 0, movies = 0;
  app::test::ProgramProbe::viewHooks(f.program).saveImageWithTimeStamp = [&] { ++images; };
  app::test::ProgramProbe::viewHooks(f.program).movieFramesCommand = [&] { ++movies; };
  const ui::MovieState& movie = app::test::ProgramProbe::images(f.program).Movie;
  f.click("imagespot");
  f.click("movieframes");
  EXPECT_EQ(images, 1);
  EXPECT_EQ(movies, 1);
  EXPECT_EQ(movie.MovieRecording, 1);
  f.click("movieframes");
  EXPECT_EQ(movies, 2);
  EXPECT_EQ(movie.MovieRecording, 0);
}

void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// In a fresh program, whichever other button is pressed first, the right
// drag still turns the scene (the view's own tool): the eye goes round the
// target at its distance, and nothing zooms.
TEST(ToolbarProgram, TheRightDragTurnsAfterAnyOtherButton) {
  // The control's size comes from a frame's resize, with GL calls: an
  // offscreen context stands in for the widget's.
  static view::OffscreenGlContext context(200, 200);
  const char* others[] = {"zminus", "zplus",    "lightback", "stop",      "frozenstart",
                          "ombixxyz", "ombixxy", "imagespot", "movieframes"};
  for (const char* key : others) {
    SCOPED_TRACE(key);
    Loaded f;
    app::test::ProgramProbe::viewHooks(f.program).saveImageWithTimeStamp = [] {};
    app::test::ProgramProbe::viewHooks(f.program).movieFramesCommand = [] {};
    context.makeCurrent();
    view::GlControl& glx = app::test::ProgramProbe::controlToDrive(f.program);
    glx.resizeGL(200, 200);
    f.click(key);
    EXPECT_EQ(app::test::ProgramProbe::classGl(f.program).EditState(), view::editmode::kStartTool);

    auto* widget = f.program.window().findChild<view::GlControlWidget*>();
    ASSERT_NE(widget, nullptr);
    const view::Point3f eye = glx.Camera.position(), target = glx.Camera.target();
    const double angle = glx.Camera.ViewAngle;
    double l0, r0, b0, t0;
    glx.Camera.GetOrthoExtents(l0, r0, b0, t0);
    SendMouse(widget, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    SendMouse(widget, QEvent::MouseMove, {120, 115}, Qt::NoButton, Qt::RightButton);
    SendMouse(widget, QEvent::MouseMove, {140, 130}, Qt::NoButton, Qt::RightButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {140, 130}, Qt::RightButton, Qt::NoButton);

    const view::Point3f turned = glx.Camera.position();
    EXPECT_NE(turned, eye);
    EXPECT_EQ(glx.Camera.target(), target);
    const auto distance = [&target](const view::Point3f& p) {
      return std::hypot(p[0] - target[0], p[1] - target[1], p[2] - target[2]);
    };
    EXPECT_NEAR(distance(turned), distance(eye), 1e-3 * distance(eye));
    EXPECT_EQ(glx.Camera.ViewAngle, angle);
    double l, r, b, t;
    glx.Camera.GetOrthoExtents(l, r, b, t);
    EXPECT_EQ(l, l0);
    EXPECT_EQ(r, r0);
    EXPECT_EQ(b, b0);
    EXPECT_EQ(t, t0);
  }
}

TEST(ToolbarProgram, LayoutRestoredAtTheFirstActivationAndSavedWhenChanged) {
  EnsureApplication();
  // Launch mode: the first activation ends before any workbook is read.
  Loaded f("presentation.txt");
  f.settings.SaveSetting("5/ToolBars", "UserQelOmbix",
                         "area=left;order=pan,select,zoom,zminus,zplus,lightback,stop,frozenstart,ombixxyz,"
                         "ombixxy,imagespot,movieframes");
  app::test::ProgramProbe::viewHooks(f.program).imageFolderBox = [] { return Text("/data/pictures/"); };
  EXPECT_EQ(f.program.window().toolBarArea(&f.bar()), Qt::TopToolBarArea);
  f.program.FormActivate();
  EXPECT_EQ(f.program.window().toolBarArea(&f.bar()), Qt::LeftToolBarArea);
  EXPECT_EQ(f.bar().keys().mid(0, 2), (QStringList{"pan", "select"}));
  EXPECT_EQ(f.bar().button("imagespot")->toolTip(), "Save Image /data/pictures/");
  Settle();

  // The person moves a button: the layout is saved and the tip set again
  // (the box emptied meanwhile: the workbook's folder, none in launch
  // mode).
  app::test::ProgramProbe::viewHooks(f.program).imageFolderBox = [] { return Text(); };
  f.bar().moveButton("pan", 1);
  Settle();
  EXPECT_EQ(f.settings.GetSetting("5/ToolBars", "UserQelOmbix", "").substr(0, 27), "area=left;order=select,pan,");
  EXPECT_EQ(f.bar().button("imagespot")->toolTip(), "Save Image ");

  // A double click on the bar saves too.
  f.settings.SaveSetting("5/ToolBars", "UserQelOmbix", "");
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(&f.bar(), &dbl);
  EXPECT_EQ(f.settings.GetSetting("5/ToolBars", "UserQelOmbix", "").substr(0, 11), "area=left;o");
}

}  // namespace
}  // namespace qel::app
