// Cell references: from numbers, into numbers, and the demonstration circle.
#include "workbook/cell_address.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/warning_log.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

TEST(CellAddress, WritesOneOrTwoLettersAndTheRow) {
  struct Case {
    Long row, col;
    const char* address;
  };
  const Case cases[] = {{7, 3, "C7"}, {12, 26, "Z12"}, {1, 27, "AA1"}, {5, 52, "AZ5"}, {5, 53, "BA5"}, {1, 256, "IV1"}};
  ScriptedPort port;
  for (const Case& c : cases) EXPECT_EQ(CellAddress(port, c.row, c.col), c.address);
  EXPECT_EQ(RangeAddress(port, 1, 1, 1000, 22), "A1:V1000");
}

TEST(CellAddress, AColumnBeyondIvIsReportedThenWrittenAnyway) {
  ScriptedPort port;
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  EXPECT_EQ(CellAddress(port, 1, 257), "IW1");
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "ERROR: last column shall be less than 255 ie iv");
  EXPECT_EQ(port.prompts[0].title, "Retry   or    Voir Tavrin");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].prompt, kAbortPromptText);
}

TEST(CellAddress, LettersOutsideTheCharacterSetAreAnInvalidCall) {
  // Column 0 and small negative columns still give a character (@, and the
  // characters below it); a letter code below 0 or past 255 is refused.
  struct Case {
    Long col;
    bool refused;
    Text address;
  };
  const Case cases[] = {{0, false, "@3"}, {-15, false, "13"},      {-64, false, Text(1, '\0') + "3"},
                        {-65, true, ""},  {4992, false, "\xFFZ3"}, {4993, true, ""}};
  for (const Case& c : cases) {
    ScriptedPort port;
    if (c.col > 256) port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    if (c.refused) {
      try {
        CellAddress(port, 3, c.col);
        ADD_FAILURE() << c.col;
      } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 5) << c.col;
      }
    } else {
      EXPECT_EQ(CellAddress(port, 3, c.col), c.address) << c.col;
    }
  }
}

TEST(ParseRangeSpec, ReadsRangesAndSingleCells) {
  struct Case {
    Text spec;
    double firstCol, firstRow, lastCol, lastRow;
  };
  const Case cases[] = {
      {"a10 : c200", 1, 10, 3, 200},
      {"B7", 2, 7, 0, 0},
      {"AZ5:BA6", 52, 5, 53, 6},
      {"A0", 1, 0, 0, 0},
      {"C" + Text(150, ' ') + "5", 3, 5, 0, 0},  // blanks do not count toward the 100 characters
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    Variant fc, lc, fr, lr;
    ParseRangeSpec(port, c.spec, fc, lc, fr, lr);
    EXPECT_EQ(fc.toDouble(), c.firstCol) << c.spec;
    EXPECT_EQ(fr.toDouble(), c.firstRow) << c.spec;
    EXPECT_EQ(lc.toDouble(), c.lastCol) << c.spec;
    EXPECT_EQ(lr.toDouble(), c.lastRow) << c.spec;
  }
}

TEST(ParseRangeSpec, RefusesTextsThatAreNoRangeOrDoNotReadBackTheSame) {
  struct Case {
    Text spec;
    const char* message;
    bool outputsSet;
  };
  const Case cases[] = {
      {"A010",
       "High Entry not compatible with the requirements Excel form for the range of cells: should be like "
       "A10:C200 ",
       true},
      {"ABC1",
       "High Entry not compatible with the requirements Excel form for the range of cells: should be like "
       "A10:C200 ",
       true},
      // Digits before the letters: the first "column" is below A, and the
      // rebuilt text simply differs.
      {"10A10",
       "High Entry not compatible with the requirements Excel form for the range of cells: should be like "
       "A10:C200 ",
       true},
      {"10A", "Entry not compatible with the requirements Excel form for the range of cells: should be like A10:C200 ",
       false},
      // More than 100 characters besides blanks; 100 fit the table and are
      // refused by the rebuild check.
      {Text(101, 'A'),
       "Entry not compatible with the requirements Excel form for the range of cells: should be like A10:C200 ", false},
      {"A1:B" + Text(96, '0') + " ",
       "High Entry not compatible with the requirements Excel form for the range of cells: should be like "
       "A10:C200 ",
       true},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    Variant fc = 99, lc = 99, fr = 99, lr = 99;
    ParseRangeSpec(port, c.spec, fc, lc, fr, lr);
    ASSERT_EQ(port.prompts.size(), 2u) << c.spec;
    EXPECT_EQ(port.prompts[0].prompt, c.message);
    EXPECT_EQ(port.prompts[0].title, "Error entry");
    EXPECT_EQ(port.prompts[1].prompt, kAbortPromptText);
    EXPECT_EQ(fc.toDouble() != 99, c.outputsSet) << c.spec;
  }
}

TEST(DemoCircle, FillsEightRowsOfACircleClockwise) {
  VbArray<Single, 2> points(Bounds(0, 9), Bounds(0, 4));
  Variant count;
  double scale = 0;
  DemoCircle(points, count, scale);
  EXPECT_EQ(count.toDouble(), 10);
  EXPECT_EQ(scale, 0.001);
  const double r = 10.5 * 29242.77201;
  for (int c = 0; c <= 3; ++c) {
    EXPECT_EQ(points(0, c), 0);
    EXPECT_EQ(points(1, c), 0);
  }
  EXPECT_EQ(points(2, 1), static_cast<Single>(r));
  EXPECT_EQ(points(2, 2), 0);
  EXPECT_NEAR(points(3, 1), r * std::cos(72 * M_PI / 180), 1);
  EXPECT_NEAR(points(3, 2), -r * std::sin(72 * M_PI / 180), 1);  // clockwise
  EXPECT_NEAR(points(7, 2), 0, 2);                               // the last point misses the first by about 1.6
  EXPECT_GT(std::abs(points(7, 2)), 1);
}

}  // namespace
}  // namespace qel
