// The program's run on the demo workbook with the real plot chooser, on
// Qt's offscreen platform: the chooser answered through its dialog, the
// result files written beside the workbook, the status text after the run,
// and requests refused while the run goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/demo_copy.h"
#include "app/program.h"
#include "ui/modal_driver.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;
using ui::test::WhenModalShows;

TEST(ProgramRun, TheChooserStartsTheRunAndRequestsDuringItStartNothing) {
  EnsureApplication();
  MemorySettingsStore settings;
  const std::filesystem::path folder = test::DemoCopyFolder("qel_program_run", settings);
  Program program(settings, "", Unattended{});
  program.FormLoad();

  bool chooserShown = false, pressRefused = false, updateRefused = false;
  // The status bar's own press during the run opens no second chooser.
  int replotChooser = 0;
  program.plotControls().showChooser = [&] {
    ++replotChooser;
    return 22.0;
  };
  QString statusAfterBarPress;
  // The vector switch of an earlier view's data starts again at the hand-over.
  program.plotControls().state.command7Mark = "CheckPLOTvectorsNb";
  program.plotControls().state.vectorsShown = true;
  QString statusDuringRun;
  WhenModalShows([&](QWidget* w) {
    auto* chooser = dynamic_cast<ui::PlotChooserDialog*>(w);
    ASSERT_NE(chooser, nullptr);
    chooserShown = true;
    // A press on the status bar and the menu's re-read while the run waits
    // for its plot.
    pressRefused = !program.RequestRun();
    statusDuringRun = program.window().statusText();
    StatusBar1_MouseDown(program.plotControls(), 2, 0);
    statusAfterBarPress = program.window().statusText();
    program.window().menus().mnuUpdateExcel->trigger();
    updateRefused = program.window().statusText() == kRunGoingOnText;
    chooser->Combo2()->setCurrentIndex(chooser->Combo2()->findText("19 Sputtering (m/s)"));
    chooser->Command10()->click();
  });
  EXPECT_TRUE(program.RequestRun());
  unsetenv("QELOMBIX_WORKBOOK");

  EXPECT_TRUE(chooserShown);
  EXPECT_TRUE(pressRefused);
  EXPECT_EQ(statusDuringRun, kRunGoingOnText);
  EXPECT_TRUE(updateRefused);
  EXPECT_EQ(replotChooser, 0);
  EXPECT_EQ(program.plotControls().state.command7Mark, "");
  EXPECT_FALSE(program.plotControls().state.vectorsShown);
  EXPECT_GT(program.plotControls().state.linesFilled, 0);
  EXPECT_EQ(statusAfterBarPress, kRunGoingOnText);
  int plotFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find("plot19") != std::string::npos) ++plotFiles;
  EXPECT_EQ(plotFiles, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "QelTraceResults.txt"));
  EXPECT_TRUE(program.window().statusText().startsWith("Model: \"Demo spacecraft"))
      << program.window().statusText().toStdString();
  EXPECT_TRUE(program.window().statusText().endsWith("Click here to re-Plot"));
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qel::app
