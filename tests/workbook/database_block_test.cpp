// The database block: where it starts and ends, and how its copied text
// becomes DatabaseLines and DatabaseTable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::FixtureSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

// n lines of a copied column, each ended by CR LF.
Text Lines(std::initializer_list<const char*> cells, int emptyAfter = 0) {
  Text t;
  for (const char* c : cells) t += Text(c) + "\r\n";
  for (int i = 0; i < emptyAfter; ++i) t += "\r\n";
  return t;
}

TEST(BlockLastRow, EndsBeforeTheFirstTwoEmptyCellsInARow) {
  Text full;
  for (int i = 0; i < 1000; ++i) full += "v\r\n";
  struct Case {
    const char* what;
    Text copied;
    Long last;
  };
  const Case cases[] = {
      {"a, empty, b, empty, empty", Lines({"a", "", "b"}, 997), 503},
      {"a single empty cell does not end it", Lines({"a", "", "b", "c"}, 996), 504},
      {"the two cells under Table 9 are empty", Lines({}, 1000), 500},
      {"blanks are not empty", Lines({" ", " ", "x"}, 997), 503},
      {"no two empty cells in the 1000 rows", full, 1500},
      {"an empty copy", Text(), 501},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockLastRowOf(c.copied, 500), c.last) << c.what;
}

TEST(DatabaseBlockText, SplitsLinesIntoTwentyOneTrimmedFields) {
  const Text tabs18(18, '\t');
  const Text copied = "Table      1\tx\t" + tabs18 + "\r\n" +  // 20 TABs
                      " 12.5 \t\t3\t" + tabs18 + "\r\n" +      // an empty field in the middle
                      "short\tline\r\n";                       // fewer fields than columns
  LinkTables t;
  t.DatabaseTable.redim(Bounds(0, 4), Bounds(0, 21));
  t.DatabaseLines.redim(Bounds(0, 4));
  SplitDatabaseBlock(copied, 4, t);

  EXPECT_EQ(t.DatabaseLines(1), "Table      1\tx\t" + tabs18);
  EXPECT_EQ(t.DatabaseTable(1, 1), "Table      1");
  EXPECT_EQ(t.DatabaseTable(1, 2), "x");
  for (int j = 3; j <= 21; ++j) EXPECT_EQ(t.DatabaseTable(1, j), "") << j;

  EXPECT_EQ(Left(t.DatabaseLines(2), 6), " 12.5 ");
  EXPECT_EQ(t.DatabaseTable(2, 1), "12.5");
  EXPECT_EQ(t.DatabaseTable(2, 2), "");
  EXPECT_EQ(t.DatabaseTable(2, 3), "3");

  EXPECT_EQ(t.DatabaseTable(3, 1), "short");
  EXPECT_EQ(t.DatabaseTable(3, 2), "line");
  for (int j = 3; j <= 21; ++j) EXPECT_EQ(t.DatabaseTable(3, j), "") << j;

  // Rows the copy did not reach stay empty; row 0 and column 0 too.
  EXPECT_EQ(t.DatabaseLines(4), "");
  EXPECT_EQ(t.DatabaseTable(4, 1), "");
  EXPECT_EQ(t.DatabaseTable(0, 1), "");
  EXPECT_EQ(t.DatabaseTable(1, 0), "");
}

TEST(DatabaseBlockText, ALastLineWithoutCrLfLosesItsLastCharacter) {
  LinkTables t;
  t.DatabaseTable.redim(Bounds(0, 1), Bounds(0, 21));
  t.DatabaseLines.redim(Bounds(0, 1));
  SplitDatabaseBlock("abc\tdef", 1, t);
  EXPECT_EQ(t.DatabaseLines(1), "abc\tde");
}

// The start and end rows a read finds in a sheet, the rows the driver gets
// and the boxes of the read (each answered OK).
struct BlockRows {
  Long first, last;
  double rowCount = 0;
  std::vector<test::RecordedPrompt> prompts = {};
};

BlockRows ReadBlockRows(const FixtureSheet& sheet, int boxes = 0) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {sheet});
  LinkFixture f(file.string());
  for (int k = 0; k < boxes; ++k) f.port.answer(MsgAnswer::OK);
  CommExcel(f.cx);
  EXPECT_EQ(f.driver.calls, 1);
  return {f.comm.BlockFirstRow, f.comm.BlockLastRow, f.driver.last.DbRowCount.toDouble(), f.port.prompts};
}

TEST(FindDatabaseBlock, StartsAtTableOneWithinFiftyRowsElseAtName) {
  // The keyword in N2; "Table      1" moved to the 20th row under it, or
  // missing with "NAME" in the 60th.
  FixtureSheet twentieth =
      CaseSheet(1).text(4, 14, "").text(22, 14, "Table      1").text(6, 14, "").text(40, 14, "Table      9");
  EXPECT_EQ(ReadBlockRows(twentieth).first, 22);
  FixtureSheet byName =
      CaseSheet(1).text(4, 14, "").text(62, 14, "NAME list").text(6, 14, "").text(70, 14, "Table      9");
  EXPECT_EQ(ReadBlockRows(byName).first, 62);
}

TEST(FindDatabaseBlock, EndsAtTwoEmptyCellsOrAThousandRowsUnderTableNine) {
  FixtureSheet sheet = CaseSheet(1).text(6, 14, "").text(7, 14, "").text(9, 14, "").text(500, 14, "Table      9");
  for (int r = 501; r <= 620; ++r) sheet.text(r, 14, r == 560 ? "" : "row");
  EXPECT_EQ(ReadBlockRows(sheet).last, 620);

  FixtureSheet longBlock = CaseSheet(1).text(7, 14, "").text(9, 14, "");
  for (int r = 7; r <= 1010; ++r) longBlock.text(r, 14, "row");
  EXPECT_EQ(ReadBlockRows(longBlock, 1).last, 1006);  // cut 1000 rows under "Table      9"
}

// A block cut at the 1000 rows under "Table      9", or at the 10000 rows a
// block may have, is told in one box naming the table cut; a block that ends
// right at the 1000th row is not cut.
TEST(FindDatabaseBlock, ACutBlockIsToldNamingTheTableCut) {
  const Text cutUnder9 =
      "The database block of \"case.xlsx\\Case\" is cut after row 1006, 1000 rows under \"Table      9\": the rows of ";
  FixtureSheet table10 = CaseSheet(1).text(7, 14, "").text(9, 14, "");
  for (int r = 7; r <= 1500; ++r) table10.text(r, 14, "row");
  table10.text(300, 14, "Table     10 Ion species");
  BlockRows b = ReadBlockRows(table10, 1);
  EXPECT_EQ(b.last, 1006);
  ASSERT_EQ(b.prompts.size(), 1u);
  EXPECT_EQ(b.prompts[0].prompt, cutUnder9 + "\"Table     10 Ion species\" further down are not read");
  EXPECT_EQ(b.prompts[0].title, "Database block cut");
  EXPECT_EQ(b.prompts[0].icon, MsgIcon::Exclamation);

  FixtureSheet table9 = CaseSheet(1).text(7, 14, "").text(9, 14, "").text(6, 14, "Table      9 Yields");
  for (int r = 7; r <= 1007; ++r) table9.text(r, 14, "row");
  b = ReadBlockRows(table9, 1);
  ASSERT_EQ(b.prompts.size(), 1u);
  EXPECT_EQ(b.prompts[0].prompt, cutUnder9 + "\"Table      9 Yields\" further down are not read");

  FixtureSheet endsThere = CaseSheet(1).text(7, 14, "").text(9, 14, "");
  for (int r = 7; r <= 1006; ++r) endsThere.text(r, 14, "row");
  b = ReadBlockRows(endsThere);
  EXPECT_EQ(b.last, 1006);
  EXPECT_TRUE(b.prompts.empty());

  // 20000 rows between "Table      1" and "Table      9": only the first
  // 10000 rows of the block are read.
  FixtureSheet tall = CaseSheet(1).text(6, 14, "").text(7, 14, "").text(9, 14, "");
  for (int r = 5; r <= 20004; ++r) tall.text(r, 14, "r");
  tall.text(20, 14, "Table      3 Big").text(20005, 14, "Table      9").text(20006, 14, "a");
  b = ReadBlockRows(tall, 1);
  EXPECT_EQ(b.first, 4);
  EXPECT_EQ(b.last, 10003);
  EXPECT_EQ(b.rowCount, 10000);
  ASSERT_EQ(b.prompts.size(), 1u);
  EXPECT_EQ(b.prompts[0].prompt,
            "The database block of \"case.xlsx\\Case\" is cut after row 10003, the 10000 rows a database block may "
            "have: the rows of \"Table      3 Big\" further down are not read");
}

}  // namespace
}  // namespace qel
