#include "numerics/element_tab.h"

#include <gtest/gtest.h>

#include "support/scripted_port.h"

namespace qel {
namespace {

class ElementTabTest : public ::testing::Test {
 protected:
  // Adds one cell (or hands the line over) and checks the fixed outputs.
  Text add(double mode, Text text, const Text& templ, double value = 0) {
    Long second = 7, third = 7;
    ElementTab(env, mode, text, templ, value, numbersAdded, second, third);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    return text;
  }

  test::ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  Long numbersAdded = -1;
};

TEST_F(ElementTabTest, TextCellsAlignInTheTemplateWidth) {
  const Text six = "######";
  add(1, "AB", six);        // fits with a blank after
  add(1, "ABCDE", six);     // one short of the width: right-aligned, no blank after
  add(1, "ABCDEF", six);    // exactly the width
  add(1, "ABCDEFGH", six);  // cut
  EXPECT_EQ(numbersAdded, 0);
  EXPECT_EQ(add(-1, "", six), "   AB  ABCDEABCDEFABCDEF");
  EXPECT_EQ(add(-1, "left over", six), "");  // handed over once; the line starts empty
}

TEST_F(ElementTabTest, NumberCellsUseTheTemplateAsPictureAndSetTheFlagForGood) {
  port.separators = {",", ""};
  const Text templ = "##0.###E+##                     ";  // 32 characters
  add(0, "", templ, 1.5);
  EXPECT_EQ(numbersAdded, 1);
  add(0, "", "#0.##", 123456);  // longer than the template: no padding
  EXPECT_EQ(add(-1, "", templ), Text(4, ' ') + "150,E-2" + Text(21, ' ') + "123456,");
  add(1, "x", "###");
  EXPECT_EQ(numbersAdded, 1);
}

TEST_F(ElementTabTest, IfFormSkipsModeMinusFiveEntirely) {
  Text text = "kept";
  Long second = 7, third = 7;
  ElementTabIf(env, -5, text, "######", 0, numbersAdded, second, third);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(numbersAdded, -1);
  EXPECT_EQ(second, 7);
  ElementTabIf(env, 1, text, "######", 0, numbersAdded, second, third);
  EXPECT_EQ(state.elementTabLine, " kept ");
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace qel
