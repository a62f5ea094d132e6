// The calculation helper's life: it ends with its program, its children end
// with it, its own end is seen at once, an answer it gave whole is taken
// however it then ends, the wall-clock limit ends only a helper that does
// no work (also where /proc cannot be read), a leak of its own fails its
// answer under the address sanitizer, the shipped helper misbehaves at no
// one's asking, and it is sent only the cells its formulas reach.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "calc_contract/calc_limits.h"
#include "stand_in_helper.h"
#include "support/sanitizer_heap.h"
#include "watchdog.h"
#include "workbook/calc_helper.h"
#include "workbook/calc_request.h"
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {

using calc_contract::CalcHelperSettings;
using calc_contract::kCalcExitLeak;

namespace {

using test::StandInHelper;
using test::Watchdog;

// Deadlines that only a hang reaches.
constexpr auto kHang = std::chrono::seconds(20);

// Sets an environment variable while it lives.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~Variable() { unsetenv(name_); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
};

// A process ended (reaped, or dead and not yet reaped by whoever took it).
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
}
// Whether the process is gone before the deadline.
bool GoneWithin(pid_t pid, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!Gone(pid)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
// The process id a file holds, once it holds one; 0 at the deadline.
pid_t PidIn(const std::filesystem::path& file, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::ifstream in(file);
    long pid = 0;
    if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
    if (std::chrono::steady_clock::now() >= end) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
// Ends a process a failed test left behind.
void EndIfLeft(pid_t pid) {
  if (pid > 0 && !Gone(pid)) ::kill(pid, SIGKILL);
}

std::filesystem::path Script(const TempFolder& dir, const std::string& name, const std::string& body) {
  const auto script = dir / name;
  WriteBytes(script, "#!/bin/sh\n" + body);
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// A1 = 2 saved, C1 = A1+1 saved without a result.
std::filesystem::path SmallWorkbook(const TempFolder& dir) {
  const auto file = dir / "small.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c>"
                                        "<c r=\"C1\"><f>A1+1</f></c></row></sheetData>")));
  return file;
}

std::string AllWarnings(const WorkbookModel& m) {
  std::string all;
  for (const std::string& w : m.warnings) all += w + "\n";
  return all;
}

// No cell at all, for a helper that never gets so far.
class NoCells : public CalcCellSource {
 public:
  void select(const calc_contract::CalcReach&, const ReadStop*) override {}
  void next(std::vector<calc_contract::CalcValueCell>&) override {}
};

// The children a process has, as /proc tells them; none where it cannot.
std::string ChildrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The helper waiting ("hang") or using processor time as a calculation
// does ("spin"), with no child of its own, when its program is killed.
TEST(CalcHelperLife, AProgramKilledWhileItsHelperWorksLeavesNoHelper) {
  for (const char* work : {"hang", "spin"}) {
    TempFolder dir;
    const auto pidFile = dir / "helper.pid";
    const Variable fault("QELOMBIX_CALC_FAULT", work);
    const Variable told("QELOMBIX_CALC_PID_FILE", pidFile.string());
    const std::filesystem::path helper = StandInHelper();
    // The program: it runs the helper, with no limit of time it could reach.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      calc_contract::CalcRequest request;
      request.columns = 1024;
      request.sheetNames = {"S"};
      request.pending = {{0, 1, 1, "1+1"}};
      CalcHelperSettings settings;
      settings.wallClock = std::chrono::hours(1);
      settings.cpuSeconds = 3600;
      NoCells cells;
      RunCalcHelper(helper, request, cells, settings, nullptr);
      std::_Exit(0);
    }
    const pid_t helperPid = PidIn(pidFile, kHang);
    const std::string children = helperPid != 0 ? ChildrenOf(helperPid) : "";
    ::kill(program, SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ::waitpid(program, nullptr, 0);
    ASSERT_NE(helperPid, 0) << work << ": the helper never started";
    EXPECT_EQ(children, "") << work;
    EXPECT_TRUE(GoneWithin(helperPid, kHang))
        << work << ": the helper " << helperPid << " still runs " << kHang.count() << " s after its program was killed";
    const auto after = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("%s: the helper was gone %.3f s after its program was killed\n", work, after);
    EndIfLeft(helperPid);
  }
}

// A program that ended before its helper asked to end with it: the
// helper's parent is another process by then, and it ends at once with its
// code for that, reading nothing.
TEST(CalcHelperLife, AHelperWhoseProgramEndedBeforeItStartedEndsAtOnce) {
  const FoundCalcHelper found = FindCalcHelper();
  ASSERT_TRUE(found.path) << found.missing;
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) std::_Exit(0);
  ::waitpid(ended, nullptr, 0);
  const pid_t helper = ::fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) {
    const std::string program = std::to_string(ended);
    ::execl(found.path->c_str(), found.path->c_str(), "64", "1", program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  const Watchdog watchdog(kHang, "the helper of an ended program never ended");
  int status = 0;
  ::waitpid(helper, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), calc_contract::kCalcExitUsage);
}

// The helper ends at once (code 7) and leaves a child that holds the
// socket: the read ends with the helper's own end, and the child with it.
TEST(CalcHelperLife, AHelperThatEndsIsSeenAtOnceAndItsChildEndsWithIt) {
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  const auto childFile = dir / "child.pid";
  const auto script = Script(dir, "leaving-helper", "sleep 300 &\necho $! > '" + childFile.string() + "'\nexit 7\n");
  WorkbookReadControl control;
  control.calc.helper = script;
  const WorkbookModel m = LoadWorkbookFile(file, control);
  const pid_t child = PidIn(childFile, kHang);
  ASSERT_NE(child, 0);
  EXPECT_TRUE(GoneWithin(child, kHang)) << "the helper's child " << child << " outlived the read";
  EndIfLeft(child);
  EXPECT_EQ(ValueAt(m, 1, 3), "#VALUE!");
  ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
  // Missed, the helper's end would be told as the wall-clock limit's.
  EXPECT_TRUE(m.warnings[0].ends_with(script.string() + " ended with code 7 without an answer")) << m.warnings[0];
}

// Each helper answers, after some work or before an end that does not
// come; the read takes its answer.
TEST(CalcHelperLife, AHelperThatAnswersIsTakenHoweverItThenEndsAndHoweverLongItWorks) {
  struct Case {
    const char* fault;
    int wallMs;
    const char* why;
  };
  const Case cases[] = {
      // Answers whole, then waits for ever.
      {"linger", 10'000, "an answer given whole is taken without the helper's end"},
      // Spends 1.5 s of processor time before it answers: more than the
      // wall-clock limit, which ends only a helper that does no work (on a
      // busy machine a second holds processor time enough for the watch).
      {"calculate", 1'000, "a helper that works is not ended by the wall clock"},
  };
  // A helper that lingers is reaped only once its group is killed.
  const Watchdog watchdog(std::chrono::seconds(120),
                          "the read waits on a helper that answered whole and never ends (linger): its group is "
                          "not killed after its answer");
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  for (const Case& c : cases) {
    const Variable fault("QELOMBIX_CALC_FAULT", c.fault);
    WorkbookReadControl control;
    control.calc.helper = StandInHelper();
    control.calc.wallClock = std::chrono::milliseconds(c.wallMs);
    const WorkbookModel m = LoadWorkbookFile(file, control);
    EXPECT_EQ(ValueAt(m, 1, 3), "3") << c.fault << ": " << c.why;
    EXPECT_TRUE(m.warnings.empty()) << c.fault << ": " << AllWarnings(m);
  }
}

// A clock that cannot be read, as where /proc is not mounted.
std::optional<std::uint64_t> Unreadable(pid_t) { return std::nullopt; }

// Where /proc cannot be read, the helper's own processor clock shows that
// it works, and one that sleeps is still ended; where no clock can be read
// either, only the bytes are watched, and the warning says no more.
TEST(CalcHelperLife, WithoutProcTheHelpersOwnClockShowsItsWorkAndTheWarningSaysOnlyWhatWasWatched) {
  struct Case {
    const char* fault;
    bool ownClock;      // the helper's own clock read (the group's never)
    std::string ended;  // the warning's end; "" where it answers
  };
  const Case cases[] = {
      // 1.5 s of processor time, past the wall-clock limit of 1 s.
      {"calculate", true, ""},
      {"sleep", true, "did no work for its limit of 1 s (used no processor time, passed no byte) and was ended"},
      {"calculate", false, "passed no byte for its limit of 1 s and was ended (its processor time could not be read)"},
  };
  // A1 = 2, C1 = A1+1.
  WorkbookModel model;
  model.sheets.resize(1);
  model.sheets[0].name = "S";
  model.sheets[0].put(1, 1, {CellKind::Number, 2, "", ""});
  model.sheets[0].put(1, 3, {CellKind::Empty, 0, "", "=A1+1"});
  for (const Case& c : cases) {
    const Variable fault("QELOMBIX_CALC_FAULT", c.fault);
    const std::string what = std::string(c.fault) + (c.ownClock ? ", its own clock read" : ", no clock read");
    std::vector<wbfile::PendingFormula> followers;
    calc_contract::CalcRequest request = wbfile::CalcRequestOf(model, {{0, 1, 3}}, {}, followers);
    wbfile::ModelCalcCells cells(model);
    CalcHelperSettings settings;
    settings.wallClock = std::chrono::milliseconds(1'000);
    ProcessorClocks clocks;
    clocks.group = Unreadable;
    if (!c.ownClock) clocks.process = Unreadable;
    const CalcOutcome outcome = RunCalcHelper(StandInHelper(), std::move(request), cells, settings, nullptr, clocks);
    if (c.ended.empty()) {
      ASSERT_TRUE(outcome.response) << what << ": " << outcome.fault;
      ASSERT_EQ(outcome.response->results.size(), 1u) << what;
      EXPECT_EQ(outcome.response->results[0].number, 3) << what;
    } else {
      EXPECT_FALSE(outcome.response) << what;
      EXPECT_EQ(outcome.fault, c.ended) << what;
    }
  }
}

// The clocks read a process that is there, and nothing (not a time of 0)
// for one that is gone: an unread clock is never taken for a helper that
// does no work.
TEST(CalcHelperLife, TheProcessorClocksReadOnlyProcessesThatAreThere) {
  const pid_t reaped = ::fork();
  ASSERT_GE(reaped, 0);
  if (reaped == 0) std::_Exit(0);
  ::waitpid(reaped, nullptr, 0);
  struct Case {
    const char* what;
    std::optional<std::uint64_t> (*clock)(pid_t);
    pid_t id;
    bool read;
  };
  const Case cases[] = {
      {"this process's clock", ProcessProcessorTime, ::getpid(), true},
      {"a reaped process's clock", ProcessProcessorTime, reaped, false},
      {"this process's group in /proc", GroupProcessorTime, ::getpgrp(), true},
      {"a group of no process in /proc", GroupProcessorTime, reaped, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.clock(c.id).has_value(), c.read) << c.what;
}

// The program ends the helper right after its answer, before the leak check
// at its exit: the helper checks before it answers. Under the address
// sanitizer a block the stand-in leaks in its own code ends it without an
// answer; elsewhere nothing checks, and the answer is taken.
TEST(CalcHelperLife, ALeakInTheHelpersOwnCodeFailsItsAnswerUnderTheAddressSanitizer) {
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  const Variable fault("QELOMBIX_CALC_FAULT", "leak");
  WorkbookReadControl control;
  control.calc.helper = StandInHelper();
  const WorkbookModel m = LoadWorkbookFile(file, control);
  if (test::kSanitizerHeap) {
    EXPECT_EQ(ValueAt(m, 1, 3), "#VALUE!");
    ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
    EXPECT_TRUE(m.warnings[0].ends_with(" ended with code " + std::to_string(kCalcExitLeak) + " without an answer"))
        << m.warnings[0];
  } else {
    EXPECT_EQ(ValueAt(m, 1, 3), "3");
    EXPECT_TRUE(m.warnings.empty()) << AllWarnings(m);
  }
}

// The misbehaviours are the stand-in's alone: the shipped helper, asked for
// each, calculates, and writes its process id nowhere.
TEST(CalcHelperLife, TheShippedHelperMisbehavesAtNoOnesAsking) {
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  const auto pidFile = dir / "helper.pid";
  const Variable told("QELOMBIX_CALC_PID_FILE", pidFile.string());
  std::vector<const char*> faults = {"crash", "hang", "spin", "sleep", "calculate", "leak", "deaf", "linger"};
  // Without an address-space limit, an allocation without end would take
  // the machine's memory.
  if (!test::kSanitizerShadowMemory) faults.insert(faults.end(), {"allocate", "exceed"});
  for (const char* f : faults) {
    const Variable fault("QELOMBIX_CALC_FAULT", f);
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_EQ(ValueAt(m, 1, 3), "3") << f;
    EXPECT_TRUE(m.warnings.empty()) << f << ": " << AllWarnings(m);
  }
  EXPECT_FALSE(std::filesystem::exists(pidFile));
}

// The helper is sent the cells with a value that its formula reaches, each
// once, whatever else the workbook holds.
TEST(CalcHelperLife, TheHelperIsSentOnlyTheCellsItsFormulaReaches) {
  // 100 rows of 100 numbers (row r, column c holds r), a text in row 101,
  // and on a second sheet one number; the formula stands apart, in GR300.
  const auto model = [] {
    WorkbookModel m;
    m.sheets.resize(2);
    m.sheets[0].name = "S";
    m.sheets[1].name = "T";
    for (Long r = 1; r <= 100; ++r)
      for (Long c = 1; c <= 100; ++c) m.sheets[0].put(r, c, {CellKind::Number, static_cast<double>(r), "", ""});
    m.sheets[0].put(101, 1, {CellKind::Text, 0, "text", ""});
    m.sheets[1].put(1, 1, {CellKind::Number, 7, "", ""});
    return m;
  };
  struct Case {
    const char* formula;
    std::uint64_t cellsSent;
    double result;
  };
  const Case cases[] = {
      {"A1+B2", 2, 3},
      {"SUM(A1:A100)", 100, 5050},
      {"SUM(A:A)", 101, 5050},              // the text too
      {"SUM(A1:B2)+A1+SUM(B1:B2)", 4, 10},  // each cell once
      {"SUM(CV100:CW101)", 1, 100},
      {"T!A1*2", 1, 14},
      {"1+1", 0, 2},
  };
  // The cells are picked by searches in the sheet's cells for the first
  // cell after a place: one that gave back that place would go round for
  // ever (column CU before CV100:CW101, then again).
  const Watchdog watchdog(std::chrono::seconds(120),
                          "picking the cells a formula reaches never ends: the search in the sheet's cells for the "
                          "first cell after a place gives back a cell not after it");
  const std::filesystem::path helper = *FindCalcHelper().path;
  for (const Case& c : cases) {
    WorkbookModel m = model();
    m.sheets[0].put(300, 200, {CellKind::Empty, 0, "", std::string("=") + c.formula});
    std::vector<wbfile::PendingFormula> followers;
    calc_contract::CalcRequest request = wbfile::CalcRequestOf(m, {{0, 300, 200}}, {}, followers);
    wbfile::ModelCalcCells cells(m);
    const CalcOutcome outcome = RunCalcHelper(helper, std::move(request), cells, CalcHelperSettings{}, nullptr);
    ASSERT_TRUE(outcome.response) << c.formula << ": " << outcome.fault;
    EXPECT_EQ(outcome.cellsSent, c.cellsSent) << c.formula;
    ASSERT_EQ(outcome.response->results.size(), 1u);
    EXPECT_EQ(outcome.response->results[0].number, c.result) << c.formula;
  }
}

// Cells are sent in pieces of about kCalcPieceFill bytes, their texts
// counted: 64 texts of 20,000 characters take several pieces, each within
// what the helper takes, and all reach the formula.
TEST(CalcHelperLife, LongTextsAreSentInPiecesTheHelperTakes) {
  WorkbookModel m;
  m.sheets.resize(1);
  m.sheets[0].name = "S";
  for (Long r = 1; r <= 64; ++r)
    m.sheets[0].put(r, 1, {CellKind::Text, 0, std::to_string(r) + std::string(20'000 - 2, 'x'), ""});
  m.sheets[0].put(1, 3, {CellKind::Empty, 0, "", "=COUNTA(A1:A64)"});
  std::vector<wbfile::PendingFormula> followers;
  {
    wbfile::ModelCalcCells cells(m);
    cells.select({false, {{0, 0, 1, 64, 1, 1}}}, nullptr);
    std::size_t sent = 0, pieces = 0;
    for (std::vector<calc_contract::CalcValueCell> piece;; piece.clear()) {
      cells.next(piece);
      if (piece.empty()) break;
      ++pieces;
      sent += piece.size();
      EXPECT_LE(calc_contract::EncodeCalcCells(piece).size(), calc_contract::kMaxCalcPieceBytes);
    }
    EXPECT_EQ(sent, 64u);
    EXPECT_GE(pieces, 64 * 20'000 / calc_contract::kMaxCalcPieceBytes + 1);
  }
  calc_contract::CalcRequest request = wbfile::CalcRequestOf(m, {{0, 1, 3}}, {}, followers);
  wbfile::ModelCalcCells cells(m);
  const CalcOutcome outcome =
      RunCalcHelper(*FindCalcHelper().path, std::move(request), cells, CalcHelperSettings{}, nullptr);
  ASSERT_TRUE(outcome.response) << outcome.fault;
  EXPECT_EQ(outcome.cellsSent, 64u);
  ASSERT_EQ(outcome.response->results.size(), 1u);
  EXPECT_EQ(outcome.response->results[0].kind, calc_contract::CalcResultKind::Number);
  EXPECT_EQ(outcome.response->results[0].number, 64);
}

// The results' texts may take what the workbook's own texts and formulas
// (each cell's, however its content is held) leave of the bound on texts,
// up to their own bound.
TEST(CalcHelperLife, TheResultsTextBudgetIsWhatTheWorkbooksTextsLeave) {
  ASSERT_EQ(calc_contract::kMaxTextBytes, std::size_t{64} << 20);
  ASSERT_EQ(calc_contract::kMaxResultTextBytes, std::size_t{32} << 20);
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  struct Case {
    const char* what;
    std::size_t cells;  // each of a text of 32 KiB less 8 bytes and a formula of 8
    std::uint64_t budget;
  };
  // The pending formula "=1+1" counts its 4 bytes too.
  const Case cases[] = {
      {"no text", 0, 32 * kMiB},
      {"16 MiB", 512, 32 * kMiB},
      {"40 MiB", 1280, 24 * kMiB - 4},
      {"63 MiB", 2016, 1 * kMiB - 4},
      {"64 MiB", 2048, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbookModel m;
    m.sheets.resize(2);
    m.sheets[1].put(1, 1, {CellKind::Empty, 0, "", "=1+1"});
    for (std::size_t k = 0; k < c.cells; ++k)
      m.sheets[k % 2].put(static_cast<Long>(k + 2), 1, {CellKind::Text, 0, std::string(32 * 1024 - 8, 't'), "=1234567"});
    std::vector<wbfile::PendingFormula> followers;
    const calc_contract::CalcRequest request = wbfile::CalcRequestOf(m, {{1, 1, 1}}, {}, followers);
    EXPECT_EQ(request.resultTextBudget, c.budget);
  }
}

}  // namespace
}  // namespace qel
