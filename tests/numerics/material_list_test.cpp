/*
 * Tests ParseCellList, which splits a cell's text at its first separator into a trimmed first item
 * and the remainder, and FindMaterial, which searches the first n entries of a 1-based name array,
 * ignoring case and surrounding blanks, and sets the index to the first match. A name not found
 * shows a critical message and then asks whether to abort: Retry leaves the index at -1 and Abort
 * throws AbortRequested.
 */
#include "numerics/material_list.h"

#include <gtest/gtest.h>

#include "numerics/vb_text.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

TEST(ParseCellList, SplitsAtTheFirstSeparator) {
  struct Case {
    Text in, first, rest;
  };
  // Both '|' and ';' split, and any separator after the first stays in the rest, as the pipe in
  // "Cu|Ag" does.
  const Case cases[] = {
      {"Al|Cu", "Al", "Cu"}, {" Al ", "Al", ""}, {"Al ; Cu", "Al", "Cu"}, {"Al\xA0@ Cu|Ag", "Al", "Cu|Ag"},
      {"", "", ""},          {"|Cu", "", "Cu"},
  };
  for (const Case& c : cases) {
    // Preset to "x" and "y", so empty results prove both outputs are overwritten.
    Text first = "x", rest = "y";
    ParseCellList(c.in, first, rest);
    EXPECT_EQ(first, c.first) << "[" << c.in << "]";
    EXPECT_EQ(rest, c.rest) << "[" << c.in << "]";
  }
  Text same = "Kapton|Al";
  Text second;
  ParseCellList(same, same, second);  // the first item may overwrite the text
  EXPECT_EQ(same, "Kapton");
  EXPECT_EQ(second, "Al");
}

class FindMaterialTest : public ::testing::Test {
 protected:
  ScriptedPort port;
  VbArray<Text, 1> names{{1, 4}};
  void SetUp() override {
    names(1) = "Kapton";
    // "AL " and "al" both match " al "; the expected index 2 shows the earlier one wins.
    names(2) = "AL ";
    names(3) = "al";
    // Stored in CP-1252, so the search for " TÉFLON" shows that case folding also covers the
    // accented letter in that encoding.
    names(4) = ToCp1252("Téflon");
  }
};

TEST_F(FindMaterialTest, FirstMatchIgnoringCaseAndBlanks) {
  int index = 0;
  FindMaterial(port, names, 4, " al ", index);
  EXPECT_EQ(index, 2);
  FindMaterial(port, names, 4, "kapton", index);
  EXPECT_EQ(index, 1);
  FindMaterial(port, names, 4, ToCp1252(" TÉFLON"), index);
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(FindMaterialTest, MissingNameIsReportedAndGivesMinusOne) {
  // Queued answers: OK for the critical message, then Retry for the abort question, after which
  // the index is -1.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  int index = 0;
  const Text teflon = ToCp1252("Téflon");
  FindMaterial(port, names, 3, teflon, index);  // only the first three names are looked at
  EXPECT_EQ(index, -1);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt,
            "Database wrong: material not found. Note in case of 2 materials, please separate with a pipe | " + teflon);
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::OK);
  EXPECT_EQ(port.prompts[1].prompt, "Do you want to abort? See Tavrin if the error cannot be solved ");

  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(FindMaterial(port, names, 4, "Ag", index), AbortRequested);
}

}  // namespace
}  // namespace qel
