/*
 * Checks DataBaseTableRows, which finds a numbered table in a database block and gives its heading
 * row and first and last data rows, or, given a non-empty name, the data row whose key cell is
 * that name. Each call gets its own ScriptedPort, so the prompts checked belong to that call
 * alone. A missing table, a missing name and a block shorter than its row count each show a
 * critical box followed by an Abort/Retry/Ignore box, and answers are queued for both.
 * AppendDbLine is checked for growing its list of used rows.
 */
#include "engine/database/database_lookup.h"

#include <gtest/gtest.h>

#include "engine/database/database_fixture.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::MakeDatabase;
using test::ScriptedPort;

// The whole first prompt expected when Table 8 is looked up in Block(), which has no Table 8.
const char* const kMissingTable8 =
    "Error in the database: Table 8 is missing. The user is asked to check the "
    "conformance to the Database specification carrefuly";

// The trailing comments give each line's block row; titles pad the number so that a two-digit
// number takes one space fewer.
test::DatabaseBlock Block() {
  return MakeDatabase({
      "Table      1 Thrusters",       // 1
      "Model|Current|Energy",         // 2
      "SPT100|4.5|300",               // 3
      " PPS1350 |5|350",              // 4
      "",                             // 5
      "Table      6 Ions",            // 6
      "Name|Unused|Charge|Mass",      // 7
      "Xe+|x|1|131.29",               // 8
      "Xe++|x|2|131.29",              // 9
      "Table      7 Materials",       // 10: right after the last ion
      "Material|Density|Molar mass",  // 11
      "Al|2700|26.98",                // 12
      "Kapton|1420|20",               // 13
      "\xA0\xA0",                     // 14: no-break spaces only
      "Table      9 Yields",          // 15
      "Gas|Material|E",               // 16
      "Xe+|Al|100",                   // 17
      "Tablet|Al|200",                // 18: begins with the word Table
      "Table     11 Empty",           // 19
      "Heading",                      // 20
      "",                             // 21
      "Table     10 Extra",           // 22
      "Model|Species|Number",         // 23
      "SPT100|Xe+|0.9",               // 24
      "pps1350|Xe+|1",                // 25
      "Al|Xe++|0.1",                  // 26: the last line of the block
  });
}

// Expected rows for a range look-up: heading is the row after the title and first the row after
// the heading, and a table with no data rows gives first = last + 1, as 21 and 20 for Table 11.
struct RangeCase {
  Long table, heading, first, last;
};

TEST(DataBaseTableRows, RangeLookUpEndsAtEmptyNextTitleNbspOrTable) {
  const RangeCase cases[] = {
      {1, 2, 3, 4},      // empty row
      {6, 7, 8, 9},      // next title right below
      {7, 11, 12, 13},   // a cell of no-break spaces counts as empty
      {9, 16, 17, 17},   // a key beginning with "Table" ends the table
      {11, 20, 21, 20},  // no data rows
      {10, 23, 24, 26},  // runs to the end of the block
  };
  auto db = Block();
  for (const auto& c : cases) {
    ScriptedPort port;
    // The outputs start at -5 so that a value left unwritten cannot pass for a row.
    Long first = -5, last = -5, heading = -5;
    // An empty name asks for the range of the whole table.
    DataBaseTableRows(port, db.table, db.rows, c.table, "", first, last, heading);
    EXPECT_EQ(heading, c.heading) << "table " << c.table;
    EXPECT_EQ(first, c.first) << "table " << c.table;
    EXPECT_EQ(last, c.last) << "table " << c.table;
  }
}

TEST(DataBaseTableRows, NamedLookUpIsExactAndStaysInItsTable) {
  struct NamedCase {
    Long table;
    const char* name;
    Long expected;  // 777: not found, left as it was
  };
  // PPS1350 matches the padded " PPS1350 " of row 4, so the key cell is compared trimmed, but not
  // the "pps1350" of Table 10, so letter case counts; the search neither goes back to Table 1 nor
  // on into Table 7.
  const NamedCase cases[] = {
      {10, "SPT100", 24},   {1, "PPS1350", 4},  // blanks round the key cell
      {10, "PPS1350", 777},                     // only a small-letter key in Table 10, and Table 1 lies above
      {6, "Al", 777},                           // a key of a later table is not taken
      {10, "Model", 777},                       // the heading row is not a data row
  };
  auto db = Block();
  for (const auto& c : cases) {
    ScriptedPort port;
    // Only a failed look-up shows boxes: OK closes the critical one and Ignore answers the
    // Abort/Retry/Ignore box, after which the call returns with first unchanged.
    if (c.expected == 777) port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    Long first = 777, last = -5, heading = -5;
    DataBaseTableRows(port, db.table, db.rows, c.table, c.name, first, last, heading);
    EXPECT_EQ(first, c.expected) << c.name;
    EXPECT_EQ(last, -5) << "the named look-up leaves the last row alone";
    if (c.expected == 777) {
      ASSERT_EQ(port.prompts.size(), 2u);
      EXPECT_EQ(port.prompts[0].prompt,
                "Error in the database: Thruster name \"" + std::string(c.name) +
                    "\" is missing. The user is asked to check the conformance to the Database specification "
                    "carrefuly");
      EXPECT_EQ(port.prompts[0].title, "Critical potential error");
      EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
      EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
    }
  }
}

TEST(DataBaseTableRows, MissingTableIsReportedAndGivesNoRows) {
  auto db = Block();
  ScriptedPort port;
  // Retry on the second box still lets the call return, with just two prompts recorded.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  Long first = 0, last = 0, heading = 0;
  DataBaseTableRows(port, db.table, db.rows, 8, "", first, last, heading);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, kMissingTable8);
  EXPECT_EQ(port.prompts[0].title, "Critical potential error");
  EXPECT_EQ(heading, 1);
  // With 26 rows the expected outputs are first 29 and last 26, so a loop from first to last reads
  // no row.
  EXPECT_EQ(first, db.rows + 3);
  EXPECT_EQ(last, db.rows);
}

TEST(DataBaseTableRows, TitleEndingWithItsNumberIsNotTakenNorIsTableTen) {
  // The first title has nothing after its number and is reported missing, and "Table     10 Extra"
  // is not taken for Table 1 either; Table 10 is still found, heading 6 and first 7.
  auto db = MakeDatabase({"Table      1", "Model", "SPT100", "", "Table     10 Extra", "Model", "SPT100"});
  ScriptedPort port;
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Long first = 0, last = 0, heading = 0;
  DataBaseTableRows(port, db.table, db.rows, 1, "", first, last, heading);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt.substr(0, 38), "Error in the database: Table 1 is miss");
  EXPECT_EQ(last, db.rows);
  EXPECT_GT(first, last);

  ScriptedPort quiet;
  DataBaseTableRows(quiet, db.table, db.rows, 10, "", first, last, heading);
  EXPECT_EQ(heading, 6);
  EXPECT_EQ(first, 7);
}

TEST(DataBaseTableRows, BlockShorterThanItsRowCountIsReported) {
  auto db = Block();
  ScriptedPort port;
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Long first = 0, last = 0, heading = 0;
  // Passing 31 rows for a table filled to row 26 sends the run of Table 10, which reaches the
  // block's end, past the filled rows; the expected box is the general database message, not a
  // missing-table one.
  DataBaseTableRows(port, db.table, db.rows + 5, 10, "", first, last, heading);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt,
            "Error in the database: the user is asked to check the conformance to the Database specification "
            "carrefuly");
}

// n counts the stored rows and each row is stored at n after the increment, so the five rows land
// at 1..5 and the 0..2 list grows past its upper bound.
TEST(AppendDbLine, GrowsTheListWhenFull) {
  VbArray<Variant, 1> used(Bounds{0, 2});
  Long n = 0;
  for (Long r : {5, 6, 7, 8, 9}) AppendDbLine(used, n, r);
  EXPECT_EQ(n, 5);
  EXPECT_GE(used.ubound(), 5);
  EXPECT_EQ(used(1).toDouble(), 5);
  EXPECT_EQ(used(5).toDouble(), 9);
}

}  // namespace
}  // namespace qel
