// Workbooks saved by the spreadsheet programs and libraries people use
// (tests/data/real, README.md there says which wrote each): every one holds
// the same sheet, so every one must read into the same cell texts and, through
// a whole read of the link, into the same tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/automation.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::LinkFixture;

const char* const kRealFiles[] = {"libreoffice.ods", "libreoffice.xlsx", "gnumeric.ods",
                                  "gnumeric.xlsx",   "openpyxl.xlsx",    "xlsxwriter.xlsx"};

std::string RealFile(std::string_view name) { return (std::filesystem::path(QEL_TEST_DATA) / "real" / name).string(); }

// The sheet as every program saved it. Texts are engine text (Windows-1252).
struct CellCase {
  Long row, col;
  const char* value;    // as Value gives it
  const char* formula;  // as Formula gives it; nullptr when the same as value
};
const CellCase kCells[] = {
    {1, 2, "Mission R", nullptr},
    {2, 2, "Qeldata Real files", nullptr},
    {2, 3, "Rotation 0 180 5 Haccuracy 1", nullptr},
    {2, 5, "3", nullptr},
    {2, 14, "DatabaseQelOmbix Real base", nullptr},
    {2, 16, "2024", nullptr},
    {3, 4, "- 5", nullptr},
    {3, 5, "0.25", nullptr},
    {3, 6, "True", "TRUE"},  // a Boolean cell, not a text or a number
    {3, 7, "3", "=1+2"},
    {3, 8, "1234.5678", nullptr},
    {3, 9, "-0.001", nullptr},
    {4, 3, "disc   1   2", nullptr},
    {4, 4, "Caf\xE9", nullptr},
    {4, 6, "False", "FALSE"},
    {4, 7, "-1.25", "=E3+E4"},
    {5, 3,
     "disc\xA0"
     "1 2",
     nullptr},
    {5, 4, "", nullptr},
    {5, 5, "0.1", nullptr},
    {6, 2, "Cu", nullptr},
    {7, 2, "Cu", nullptr},
    {7, 5, "7.5", nullptr},
    {8, 2, "", nullptr},
    {10, 14, "Table      1", nullptr},
    {11, 14,
     "\xA0"
     "12.5 ",
     nullptr},
    {11, 15, "12.5", nullptr},
    {12, 14, "Table      2", nullptr},
    {19, 14, "Table      9", nullptr},
    {19, 15, "9.5", nullptr},
    {20, 14, "dup line", nullptr},
    {20, 15, "0.125", nullptr},
    {21, 14, "dup line", nullptr},
    {21, 15, "0.125", nullptr},
    {21, 16, "same", nullptr},
    {22, 14, "end", nullptr},
    {22, 34, "last", nullptr},
    {22, 35, "beyond the block", nullptr},
    {23, 14, "", nullptr},
};

class RealFiles : public testing::TestWithParam<const char*> {};

TEST_P(RealFiles, ReadIntoTheSameCellTexts) {
  LinkFixture f(RealFile(GetParam()));
  const ExcelApplication app = f.layer.Attach();
  ASSERT_FALSE(app.isNothing());
  EXPECT_EQ(app.ActiveWorkbook().ActiveSheetName(), "Case");
  for (const CellCase& c : kCells) {
    const ExcelCell cell = app.Cells(c.row, c.col);
    EXPECT_EQ(cell.Value(), c.value) << "row " << c.row << ", column " << c.col;
    EXPECT_EQ(cell.Formula(), c.formula != nullptr ? c.formula : c.value) << "row " << c.row << ", column " << c.col;
  }
  // "Table      1" in row 10, the others from row 12 on.
  for (int k = 1; k <= 9; ++k)
    EXPECT_EQ(app.Cells(k == 1 ? 10 : 10 + k, 14).Value(), "Table      " + std::to_string(k));
}

TEST_P(RealFiles, TheLinkReadsTheSameTables) {
  LinkFixture f(RealFile(GetParam()));
  // Any box would mean a failed read: end it rather than retry.
  f.port.answerRepeatedly(MsgAnswer::Abort);
  try {
    CommExcel(f.cx);
  } catch (const AbortRequested&) {
    ADD_FAILURE() << "the read ended the program";
  }
  for (const Text& box : f.port.boxTexts()) ADD_FAILURE() << "message: " << FromCp1252(box);
  ASSERT_EQ(f.driver.calls, 1);
  const LinkTables& t = f.driver.last;

  // The model block: five lines under the keyword cell, the last two equal.
  EXPECT_EQ(f.out.KeywordCellText, FixedText("Qeldata Real files", 64));
  EXPECT_EQ(f.out.ModelName, FixedText("Real files Mission R Rotation 0 180 5 Haccuracy 1 rev 3", 96));
  EXPECT_EQ(t.OptionLineText, "Rotation 0 180 5 Haccuracy 1");
  ASSERT_EQ(t.ModelLineCount.toDouble(), 5);
  ASSERT_EQ(t.ModelTable.ubound(1), 15);
  const char* const model[5][11] = {
      {"Al", "rect 1 2", "-5", "0.25", "True", "3", "1234.5678", "-0.001", "", "", ""},
      {"Kapton", "disc   1   2", "Caf\xE9", "-1.5", "False", "-1.25", "", "", "", "", ""},
      {"Si", "disc 1 2", "", "0.1", "", "", "", "", "", "", ""},  // the no-break space becomes a blank
      {"Cu", "sphere 2", "", "7.5", "", "", "", "", "", "", ""},
      {"Cu", "sphere 2", "", "7.5", "", "", "", "", "", "", ""},
  };
  for (int r = 1; r <= 5; ++r)
    for (int j = 1; j <= 11; ++j) EXPECT_EQ(t.ModelTable(r, j), model[r - 1][j - 1]) << "model line " << r << ", " << j;

  // The database block: from "Table      1" down to the row before the first
  // two empty cells, 21 columns wide.
  EXPECT_EQ(f.out.DatabaseName, FixedText("Real base Beta 2024", 96));
  ASSERT_EQ(t.DbRowCount.toDouble(), 13);
  ASSERT_EQ(t.DatabaseTable.ubound(1), 13);
  EXPECT_EQ(t.DatabaseTable(1, 1), "Table      1");
  EXPECT_EQ(t.DatabaseTable(1, 2), "x");
  EXPECT_EQ(t.DatabaseTable(2, 1), "12.5");
  EXPECT_EQ(t.DatabaseTable(2, 2), "12.5");
  EXPECT_EQ(Left(t.DatabaseLines(2), 7), " 12.5 \t");
  for (int k = 2; k <= 9; ++k) {
    EXPECT_EQ(t.DatabaseTable(k + 1, 1), "Table      " + std::to_string(k));
    EXPECT_EQ(t.DatabaseTable(k + 1, 2), std::to_string(k) + ".5");
  }
  for (int k = 11; k <= 12; ++k) {
    EXPECT_EQ(t.DatabaseTable(k, 1), "dup line") << k;
    EXPECT_EQ(t.DatabaseTable(k, 2), "0.125") << k;
    EXPECT_EQ(t.DatabaseTable(k, 3), "same") << k;
  }
  EXPECT_EQ(t.DatabaseLines(11), t.DatabaseLines(12));
  EXPECT_EQ(t.DatabaseTable(13, 1), "end");
  EXPECT_EQ(t.DatabaseTable(13, 20), "");
  EXPECT_EQ(t.DatabaseTable(13, 21), "last");
  for (int k = 1; k <= 13; ++k)
    EXPECT_EQ(std::count(t.DatabaseLines(k).begin(), t.DatabaseLines(k).end(), '\t'), 20) << k;
}

std::string TestName(const testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(SavedBy, RealFiles, testing::ValuesIn(kRealFiles), TestName);

}  // namespace
}  // namespace qel
