// The window's first activation on Qt's offscreen platform: after the first
// read of the demo workbook it does what every activation does, so the
// "Run Demo" button's mark is cleared and a plot number still set once the
// run has ended is re-plotted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/demo_copy.h"
#include "app/program.h"
#include "app/program_probe.h"
#include "ui/modal_driver.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;
using ui::test::WhenModalShows;

struct ActivationCase {
  const char* name;
  ReplotAsk plotSetDuringRun;  // a re-plot of it follows
  const char* titleAfter;   // what the view's title then names
};

class FirstActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(FirstActivation, ClearsTheDemoMarkAndReplotsAPlotStillSet) {
  const ActivationCase& c = GetParam();
  EnsureApplication();
  MemorySettingsStore settings;
  test::DemoCopyFolder(std::string("qel_first_activation_") + c.name, settings);
  Program program(settings, "", Unattended{});
  program.FormLoad();
  PlotControlContext& controls = program.plotControls();
  // "Run Demo" was pressed before: the first activation clears its mark.
  controls.state.command6Mark = "demo";
  // The chooser answers plot 13; once the run has taken it, a plot number
  // is set again, as a status-bar press would set it.
  QTimer setPlot;
  setPlot.setInterval(0);
  QObject::connect(&setPlot, &QTimer::timeout, [&] {
    if (controls.record.indexPlotComputed != 13) return;
    if (c.plotSetDuringRun) controls.display.askReplot(*c.plotSetDuringRun);
    setPlot.stop();
  });
  WhenModalShows([&](QWidget* w) {
    auto* chooser = dynamic_cast<ui::PlotChooserDialog*>(w);
    ASSERT_NE(chooser, nullptr);
    chooser->Combo2()->setCurrentIndex(chooser->Combo2()->findText("13 Density (m-3)"));
    chooser->Command10()->click();
    setPlot.start();
  });
  program.FormActivate();
  unsetenv("QELOMBIX_WORKBOOK");

  EXPECT_EQ(controls.state.command6Mark, "");
  EXPECT_EQ(controls.record.indexPlotComputed, 13);
  EXPECT_NE(app::test::ProgramProbe::viewState(program).dataTitle.find(c.titleAfter), Text::npos) << app::test::ProgramProbe::viewState(program).dataTitle;
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, FirstActivation,
                         ::testing::Values(ActivationCase{"NoPlotSet", std::nullopt, "Density"},
                                           ActivationCase{"PlotSet", 22, "Heatflux"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::app
