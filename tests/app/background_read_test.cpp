// The program reads its workbook file off the GUI thread, on Qt's offscreen
// platform: while a slow read lasts, the GUI thread keeps answering its
// timers, the status bar says that the workbook is being read, and a
// second request starts nothing; the run then goes on as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/demo_copy.h"
#include "app/program.h"
#include "app/program_probe.h"
#include "ui/modal_driver.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/qt_app.h"
#include "workbook/workbook_file.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;
using ui::test::WhenModalShows;

TEST(ProgramRead, TheWorkbookIsReadOffTheGuiThreadWhileTheWindowAnswers) {
  EnsureApplication();
  MemorySettingsStore settings;
  const std::filesystem::path folder = test::DemoCopyFolder("qel_background_read", settings);
  Program program(settings, "", Unattended{});
  program.FormLoad();

  // The read lasts until the GUI thread has answered five ticks of its
  // timer; on the GUI thread itself it would wait for them in vain (20 s).
  constexpr int kTicks = 5;
  std::atomic<int> ticks{0};
  std::atomic<bool> reading{false};
  int reads = 0;
  std::thread::id readThread;
  app::test::ProgramProbe::setWorkbookFileReader(program, [&](const std::filesystem::path& file, const ReadStop&) {
    ++reads;
    readThread = std::this_thread::get_id();
    reading = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ticks < kTicks && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    reading = false;
    return LoadWorkbookFile(file);
  });

  QString statusDuringRead;
  bool secondRefused = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!reading) return;
    if (ticks == 0) {
      statusDuringRead = program.window().statusText();
      secondRefused = !program.RequestRun();
    }
    ++ticks;
  });
  timer.start();
  WhenModalShows([&](QWidget* w) {
    auto* chooser = dynamic_cast<ui::PlotChooserDialog*>(w);
    ASSERT_NE(chooser, nullptr);
    chooser->Combo2()->setCurrentIndex(chooser->Combo2()->findText("19 Sputtering (m/s)"));
    chooser->Command10()->click();
  });
  EXPECT_TRUE(program.RequestRun());
  unsetenv("QELOMBIX_WORKBOOK");

  EXPECT_EQ(reads, 1);
  EXPECT_NE(readThread, std::this_thread::get_id());
  EXPECT_GE(ticks, kTicks);
  EXPECT_EQ(statusDuringRead, "Reading the workbook demo.xlsx ...");
  EXPECT_TRUE(secondRefused);
  // The run went on from the read: its result file, its status text.
  int plotFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find("plot19") != std::string::npos) ++plotFiles;
  EXPECT_EQ(plotFiles, 1);
  EXPECT_TRUE(program.window().statusText().startsWith("Model: \"Demo spacecraft"))
      << program.window().statusText().toStdString();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qel::app
