// The formulas saved without a result are calculated in the calculation
// helper's process: results whose texts go beyond the budget read #VALUE!,
// a function whose result is the product of its arguments' sizes is
// refused, a helper that crashes, hangs, spins or allocates without end is
// ended at its limit with one warning while the read goes on with the saved
// values, a missing helper is named, and a stopped read ends at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "numerics/vb_text.h"
#include "stand_in_helper.h"
#include "support/sanitizer_heap.h"
#include "watchdog.h"
#include "unhurried_read.h"
#include "workbook/calc_helper.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {

using calc_contract::kCalcHelperEnvironmentVariable;
using calc_contract::kCalcHelperName;

namespace {

// A cell in row r, column c of the sheet's XML.
std::string Ref(const std::string& column, std::size_t row) { return column + std::to_string(row); }
std::string Formula(const std::string& ref, const std::string& formula) {
  return "<c r=\"" + ref + "\"><f>" + formula + "</f></c>";
}
std::string Number(const std::string& ref, double v) {
  return "<c r=\"" + ref + "\"><v>" + std::to_string(v) + "</v></c>";
}
std::string Row(std::size_t r, const std::string& cells) {
  return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}
constexpr std::size_t kCellText = 32767;
// A text of the longest a cell holds, of one character (UTF-8).
std::string LongestText(const std::string& character) {
  std::string text;
  for (std::size_t k = 0; k < kCellText; ++k) text += character;
  return text;
}
std::string LongText(const std::string& character = "x") {
  return "<c r=\"A1\" t=\"inlineStr\"><is><t>" + LongestText(character) + "</t></is></c>";
}

// Every warning of a read, a line each: what a failed count shows.
std::string AllWarnings(const WorkbookModel& m) {
  std::string all;
  for (const std::string& w : m.warnings) all += w + "\n";
  return all;
}

// Chooses the stand-in helper's misbehaviour while it lives.
class HelperFault {
 public:
  explicit HelperFault(const char* fault) { setenv("QELOMBIX_CALC_FAULT", fault, 1); }
  ~HelperFault() { unsetenv("QELOMBIX_CALC_FAULT"); }
  HelperFault(const HelperFault&) = delete;
  HelperFault& operator=(const HelperFault&) = delete;
};

// A1 = 2 saved, B1 = A1*3 saved with its result 6, C1 = A1+1 saved without.
std::filesystem::path SmallWorkbook(const TempFolder& dir) {
  const auto file = dir / "small.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData>" +
                                        Row(1, Number("A1", 2) + "<c r=\"B1\"><f>A1*3</f><v>6</v></c>" +
                                                   Formula("C1", "A1+1")) +
                                        "</sheetData>")));
  return file;
}

// The cells of rows 1 to `rows` of the column that read `value`.
std::size_t CountIn(const WorkbookModel& m, Long column, std::size_t rows, const std::string& value) {
  std::size_t n = 0;
  for (std::size_t r = 1; r <= rows; ++r) n += ValueAt(m, static_cast<Long>(r), column) == value ? 1 : 0;
  return n;
}

const std::string kHelperPrefix = "its 1 formulas saved without a result are not calculated and read #VALUE!: "
                                  "the calculation helper ";

TEST(CalcHelper, IsFoundBesideTheProgram) {
  const FoundCalcHelper found = FindCalcHelper();
  ASSERT_TRUE(found.path) << found.missing;
  EXPECT_EQ(found.path->filename(), kCalcHelperName);
  std::error_code ec;
  EXPECT_EQ(found.path->parent_path(), std::filesystem::read_symlink("/proc/self/exe", ec).parent_path());
  const WorkbookModel m = LoadWorkbookFile(SmallWorkbook(TempFolder()));
}

// An IF whose result is a text, either branch.
TEST(CalcHelper, AnIfWithATextResultIsCalculated) {
  TempFolder dir;
  const auto file = dir / "if.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData>" +
                                        Row(1, Number("A1", 2) + Formula("B1", "IF(A1>0,\"big\",\"small\")") +
                                                   Formula("C1", "IF(A1&lt;0,\"big\",\"small\")")) +
                                        "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  EXPECT_EQ(ValueAt(m, 1, 2), "big");
  EXPECT_EQ(ValueAt(m, 1, 3), "small");
  EXPECT_TRUE(m.warnings.empty()) << AllWarnings(m);
}

TEST(CalcHelper, CalculatesThePendingFormulasAndKeepsTheSavedResults) {
  TempFolder dir;
  const WorkbookModel m = LoadWorkbookFile(SmallWorkbook(dir));
  EXPECT_EQ(ValueAt(m, 1, 2), "6");
  EXPECT_EQ(ValueAt(m, 1, 3), "3");
  EXPECT_TRUE(m.warnings.empty());
}

// What befalls the helper, and the one warning's end after its path.
struct HelperCase {
  const char* name;
  const char* fault;  // the stand-in helper's misbehaviour, or nullptr
  const char* helper;  // another helper than the one found, or nullptr
  int cpuSeconds;
  int wallMs;
  std::uint64_t memoryMiB;
  std::string warningEnd;
};

// For the cases whose subject is not time: their helper ends long before it.
constexpr int kAmpleWallMs = static_cast<int>(test::kUnhurriedWallClock.count());

class CalcHelperFails : public ::testing::TestWithParam<HelperCase> {};

TEST_P(CalcHelperFails, LeavesThePendingFormulasAtValueWithOneWarning) {
  const HelperCase& c = GetParam();
  if (c.memoryMiB != 0 && test::kSanitizerShadowMemory) GTEST_SKIP() << "no memory limit under a sanitizer";
  // Each helper here ends or is ended within seconds: a read that waited
  // on did not watch the helper's end.
  const test::Watchdog watchdog(std::chrono::seconds(120), std::string("the read of a helper that ends (") + c.name +
                                                              ") never ended: the helper's end is not watched");
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  WorkbookReadControl control;
  if (c.helper != nullptr) control.calc.helper = c.helper;
  if (c.fault != nullptr) control.calc.helper = test::StandInHelper();
  control.calc.cpuSeconds = c.cpuSeconds;
  control.calc.wallClock = std::chrono::milliseconds(c.wallMs);
  if (c.memoryMiB != 0) control.calc.memoryBytes = c.memoryMiB << 20;
  std::optional<HelperFault> fault;
  if (c.fault != nullptr) fault.emplace(c.fault);
  const WorkbookModel m = LoadWorkbookFile(file, control);
  // The read goes on with the saved values.
  EXPECT_EQ(ValueAt(m, 1, 1), "2");
  EXPECT_EQ(ValueAt(m, 1, 2), "6");
  EXPECT_EQ(ValueAt(m, 1, 3), "#VALUE!");
  ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
  const std::string helper = control.calc.helper.value_or(*FindCalcHelper().path).string();
  // Each end is told by its own cause: a helper whose end was missed would
  // be told as one that took longer than the wall-clock limit.
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() + ": " + kHelperPrefix + helper + " " + c.warningEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CalcHelperFails,
    ::testing::Values(
        HelperCase{"crash", "crash", nullptr, 10, kAmpleWallMs, 0, "crashed (signal SIGABRT)"},
        HelperCase{"hang", "hang", nullptr, 10, 500, 0,
                   "did no work for its limit of 0.5 s (used no processor time, passed no byte) and was ended"},
        HelperCase{"spin", "spin", nullptr, 1, kAmpleWallMs, 0, "reached its limit of 1 s of processor time"},
        HelperCase{"allocate", "allocate", nullptr, 10, kAmpleWallMs, 256, "reached its limit of 256 MiB of memory"},
        // The limits as set, not some multiple: a quarter more memory than
        // the limit, then an answer; a sleep of 3 s past a limit of 1 s
        // (sleeping takes no processor time, whatever the machine's load),
        // then an answer.
        HelperCase{"exceed", "exceed", nullptr, 10, kAmpleWallMs, 256, "reached its limit of 256 MiB of memory"},
        HelperCase{"sleep", "sleep", nullptr, 10, 1'000, 0,
                   "did no work for its limit of 1 s (used no processor time, passed no byte) and was ended"},
        HelperCase{"missing", nullptr, "/nonexistent/qelombix-calc", 10, kAmpleWallMs, 0,
                   "is missing"},
        // Not our helper: it answers nothing readable.
        HelperCase{"not_ours", nullptr, "/bin/true", 10, kAmpleWallMs, 0, "answered with no readable result"},
        HelperCase{"refuses", nullptr, "/bin/false", 10, kAmpleWallMs, 0, "ended with code 1 without an answer"}),
    [](const ::testing::TestParamInfo<HelperCase>& info) { return std::string(info.param.name); });

// A helper that answers something not of ours and goes on is ended at once,
// not left to its own end: after a pause it would leave a file.
TEST(CalcHelper, AnAnswerNotOfOursEndsTheHelperAtOnce) {
  TempFolder dir;
  const auto file = SmallWorkbook(dir);
  const auto script = dir / "babbling-helper";
  const auto pidFile = dir / "babbling.pid", after = dir / "after";
  WriteBytes(script, "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nprintf 'QELC this is no answer of ours'\n"
                     "sleep 1\ntouch '" + after.string() + "'\nexec sleep 30\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  WorkbookReadControl control;
  control.calc.helper = script;
  const WorkbookModel m = LoadWorkbookFile(file, control);
  // The helper is ended (reaped) when the read returns: it never leaves its file.
  const std::string pid = [&] {
    std::ifstream in(pidFile);
    std::string text;
    in >> text;
    return text;
  }();
  ASSERT_FALSE(pid.empty());
  EXPECT_FALSE(std::filesystem::exists("/proc/" + pid)) << "the helper " << pid << " outlived the read";
  EXPECT_FALSE(std::filesystem::exists(after)) << "the helper went on after its answer";
  ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() + ": " + kHelperPrefix + script.string() +
                               " answered with no readable result");
}

// The current folder, changed for a scope.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// Beside the program first, then the variable when it names an absolute
// path; what is missing is named. A helper planted in the current folder
// (beside a workbook the program is started from) is never found, whether
// the program's folder cannot be read or the variable names it relatively.
TEST(CalcHelper, IsFoundOnlyAtAnAbsolutePath) {
  TempFolder elsewhere, current, refused;
  const std::filesystem::path helper = *FindCalcHelper().path;
  // A helper there that may not be run: said so, not "missing".
  const std::filesystem::path notExecutable = refused / kCalcHelperName;
  WriteBytes(notExecutable, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(notExecutable,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const std::filesystem::path& planted : {current / kCalcHelperName, current / "sub" / kCalcHelperName}) {
    std::filesystem::create_directories(planted.parent_path());
    WriteBytes(planted, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
  }
  const InFolder inCurrent(current.path());
  struct Folder {
    const char* name;
    std::filesystem::path path;
    std::string missing;  // what is said of it, or empty where the helper is
  };
  const Folder folders[] = {
      {"beside", helper.parent_path(), ""},
      {"elsewhere", elsewhere.path(), "not beside the program in " + elsewhere.path().string() + ", and "},
      // ExecutableFolder() without /proc.
      {"unreadable", std::filesystem::path(), "the program's own folder cannot be read, and "},
      {"relative", ".", "the program's own folder cannot be read, and "},
      {"refused", refused.path(),
       "the one beside the program, " + notExecutable.string() + ", cannot be run (permission denied), and "},
  };
  struct Variable {
    const char* variable;  // nullptr: unset
    bool found;  // the helper at its absolute path
    std::string missing;
  };
  const std::string absent = "/nonexistent/qelombix-calc";
  const Variable variables[] = {
      {nullptr, false, "QELOMBIX_CALC names none"},
      {"", false, "QELOMBIX_CALC names none"},
      {"qelombix-calc", false, "QELOMBIX_CALC names qelombix-calc, which is no absolute path"},
      {"sub/qelombix-calc", false, "QELOMBIX_CALC names sub/qelombix-calc, which is no absolute path"},
      {"./qelombix-calc", false, "QELOMBIX_CALC names ./qelombix-calc, which is no absolute path"},
      {helper.c_str(), true, ""},
      {absent.c_str(), false, "QELOMBIX_CALC names " + absent + ", which is no program"},
      {notExecutable.c_str(), false,
       "QELOMBIX_CALC names " + notExecutable.string() + ", which cannot be run (permission denied)"},
  };
  for (const Folder& f : folders) {
    for (const Variable& v : variables) {
      if (v.variable != nullptr)
        setenv(kCalcHelperEnvironmentVariable, v.variable, 1);
      else
        unsetenv(kCalcHelperEnvironmentVariable);
      const FoundCalcHelper found = FindCalcHelper(f.path);
      const std::string where = std::string(f.name) + ", variable " + (v.variable != nullptr ? v.variable : "unset");
      // Beside the program, the variable is not looked at.
      const bool beside = f.missing.empty();
      EXPECT_EQ(found.path, beside || v.found ? std::optional(helper) : std::nullopt) << where;
      EXPECT_EQ(found.missing, beside || v.found ? "" : "qelombix-calc is missing: " + f.missing + v.missing)
          << where;
    }
  }
  unsetenv(kCalcHelperEnvironmentVariable);
}

// Case 1: one long text referred to by many cells; each result once held
// twice took 638 MB for 10,000 cells.
// Within the budget of result texts the first are calculated, the rest read
// #VALUE!, said once. The budget counts the texts in UTF-8, as the helper
// answers them: a character beyond ASCII takes two or three bytes of it.
TEST(CalcHelper, ResultTextsBeyondTheBudgetReadValue) {
  struct Case {
    std::string character;  // in UTF-8; the long text is kCellText of it
    std::size_t cells;
  };
  const Case cases[] = {{"x", 3000}, {"\xC3\xA9", 600}, {"\xE2\x82\xAC", 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    TempFolder dir;
    const auto file = dir / "results.xlsx";
    std::string rows = "<sheetData>" + Row(1, LongText(c.character) + Formula("B1", "$A$1"));
    for (std::size_t r = 2; r <= c.cells; ++r) rows += Row(r, Formula(Ref("B", r), "$A$1"));
    WriteBytes(file, ZipBytes(XlsxEntries(rows + "</sheetData>")));
    const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
    // The budget: 64 MiB less the workbook's own texts and formulas (their
    // UTF-8 bytes), at most 32 MiB; the cells are calculated in the
    // calculation's order, not the sheet's.
    const std::uint64_t left =
        std::min<std::uint64_t>(std::uint64_t{32} << 20,
                                (std::uint64_t{64} << 20) - kCellText * c.character.size() - c.cells * 6);
    const std::size_t fit = left / (kCellText * c.character.size());
    ASSERT_LT(fit, c.cells);
    EXPECT_EQ(CountIn(m, 2, c.cells, LongestText(c.character)), fit);
    EXPECT_EQ(CountIn(m, 2, c.cells, "#VALUE!"), c.cells - fit);
    ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
    EXPECT_TRUE(m.warnings[0].starts_with("the workbook " + file.string() + ": its " +
                                          std::to_string(c.cells - fit) +
                                          " formulas saved without a result whose result texts go beyond the " +
                                          std::to_string(left >> 20) + " MiB left for them (the first cell B"))
        << m.warnings[0];
    EXPECT_TRUE(m.warnings[0].ends_with(" of sheet S) are not calculated and read #VALUE!")) << m.warnings[0];
  }
}

// Case 1 doubled: nine doublings of the longest text a cell holds, every
// C cell referring to the last, once made 16.8 MB texts. A text joined
// beyond the 32,767 characters a cell holds is #VALUE!, as a spreadsheet
// gives: B1 already, and every formula after it reads that error.
TEST(CalcHelper, ADoublingChainReferredToByManyCellsStopsAtTheLongestText) {
  TempFolder dir;
  const auto file = dir / "doubled.xlsx";
  constexpr std::size_t kCells = 100;
  std::string rows = "<sheetData>" + Row(1, LongText() + Formula("B1", "$A$1&amp;$A$1") + Formula("C1", "$B$9"));
  for (std::size_t r = 2; r <= kCells; ++r) {
    const std::string b = r <= 9 ? Formula(Ref("B", r), Ref("B", r - 1) + "&amp;" + Ref("B", r - 1)) : "";
    rows += Row(r, b + Formula(Ref("C", r), "$B$9"));
  }
  WriteBytes(file, ZipBytes(XlsxEntries(rows + "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
  EXPECT_EQ(CountIn(m, 2, 9, "#VALUE!"), 9u);
  EXPECT_EQ(CountIn(m, 3, kCells, "#VALUE!"), kCells);
  ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                               ": its 109 formulas saved without a result read #VALUE!, the error of a value of the "
                               "wrong kind (the first cell B1 of sheet S)");
}

// Case 2: a matrix product reaches the cells of its two arguments (their
// sum) but builds rows times columns of them.
TEST(CalcHelper, AMatrixProductIsRefused) {
  TempFolder dir;
  const auto file = dir / "mmult.xlsx";
  std::string rows = "<sheetData>";
  for (std::size_t r = 1; r <= 100; ++r)
    rows += Row(r, Formula(Ref("A", r), "MMULT($B$1:$B$1000,$C$1:$AMJ$1)") + Number(Ref("B", r), 1));
  rows += Row(101, Formula("A101", "SUM(B1:B100)"));
  WriteBytes(file, ZipBytes(XlsxEntries(rows + "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  EXPECT_EQ(ValueAt(m, 1, 1), "#VALUE!");
  EXPECT_EQ(ValueAt(m, 100, 1), "#VALUE!");
  EXPECT_EQ(ValueAt(m, 101, 1), "100");
  ASSERT_EQ(m.warnings.size(), 1u) << AllWarnings(m);
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                               ": its 100 formulas saved without a result calling a function whose result is an "
                               "array of values (the first cell A1 of sheet S (MMULT)) are not calculated and read "
                               "#VALUE!");
}

// A formula the calculation cannot evaluate (a spreadsheet's function it
// does not have) reads #VALUE!, said once with the function; those that
// refer to it are not calculated either, said once; the others are
// calculated.
TEST(CalcHelper, AFormulaTheLibraryCannotEvaluateIsNamedAndTheOthersCalculated) {
  TempFolder dir;
  const auto file = dir / "unevaluated.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData>" +
                                        Row(1, Number("A1", 2) + Formula("B1", "A1+1") + Formula("C1", "GAMMALN(A1)") +
                                                   Formula("D1", "B1*2")) +
                                        Row(2, Formula("C2", "GAMMALN(A1)") + Formula("D2", "COUNTA(C1)") +
                                                   Formula("E2", "C1+5")) +
                                        "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  EXPECT_EQ(ValueAt(m, 1, 2), "3");
  EXPECT_EQ(ValueAt(m, 1, 3), "#VALUE!");
  EXPECT_EQ(ValueAt(m, 1, 4), "6");
  EXPECT_EQ(ValueAt(m, 2, 3), "#VALUE!");
  EXPECT_EQ(ValueAt(m, 2, 4), "#VALUE!");
  EXPECT_EQ(ValueAt(m, 2, 5), "#VALUE!");
  ASSERT_EQ(m.warnings.size(), 2u) << AllWarnings(m);
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                               ": its 2 formulas saved without a result that the calculation cannot evaluate (the "
                               "first cell C1 of sheet S (GAMMALN, a function the calculation does not have)) are not "
                               "calculated and read #VALUE!");
  EXPECT_TRUE(m.warnings[1].starts_with("the workbook " + file.string() +
                                        ": its 2 formulas saved without a result referring to a formula that is not "
                                        "calculated (the first cell "))
      << m.warnings[1];
}

// Whole columns reach what they hold: two of them and one cell more are
// calculated, and the others with them. Disabled while the helper answers
// the whole columns in its reach, beyond the bound the program checks the
// reach against, and the program refuses its whole answer.
TEST(CalcHelper, WholeColumnsAreCalculatedWhateverTheirSize) {
  TempFolder dir;
  const auto file = dir / "columns.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData>" +
                                        Row(1, Number("A1", 2) + Formula("B1", "COUNTA(C:D)+E1") +
                                                   Formula("F1", "A1+1")) +
                                        Row(2, Number("C2", 5) + Number("D2", 6)) + "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  EXPECT_EQ(ValueAt(m, 1, 2), "2");
  EXPECT_EQ(ValueAt(m, 1, 6), "3");
  EXPECT_TRUE(m.warnings.empty()) << AllWarnings(m);
}

// A stop requested while the helper runs ends the read at once, the helper
// with it, whether the read waits for its answer (it hangs) or for it to
// take the cells (it answered which cells its formula reaches and reads no
// more: a megabyte of texts fills the socket); one requested before ends
// the read at its first part.
TEST(CalcHelper, AStoppedReadEndsAtOnce) {
  // A helper waited for without being ended would hang the read for ever.
  const test::Watchdog watchdog(std::chrono::seconds(60), "the stopped read waits for a helper nobody ended");
  TempFolder dir;
  const auto texts = dir / "texts.xlsx";
  std::string rows = "<sheetData>" + Row(1, "<c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(1000, 'x') +
                                                "</t></is></c>" + Formula("C1", "COUNTA(A1:A1000)"));
  for (std::size_t r = 2; r <= 1000; ++r)
    rows += Row(r, "<c r=\"" + Ref("A", r) + "\" t=\"inlineStr\"><is><t>" + std::string(1000, 'x') + "</t></is></c>");
  WriteBytes(texts, ZipBytes(XlsxEntries(rows + "</sheetData>")));
  struct Case {
    const char* fault;
    std::filesystem::path file;
  };
  const Case cases[] = {{"hang", SmallWorkbook(dir)}, {"deaf", texts}};
  for (const Case& c : cases) {
    HelperFault fault(c.fault);
    ReadStop stop;
    WorkbookReadControl control;
    control.calc.helper = test::StandInHelper();
    control.stop = &stop;
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      stop.request();
    });
    // A stop the read missed would leave it to the helper's wall-clock limit,
    // after which it goes on with the saved values and throws nothing.
    EXPECT_THROW(LoadWorkbookFile(c.file, control), ReadStopped) << c.fault;
    stopper.join();
  }
  ReadStop stop;
  stop.request();
  WorkbookReadControl control;
  control.stop = &stop;
  for (const char* name : {"early.xlsx", "early.csv"}) {
    WriteBytes(dir / name, std::string(name).ends_with(".csv") ? "1,2\n" : ZipBytes(XlsxEntries("<sheetData/>")));
    try {
      LoadWorkbookFile(dir / name, control);
      ADD_FAILURE() << name << " was read";
    } catch (const ReadStopped& e) {
      EXPECT_EQ(std::string(e.what()), "the read of the workbook " + (dir / name).string() + " was stopped");
    }
  }
}

}  // namespace
}  // namespace qel
