// The bars under the 3D view on Qt's offscreen platform: the boxes' texts
// at start-up and after moves, the speed's step and delay, the frozen
// replay with and without data, and the satellite's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <utility>
#include <vector>

#include "app/replay_bar_handlers.h"
#include "support/scripted_port.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

// The view object's replay indexes as the bars see them: the index given
// last comes back in the second argument (both arguments may be one
// variable, as the frozen replay passes them).
struct FakeEnd {
  double last = 0;
  std::vector<std::pair<double, double>> calls;
  void operator()(double& index, double& previous) {
    calls.emplace_back(index, previous);
    const double old = last;
    previous = old;
    last = index;
  }
};

// The application exists before the bars are made.
struct Application {
  Application() { EnsureApplication(); }
};

struct Bars : Application {
  qel::test::ScriptedPort port;
  LibraryState library;
  ui::ReplayBars bars;
  view::DisplayChoice choice;
  view::ViewOptions opt{.display = &choice};
  double points = 0;
  double frozen = 0;
  double step = 0;
  FakeEnd upper, lower;
  ReplayBarContext cx{bars,
                      opt,
                      Env{port, library},
                      [this] { return points; },
                      [this] { return frozen; },
                      [this](double& i, double& p) { upper(i, p); },
                      [this](double& i, double& p) { lower(i, p); },
                      [this](double s) { step = s; }};
  // Start-up: the handlers wired, then the Redraw and speed bars' first calls.
  void StartUp() {
    bars.onRedrawChange = [this] { HScroll1_Change(cx); };
    bars.onSpeedChange = [this] { HScroll2_Change(cx); };
    bars.onStartChange = [this] { HScroll4_Change(cx); };
    HScroll1_Change(cx);
    HScroll2_Change(cx);
  }
};

TEST(ReplayBars, StartUpWithNoDataThenTheFirstRedrawMove) {
  Bars f;
  f.StartUp();
  EXPECT_EQ(f.bars.Text3->text(), "Redraw  1000");
  EXPECT_EQ(f.bars.Text2->text(), "Redraw speed 512");
  EXPECT_EQ(f.step, 512);
  EXPECT_DOUBLE_EQ(f.opt.RotAnimDelay, 8.11);
  ASSERT_EQ(f.upper.calls.size(), 1u);
  EXPECT_EQ(f.upper.calls[0], std::make_pair(0.0, -1.0));

  // Data arrive; the first move slows the replay to a point per step.
  f.points = 2000;
  f.bars.HScroll1->setValue(500);
  EXPECT_EQ(f.bars.HScroll2->value(), 0);
  EXPECT_EQ(f.step, 1);
  EXPECT_EQ(f.bars.Text2->text(), "Redraw speed 1");
  EXPECT_EQ(f.bars.Text3->text(), "Redraw  500");
  EXPECT_EQ(f.upper.calls.back(), std::make_pair(1000.0, -1.0));

  // The Starting bar works on the same scale.
  f.bars.HScroll4->setValue(300);
  EXPECT_EQ(f.bars.Text10->text(), "Starting 300");
  EXPECT_EQ(f.lower.calls.back(), std::make_pair(600.0, -1.0));
}

TEST(ReplayBars, RedrawBarMovedToZeroRestsAtOne) {
  Bars f;
  f.StartUp();
  f.points = 2000;
  f.bars.HScroll1->setValue(0);
  EXPECT_EQ(f.bars.HScroll1->value(), 1);
  EXPECT_EQ(f.bars.Text3->text(), "Redraw  0");
  // The bar's own event for 1 ran inside, then this call went on with 0.
  ASSERT_GE(f.upper.calls.size(), 3u);
  EXPECT_EQ(f.upper.calls[f.upper.calls.size() - 2], std::make_pair(2.0, -1.0));
  EXPECT_EQ(f.upper.calls.back(), std::make_pair(0.0, -1.0));
}

TEST(ReplayBars, SpeedStepDelayAndAutoRotationText) {
  struct Case {
    int position;
    double dataMode;
    double step;
    double delay;
    const char* text;
  };
  const Case cases[] = {
      {16, 0, 65536, 25.61, "Redraw speed 65536"},
      {0, 0, 1, 0.01, "Redraw speed 1"},
      {9, 0, 512, 8.11, "Redraw speed 512"},
      {16, 1, 65536, 25.61, "Auto-Rotation  25.6 "},
      {0, 2, 1, 0.01, "Auto-Rotation  0.01 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Bars f;
    f.choice.setDataMode(c.dataMode);
    f.bars.HScroll2->setValue(c.position);
    HScroll2_Change(f.cx);
    EXPECT_EQ(f.step, c.step);
    EXPECT_DOUBLE_EQ(f.opt.RotAnimDelay, c.delay);
    EXPECT_EQ(f.bars.Text2->text(), c.text);
  }
}

TEST(ReplayBars, FrozenReplayGoesOnFromTheLastIndex) {
  struct Case {
    double points;
    const char* text;
  };
  // With no data the box keeps the bar's position instead of dividing by
  // the empty buffer's size.
  const Case cases[] = {{2000, "Redraw  250"}, {0, "Redraw  1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Bars f;
    f.points = c.points;
    f.frozen = 1;
    f.upper.last = 500;
    HScroll1_Change(f.cx);
    EXPECT_EQ(f.bars.Text3->text(), c.text);
    ASSERT_EQ(f.upper.calls.size(), 2u);
    EXPECT_EQ(f.upper.calls[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(f.upper.calls[1], std::make_pair(500.0, -1.0));
  }
}

}  // namespace
}  // namespace qel::app
