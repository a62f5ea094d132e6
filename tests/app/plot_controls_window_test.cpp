// The re-plot and the plot buttons on the program's window (offscreen): the
// status bar's press reaches the chooser hook, "Auto Rotation" steps the
// view's data mode and moves the real redraw-speed bar, whose handler
// writes its box, and "Reset" asks the view for its scene again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/plot_button_row.h"
#include "ui/qt_app.h"
#include "ui/replay_bars.h"
#include "ui/status_bar_panels.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

TEST(PlotControlsWindow, PressOpensTheChooserAndAutoRotationMovesTheSpeedBar) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ui::MainWindow& w = program.window();
  int chooser = 0;
  program.plotControls().showChooser = [&] {
    ++chooser;
    return 0.0;
  };

  ui::StatusBarPanels& bar = *w.statusPanels();
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(bar.mapToGlobal(QPoint(4, 4))), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&bar, &right);
  EXPECT_EQ(chooser, 1);
  EXPECT_EQ(w.statusText(), "Model: \"\" Click here to re-Plot");
  EXPECT_EQ(bar.hint().toStdString(), kReplotHint);
  EXPECT_EQ(program.plotControls().state.statusBarMark, "busy");

  ui::PlotButtonRow& b = *w.plotButtons();
  QScrollBar* speed = w.replayBars()->HScroll2;
  std::vector<int> speeds;
  for (int i = 0; i < 3; ++i) {
    b.Command8->click();
    speeds.push_back(speed->value());
    if (i == 0) {
      EXPECT_TRUE(w.replayBars()->Text2->text().startsWith("Auto-Rotation ")) << w.replayBars()->Text2->text().toStdString();
    }
  }
  EXPECT_EQ(speeds, (std::vector<int>{0, 0, 9}));
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).choice().dataMode(), 0);
  EXPECT_EQ(w.replayBars()->Text2->text(), "Redraw speed 512");
  EXPECT_EQ(b.Command8->toolTip(), "Mean data only");

  b.Command9->click();
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).SceneState, 2);
  b.Command6->click();
  EXPECT_EQ(program.plotControls().state.command6Mark, "demo");
}

}  // namespace
}  // namespace qel::app
