// The interactive watch under Xvfb when the workbook is saved anew as a file
// that is slow to read, then as one the reader refuses: the window goes on
// answering its timers while the slow file is read off its thread, and the
// refused file is read once, not again at every look of the watch.
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/program.h"
#include "app/program_probe.h"
#include "workbook/workbook_file.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

TEST(WatchUnderXvfb, ASlowFileIsReadWhileTheWindowAnswersAndARefusedOneOnce) {
  EnsureApplication();
  DemoProgram demo("watch_slow_xvfb");
  Program& program = demo.program;
  const std::filesystem::path& folder = demo.folder.path;
  bool asked = false;
  KeepInteractiveMode(program, demo.settings, asked);

  // The reader is slow while asked to be: it lasts until the GUI thread has
  // answered 25 ticks of the test's timer (20 s at most).
  std::atomic<bool> slow{false}, reading{false};
  std::atomic<int> ticks{0}, reads{0};
  app::test::ProgramProbe::setWorkbookFileReader(program, [&](const std::filesystem::path& file, const ReadStop&) {
    ++reads;
    if (slow) {
      reading = true;
      const int from = ticks;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(qel::test::ScaledMs(20'000));
      while (ticks - from < 25 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      reading = false;
    }
    return LoadWorkbookFile(file);
  });
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QString statusWhileReading;
  QTimer beat;
  beat.setInterval(20);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    if (reading) {
      if (sinceTick.isValid()) longestGap = std::max(longestGap, sinceTick.elapsed());
      statusWhileReading = program.window().statusText();
      // To look at: the window while it reads, kept where the variable says.
      const QString shots = qEnvironmentVariable("QEL_READ_SHOTS_DIR");
      if (ticks == 10 && !shots.isEmpty()) {
        program.window().grab().save(shots + "/reading_status.png");
        sinceTick.invalidate();
        ++ticks;
        return;
      }
      ++ticks;
    }
    sinceTick.restart();
  });
  beat.start();
  program.Main();
  EXPECT_TRUE(asked);
  ASSERT_TRUE(TurnUntil([&] { return TraceLines(folder) >= 1; }, 120));
  TurnUntil([] { return false; }, 2);

  // Saved anew, slow to read: the watch reads it while the window answers,
  // then runs it.
  slow = true;
  const int readsBefore = reads;
  const std::string command = std::string("/usr/bin/python3 ") + QEL_CHANGE_CURRENT_SCRIPT + " \"" +
                              (folder / "demo.xlsx").string() + "\" 7";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(TurnUntil([&] { return AnyPlotFileHolds(folder, "DemoHall  Hall\xA0" "1.5\xA0kW  7  300"); }, 120));
  slow = false;
  EXPECT_EQ(reads, readsBefore + 1);
  EXPECT_GE(ticks, 25);
  EXPECT_EQ(statusWhileReading, "Reading the workbook demo.xlsx ...");
  std::cout << "longest gap between the GUI thread's ticks during the slow read: " << longestGap << " ms\n";

  // Saved anew as a file no reader takes: read once, then left alone while
  // the watch keeps looking.
  const int runs = TraceLines(folder);
  {
    std::ofstream out(folder / "demo.xlsx.saving", std::ios::binary);
    out << "not a workbook";
  }
  std::filesystem::rename(folder / "demo.xlsx.saving", folder / "demo.xlsx");
  const int readsBeforeRefusal = reads;
  ASSERT_TRUE(TurnUntil([&] { return reads > readsBeforeRefusal; }, 20));
  TurnUntil([] { return false; }, 3);
  EXPECT_EQ(reads, readsBeforeRefusal + 1);
  EXPECT_EQ(TraceLines(folder), runs);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(program.port().warnings().join('\n').contains("demo.xlsx"));
}

}  // namespace
}  // namespace qel::app::xvfb
