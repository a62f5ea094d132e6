// A shared formula saved without results: each follower is written from
// its master's text with its references moved, keeping the parentheses
// its operators need, and calculated as written.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

TEST(SharedFormulaTexts, FollowersKeepTheParenthesesTheirOperatorsNeed) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  struct Case {
    const char* master;                 // at D1, shared down D1:D3
    const char* follower;               // D3 as written
    const char* values[3];              // D1:D3 with A = 10, 20, 30; B = 5, 6, 7; C = 2, 3, 4
  };
  const Case cases[] = {
      {"A1-(B1-C1)", "=A3-(B3-C3)", {"7", "17", "27"}},
      {"A1-B1-C1", "=A3-B3-C3", {"3", "11", "19"}},
      {"A1/(B1*C1)", "=A3/(B3*C3)", {"1", "1.11111111111111", "1.07142857142857"}},
      {"(A1+B1)*C1", "=(A3+B3)*C3", {"30", "78", "148"}},
      {"-(A1-B1)", "=-(A3-B3)", {"-5", "-14", "-23"}},
      {"C1^(C1-1)", "=C3^(C3-1)", {"2", "9", "64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    std::string rows = "<sheetData>";
    for (int r = 1; r <= 3; ++r) {
      const std::string n = std::to_string(r);
      rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + std::to_string(10 * r) + "</v></c><c r=\"B" + n +
              "\"><v>" + std::to_string(4 + r) + "</v></c><c r=\"C" + n + "\"><v>" + std::to_string(1 + r) +
              "</v></c><c r=\"D" + n + "\">" +
              (r == 1 ? "<f t=\"shared\" ref=\"D1:D3\" si=\"0\">" + std::string(c.master) + "</f>"
                      : std::string("<f t=\"shared\" si=\"0\"/>")) +
              "</c></row>";
    }
    rows += "</sheetData>";
    TempFolder dir;
    const auto file = dir / "shared.xlsx";
    WriteBytes(file, ZipBytes(XlsxEntries(rows)));
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_EQ(test::FormulaAt(m, 3, 4), c.follower);
    for (Long r = 1; r <= 3; ++r) EXPECT_EQ(ValueAt(m, r, 4), c.values[r - 1]) << "D" << r;
  }
}

}  // namespace
}  // namespace qel
