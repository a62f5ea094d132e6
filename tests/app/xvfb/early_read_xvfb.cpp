// The program's start under Xvfb: the workbook is read while the window is
// shown and its view made, before the first activation asks for it, and the
// first run uses that read instead of reading the file again.
#include <atomic>
#include <chrono>
#include <thread>

#include "app/program.h"
#include "app/program_probe.h"
#include "workbook/workbook_file.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

TEST(StartUnderXvfb, TheWorkbookIsReadWhileTheWindowIsMadeAndOnlyOnce) {
  EnsureApplication();
  DemoProgram demo("early_read_xvfb");
  Program& program = demo.program;

  // The reader holds until released, so that the test sees it under way
  // while no event has been handled yet.
  std::atomic<int> reads{0};
  std::atomic<bool> entered{false}, release{false};
  app::test::ProgramProbe::setWorkbookFileReader(program, [&](const std::filesystem::path& file, const ReadStop&) {
    ++reads;
    entered = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(qel::test::ScaledMs(20'000));
    while (!release && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return LoadWorkbookFile(file);
  });
  program.Main();
  // The window is made and shown; its first activation, which asks for the
  // read, waits for the event loop, which has not turned yet.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(qel::test::ScaledMs(10'000));
  while (!entered && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(entered);
  release = true;

  ASSERT_TRUE(TurnUntil([&] { return TraceLines(demo.folder.path) >= 1; }, 120));
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(AnyPlotFileHolds(demo.folder.path, "DemoHall"));
}

}  // namespace
}  // namespace qel::app::xvfb
