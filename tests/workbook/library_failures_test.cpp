// Where the calculation library fails on a formula, that formula alone is
// left out with why and the others are calculated, read after read: one on
// which the library crashes (the stand-in helper's "librarycrash"), and a
// lone "$" that once crashed it, through the shipped helper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stand_in_helper.h"
#include "unhurried_read.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

constexpr int kReads = 10;

std::string Formula(const std::string& ref, const std::string& formula) {
  return "<c r=\"" + ref + "\"><f>" + formula + "</f></c>";
}
std::string Number(const std::string& ref, const std::string& v) { return "<c r=\"" + ref + "\"><v>" + v + "</v></c>"; }

std::string AllWarnings(const WorkbookModel& m) {
  std::string all;
  for (const std::string& w : m.warnings) all += w + "\n";
  return all;
}

std::string WhyNotCalculated(const WorkbookModel& m, Long row, Long column) {
  const std::string* why = m.uncalculated.why(0, row, column);
  return why != nullptr ? *why : std::string("(calculated)");
}

class HelperFault {
 public:
  explicit HelperFault(const char* fault) { setenv("QELOMBIX_CALC_FAULT", fault, 1); }
  ~HelperFault() { unsetenv("QELOMBIX_CALC_FAULT"); }
  HelperFault(const HelperFault&) = delete;
  HelperFault& operator=(const HelperFault&) = delete;
};

struct Cell {
  Long row, column;
  const char* reads;
};

// A1 = 2 saved; formulas of numbers alone saved without a result, the
// first the library takes in B1. Disabled while the helper lets go of the
// calculating child's marks as they come, the last one too: the child's
// crash then names no formula and ends the helper, every formula at
// #VALUE!.
TEST(LibraryFailures, AFormulaTheLibraryCrashesOnIsLeftOutAloneReadAfterRead) {
  TempFolder dir;
  const auto file = dir / "numbers.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries("<sheetData><row r=\"1\">" + Number("A1", "2") + Formula("B1", "1+2") +
                                        Formula("C1", "A1*3") + Formula("D1", "(A1+6)/4") +
                                        "</row><row r=\"2\">" + Formula("A2", "-A1-0.5") +
                                        Formula("B2", "C1+1") + "</row></sheetData>")));
  const Cell cells[] = {{1, 1, "2"}, {1, 2, "#VALUE!"}, {1, 3, "6"}, {1, 4, "2"}, {2, 1, "-2.5"}, {2, 2, "7"}};
  const HelperFault fault("librarycrash");
  WorkbookReadControl control = test::UnhurriedRead();
  control.calc.helper = test::StandInHelper();
  for (int read = 1; read <= kReads; ++read) {
    const WorkbookModel m = LoadWorkbookFile(file, control);
    for (const Cell& c : cells)
      EXPECT_EQ(ValueAt(m, c.row, c.column), c.reads)
          << "read " << read << ", row " << c.row << " column " << c.column << "\n" << AllWarnings(m);
    EXPECT_EQ(WhyNotCalculated(m, 1, 2), "the calculation library failed on it, and it alone was left out")
        << "read " << read;
    EXPECT_EQ(m.uncalculated.size(), 1u) << "read " << read;
    ASSERT_EQ(m.warnings.size(), 1u) << "read " << read << "\n" << AllWarnings(m);
    EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                                 ": its formula saved without a result on which the calculation library failed, "
                                 "each left out alone (cell B1 of sheet S) is not calculated and reads #VALUE!")
        << "read " << read;
  }
}

// The lone "$" among formulas of numbers alone and others.
TEST(LibraryFailures, ALoneDollarIsLeftOutAndTheOthersCalculatedReadAfterRead) {
  TempFolder dir;
  const auto file = dir / "dollar.xlsx";
  WriteBytes(file,
             ZipBytes(XlsxEntries("<sheetData><row r=\"1\">" + Number("A1", "2") + Formula("B1", "A1*3") +
                                  Formula("C1", "SUM($)+1+1+1+1+1+1+1") + Formula("D1", "SUM(A1:B1)+1") +
                                  "</row><row r=\"2\">" + Formula("A2", "LEN(\"abc\")+A1") + Formula("B2", "7/2") +
                                  Formula("C2", "IF(A1&gt;1,A1*10,0)") + "</row></sheetData>")));
  const Cell cells[] = {{1, 2, "6"}, {1, 3, "#VALUE!"}, {1, 4, "9"}, {2, 1, "5"}, {2, 2, "3.5"}, {2, 3, "20"}};
  for (int read = 1; read <= kReads; ++read) {
    const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
    for (const Cell& c : cells)
      EXPECT_EQ(ValueAt(m, c.row, c.column), c.reads)
          << "read " << read << ", row " << c.row << " column " << c.column << "\n" << AllWarnings(m);
    EXPECT_EQ(WhyNotCalculated(m, 1, 3), "the calculation cannot read it") << "read " << read;
    EXPECT_EQ(m.uncalculated.size(), 1u) << "read " << read;
    ASSERT_EQ(m.warnings.size(), 1u) << "read " << read << "\n" << AllWarnings(m);
    EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                                 ": its formula saved without a result that the calculation cannot read (cell C1 of "
                                 "sheet S) is not calculated and reads #VALUE!")
        << "read " << read;
  }
}

}  // namespace
}  // namespace qel
