// The workbook watch in the interactive mode, end to end under Xvfb: the
// running program reads the demo workbook, and when the workbook is saved
// anew with the thruster's discharge current changed, it reads and runs the
// case again on its own; the new result file shows the new current.
#include <QTimer>
#include <cstdlib>

#include "app/program.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

// The database row of the demo's thruster as a result file lists it (the
// blanks inside a cell are no-break spaces).
std::string ThrusterRow(const std::string& amperes) {
  return "DemoHall  Hall\xA0" "1.5\xA0kW  " + amperes + "  300";
}

TEST(InteractiveWatchUnderXvfb, AWorkbookSavedAnewIsReadAndRunAgain) {
  EnsureApplication();
  DemoProgram demo("watch_xvfb");
  Program& program = demo.program;
  const DemoFolder& folder = demo.folder;
  // The stored options: the interactive mode on; the start-up asks whether
  // to keep it: yes.
  bool asked = false;
  KeepInteractiveMode(program, demo.settings, asked);
  program.Main();
  EXPECT_TRUE(asked);

  // The first run; then nothing while the file stays as it is: the watch's
  // first looks find the workbook as the run read it.
  ASSERT_TRUE(TurnUntil([&] { return TraceLines(folder.path) >= 1; }, 120));
  TurnUntil([] { return false; }, 3);
  const int runs = TraceLines(folder.path);
  ASSERT_EQ(runs, 1);
  TurnUntil([] { return false; }, 2);
  ASSERT_EQ(TraceLines(folder.path), runs);
  ASSERT_TRUE(AnyPlotFileHolds(folder.path, ThrusterRow("5")));

  // Saved anew with 7 A in place of 5 A.
  const std::string command = std::string("/usr/bin/python3 ") + QEL_CHANGE_CURRENT_SCRIPT + " \"" +
                              (folder.path / "demo.xlsx").string() + "\" 7";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(TurnUntil([&] { return AnyPlotFileHolds(folder.path, ThrusterRow("7")); }, 120));
  EXPECT_EQ(TraceLines(folder.path), runs + 1);
  // The newest trace line is the new run's, with its larger erosion.
  const std::string trace = ReadFile(folder.path / "QelTraceResults.txt");
  const std::size_t end1 = trace.find('\n');
  const std::string newest = trace.substr(0, end1);
  const std::string previous = trace.substr(end1 + 1, trace.find('\n', end1 + 1) - end1 - 1);
  ASSERT_NE(newest.find("Scale"), std::string::npos) << newest;
  ASSERT_NE(previous.find("Scale"), std::string::npos) << previous;
  EXPECT_NE(newest.substr(newest.find("Scale"), 30), previous.substr(previous.find("Scale"), 30)) << newest;
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace qel::app::xvfb
