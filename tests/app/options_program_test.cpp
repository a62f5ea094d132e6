// The options panel in the program's window: the Enter key closes it when
// it shows, and "Factory Settings" leaves the run's own state alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/plot_chooser.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

void PressEnter(QWidget* target) {
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

TEST(OptionsInTheWindow, EnterClosesTheShownPanelAfterReadingItAndDoesNothingElse) {
  ui::test::EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ui::OptionsPanel& panel = program.options().panel();
  EXPECT_TRUE(panel.isHidden());
  // Hidden: Enter reads nothing.
  panel.Text4[2]->setText("4");
  PressEnter(panel.Text4[2]);
  EXPECT_EQ(program.displayOptions().ThicknessLineAxis, 1);
  program.options().Show();
  EXPECT_FALSE(panel.isHidden());
  PressEnter(panel.Text4[2]);
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(program.displayOptions().ThicknessLineAxis, 4);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).ThicknessLineAxis, 4);
  EXPECT_EQ(app::test::ProgramProbe::formKeys(program).LastKeyCode, 0);
}

TEST(OptionsInTheWindow, FactorySettingsRestoreTheDisplayOptionsOnly) {
  ui::test::EnsureApplication();
  MemorySettingsStore settings;
  settings.SaveSetting("Use", "Set03.00", "1");  // no axes
  settings.SaveSetting("Use", "Set27.00", "90");  // the background's green
  Program program(settings, "", Unattended{});
  program.FormLoad();
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).NoPlotAxis, 1);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).Colour[16], 90);
  const double runDone = app::test::ProgramProbe::linkOutputs(program).RunDoneTime;
  // A special-features directive typed in the plot chooser goes too.
  program.plotChooser().dialog().Text1()->setText("G");
  ASSERT_FALSE(program.plotChooser().directive().empty());
  program.options().Show();
  program.options().panel().Command3->click();
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).NoPlotAxis, 0);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).Colour[16], 20);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).ThicknessLinePlot, 1);
  // The run's state stays: the display mode set at load, the run's times.
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).choice().rectoVersoMode(), 1);
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).RunDoneTime, runDone);
  EXPECT_FALSE(program.options().panel().isHidden());
  // The option array itself is not written.
  EXPECT_EQ(settings.GetSetting("Use", "Set03.00", ""), "1");
  EXPECT_EQ(app::test::ProgramProbe::KeywordBoxText(program), "MAX");
  EXPECT_EQ(program.plotChooser().directive(), "");
}

}  // namespace
}  // namespace qel::app
