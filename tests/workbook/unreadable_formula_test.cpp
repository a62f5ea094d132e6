// A formula the helper's reader cannot read, a lone "$" among formulas of
// numbers alone and others, is left out alone with why and the others are
// calculated, read after read, through the shipped helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct Cell {
  Long row, column;
  const char* reads;
};

TEST(UnreadableFormula, ALoneDollarIsLeftOutAndTheOthersCalculatedReadAfterRead) {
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
