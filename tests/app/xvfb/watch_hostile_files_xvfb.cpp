// The interactive watch under Xvfb when the watched workbook is replaced by
// each hostile .xlsx file in turn (the reader benchmark's files), then by the
// demo again: the program lives on, reads or refuses each file once, stays
// within its memory, and runs the demo at the end. How long the GUI thread
// went without answering its timer, and the peak memory, are printed per
// file, to be read beside the machine's load; they are not asserted.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/program.h"
#include "app/program_probe.h"
#include "hostile_files.h"
#include "workbook/workbook_file.h"
#include "support/sanitizer_heap.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

// A field of /proc/self/status in KiB (VmHWM: the peak since the last reset).
long StatusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts the peak of VmHWM again from the present use.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct HostileKind {
  std::string name;
  std::function<void(const std::filesystem::path&)> write;
};

std::vector<HostileKind> Kinds() {
  using namespace hostile;
  return {
      {"chain", [](const auto& f) { ChainOfFormulas(f, 130'000); }},
      {"attribute", [](const auto& f) { HugeAttribute(f, 16 * kMiB); }},
      {"shared_text", [](const auto& f) { HugeSharedText(f, 500 * kMiB); }},
      {"nested", [](const auto& f) { DeepNesting(f, 10'000'000); }},
      {"parentheses", [](const auto& f) { DeepParentheses(f, 16'000); }},
      {"whole_sheet", [](const auto& f) { WholeSheetSum(f); }},
      {"sums", [](const auto& f) { SumsOverFormulas(f); }},
      {"long_formulas", [](const auto& f) { LongFormulas(f, 3'000); }},
      {"shared_followers", [](const auto& f) { SharedFollowers(f); }},
      {"sheets", [](const auto& f) { ManySheets(f, 15'000'000); }},
      {"one_part", [](const auto& f) { SheetsOnOnePart(f, 100); }},
      {"long_results", [](const auto& f) { ResultsOfOneLongText(f, 10'000); }},
      {"doubling", [](const auto& f) { DoublingThenReferences(f, 9'990); }},
      {"mmult", [](const auto& f) { MatrixProducts(f, 1'000, 1'000); }},
  };
}

// Puts a copy of source in place of the watched file at once, as an editor
// that saves beside and renames does.
void Replace(const std::filesystem::path& source, const std::filesystem::path& watched) {
  const std::filesystem::path saving = watched.string() + ".saving";
  std::filesystem::copy_file(source, saving, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(saving, watched);
}

TEST(WatchUnderXvfb, EachHostileWorkbookIsReadOrRefusedOnceAndTheProgramLivesOn) {
  EnsureApplication();
  DemoProgram demo("watch_hostile_xvfb");
  Program& program = demo.program;
  const std::filesystem::path& folder = demo.folder.path;
  const std::filesystem::path watched = folder / "demo.xlsx";

  // The files, written before the program starts.
  const std::filesystem::path hostileFolder = folder / "hostile";
  std::filesystem::create_directories(hostileFolder);
  std::filesystem::copy_file(QEL_DEMO_WORKBOOK, hostileFolder / "demo.xlsx");
  std::vector<HostileKind> kinds = Kinds();
  for (const HostileKind& k : kinds) k.write(hostileFolder / (k.name + ".xlsx"));

  bool asked = false;
  KeepInteractiveMode(program, demo.settings, asked);
  std::atomic<int> reads{0};
  std::atomic<bool> reading{false};
  app::test::ProgramProbe::setWorkbookFileReader(program, [&](const std::filesystem::path& file, const ReadStop&) {
    ++reads;
    reading = true;
    struct Done {
      std::atomic<bool>& flag;
      ~Done() { flag = false; }
    } done{reading};
    return LoadWorkbookFile(file);
  });

  // The GUI thread's timer: the longest gap between two of its ticks.
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer beat;
  beat.setInterval(20);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    if (sinceTick.isValid()) longestGap = std::max(longestGap, sinceTick.elapsed());
    sinceTick.restart();
  });
  // A workbook read that holds no case brings a box asking for another one:
  // it is noted, and answered Retry once the next file is in place, as a
  // person would.
  QStringList boxes;
  bool nextInPlace = false;
  qsizetype boxesAtPlacing = 0;
  QTimer answerer;
  answerer.setInterval(50);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (!box->property("noted").isValid()) {
      box->setProperty("noted", boxes.size());
      boxes << box->windowTitle() + ": " + box->text();
      std::printf("box: %s\n", boxes.back().toStdString().c_str());
      std::fflush(stdout);
    }
    // Only a box that came before the file was put in place is answered.
    if (!nextInPlace || box->property("noted").toInt() >= boxesAtPlacing ||
        box->button(QMessageBox::Retry) == nullptr)
      return;
    nextInPlace = false;
    box->button(QMessageBox::Retry)->click();
  });

  program.Main();
  EXPECT_TRUE(asked);
  ASSERT_TRUE(TurnUntil([&] { return TraceLines(folder) >= 1; }, 120));
  TurnUntil([] { return false; }, 2);
  beat.start();
  answerer.start();
  const long startKiB = StatusKiB("VmRSS");
  std::printf("load average at the start: %s", ReadFile("/proc/loadavg").c_str());
  std::printf("%-18s %-8s %10s %10s %8s  %s\n", "file", "outcome", "gap_ms", "peak_MiB", "boxes", "warning");

  // The files are put in place one after the other by a timer, since a box
  // left open runs its own event loop: each is read once, the read ends,
  // the watch goes on a few seconds more; then the demo is put back.
  std::size_t current = 0;
  bool placed = false, finished = false;
  int readsBefore = 0, boxesBefore = 0, runs = 0;
  QStringList warningsBefore;
  QElapsedTimer sincePlaced, sinceRead;
  QTimer step;
  step.setInterval(100);
  QObject::connect(&step, &QTimer::timeout, [&] {
    if (finished) return;
    if (!placed) {
      readsBefore = reads;
      warningsBefore = program.port().warnings();
      boxesBefore = static_cast<int>(boxes.size());
      runs = TraceLines(folder);
      ResetPeak();
      longestGap = 0;
      sinceTick.restart();
      const bool demoBack = current == kinds.size();
      Replace(hostileFolder / (demoBack ? std::string("demo.xlsx") : kinds[current].name + ".xlsx"), watched);
      nextInPlace = true;
      boxesAtPlacing = boxes.size();
      placed = true;
      sincePlaced.start();
      sinceRead.invalidate();
      return;
    }
    if (current == kinds.size()) {
      // The demo saved back is read and run.
      const bool ran = TraceLines(folder) > runs;
      if (!ran && sincePlaced.elapsed() < qel::test::ScaledMs(120'000)) return;
      EXPECT_TRUE(ran) << "the demo put back was not run";
      std::printf("demo back: %s, longest gap %lld ms\n", ran ? "run" : "NOT run",
                  static_cast<long long>(longestGap));
      finished = true;
      return;
    }
    const std::string& name = kinds[current].name;
    const bool readEnded = reads > readsBefore && !reading;
    if (readEnded && !sinceRead.isValid()) sinceRead.start();
    if (!readEnded && sincePlaced.elapsed() < qel::test::ScaledMs(60'000)) return;
    if (readEnded && sinceRead.elapsed() < qel::test::ScaledMs(3'000)) return;
    EXPECT_TRUE(readEnded) << name << ": not read within a minute";
    EXPECT_EQ(reads, readsBefore + 1) << name;
    const long peakKiB = StatusKiB("VmHWM");
    QStringList told = boxes.mid(boxesBefore);
    for (const QString& w : program.port().warnings())
      if (!warningsBefore.contains(w)) told << "log: " + w;
    const bool refused = told.join('\n').contains("cannot read the workbook");
    std::printf("%-18s %-8s %10lld %10ld %8d  %s\n", name.c_str(), refused ? "refused" : "read",
                static_cast<long long>(longestGap), peakKiB / 1024, static_cast<int>(boxes.size()) - boxesBefore,
                told.join(" | ").toStdString().c_str());
    std::fflush(stdout);
    // Memory bounded: the read of a file keeps within 256 MB of what the
    // program held before (and of the sanitizer's quarantine of freed
    // blocks, when its heap is the one in use).
    EXPECT_LT(peakKiB - startKiB, 256 * 1024 + (qel::test::kSanitizerHeap ? qel::test::kSanitizerQuarantineKiB : 0)) << name;
    ++current;
    placed = false;
  });
  step.start();
  EXPECT_TRUE(TurnUntil([&] { return finished; }, 900));
  std::printf("load average at the end: %s", ReadFile("/proc/loadavg").c_str());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qel::app::xvfb
