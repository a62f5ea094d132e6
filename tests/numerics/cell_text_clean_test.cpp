/*
 * Tests the text cleaning done before numbers are read. JoinMinusSign pulls a detached minus onto
 * the next number. CheckDecimalComma decides whether commas are decimal marks or separators and
 * adds them to the library state's commaCount. NormalizeSeparators turns list marks into pipes,
 * and SkipRepeats steps over runs of one separator. Cases write non-breaking spaces as "~", and Nb
 * converts them before use.
 */
#include "numerics/cell_text_clean.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "numerics/vb_text.h"
#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// "~" stands for the non-breaking space in the texts below.
Text Nb(Text t) {
  for (char& c : t)
    if (c == '~') c = kNbsp;
  return t;
}

// A minus followed by blanks joins only when the next character can start a number (digit, sign,
// point or comma); before a letter or at the end of the text it stays apart.
TEST(JoinMinusSign, JoinsOnlyBeforeNumberCharacters) {
  struct Case {
    Text in, out;
  };
  const Case cases[] = {
      {"R X - 90", "R X -90"}, {"-  .5", "-.5"},   {"- -5", "--5"},        {"- +3 - ,5", "-+3 -,5"},
      {"R - X", "R - X"},      {"1 2 -", "1 2 -"}, {"1 2 -  ", "1 2 -  "}, {"-5 -  6", "-5 -6"},
  };
  for (const Case& c : cases) {
    Text s = c.in;
    EXPECT_EQ(JoinMinusSign(s), c.out) << "[" << c.in << "]";
    EXPECT_EQ(s, c.out);  // changed in place too
  }
}

struct CommaCase {
  const char* name;
  Integer excelDecimalComma;
  Text in;
  Text out;
  Long commasCounted;
};

void PrintTo(const CommaCase& c, std::ostream* os) { *os << c.name; }

class CheckDecimalCommaCases : public ::testing::TestWithParam<CommaCase> {};

// commaCount holds the commas the process has met; starting at 10 skips the first-comma log, and
// commasCounted is what this call adds. sep always comes back as a blank.
TEST_P(CheckDecimalCommaCases, CleansText) {
  const CommaCase& c = GetParam();
  ScriptedPort port;
  LibraryState state;
  state.commaCount = 10;  // the process has met commas before: no warning now
  state.excelDecimalComma = c.excelDecimalComma;
  Env env{port, state};
  Text text = c.in;
  Text sep = "?";
  EXPECT_EQ(CheckDecimalComma(env, text, sep), c.out);
  EXPECT_EQ(text, c.out);
  EXPECT_EQ(sep, " ");
  EXPECT_EQ(state.commaCount, 10 + c.commasCounted);
  EXPECT_TRUE(port.warnings.empty());
}

// A comma stays decimal only with digits on both sides, and one comma failing this, as ",3" in
// "1,5 2 ,3", turns every comma into a blank. With the decimal-comma flag at 1, commas are left
// and not counted, and only ";" separates.
INSTANTIATE_TEST_SUITE_P(Texts, CheckDecimalCommaCases,
                         ::testing::Values(CommaCase{"DecimalCommasStay", 0, " 1,5 2,5 ", "1,5 2,5", 2},
                                           CommaCase{"SeparatingCommasBecomeBlanks", 0, "1, 2, 3", "1  2  3", 2},
                                           CommaCase{"OneBadCommaTurnsAll", 0, "1,5 2 ,3", "1 5 2  3", 2},
                                           CommaCase{"FirstCommaHasNoLeftDigit", 0, ",5 6", "5 6", 1},
                                           CommaCase{"LastCommaHasNoRightDigit", 0, "5 6,", "5 6", 1},
                                           CommaCase{"NbspAndSemicolonsSeparate", 0, Nb("~1;2~3; "), "1 2 3", 0},
                                           CommaCase{"WorkbookWritesCommas", 1, "1, 2;3", "1, 2 3", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first text with commas is logged, with a True/False verdict; later comma texts are
// counted silently, bringing the count to 3 (2 from the first text, 1 from the later one).
TEST(CheckDecimalComma, FirstCommaOfTheProcessIsLoggedOnce) {
  ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  Text sep;
  Text none = "1 2";
  CheckDecimalComma(env, none, sep);
  EXPECT_TRUE(port.warnings.empty());
  Text first = "1,5 2, 3";
  CheckDecimalComma(env, first, sep);
  Text later = "a, b";
  CheckDecimalComma(env, later, sep);
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0],
            "_ string: 1,5 2, 3 has 1 comma, but seems used as decimal True . Next time think to check the Excel sheet "
            "and replace all commas by dots to not get such warning");
  EXPECT_TRUE(port.prompts.empty());  // log only
  EXPECT_EQ(state.commaCount, 3);
}

// A lone comma has no digits around it; it is removed and logged with the False verdict, and no
// error is raised.
TEST(CheckDecimalComma, LoneCommaFirstOfProcessIsNoError) {
  ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  Text sep;
  Text text = ",";
  EXPECT_EQ(CheckDecimalComma(env, text, sep), "");
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_NE(port.warnings[0].find("has 1 comma, but seems used as decimal False ."), Text::npos);
}

TEST(NormalizeSeparators, AllListSeparatorsBecomePipes) {
  Text text = Nb("0 0;50~0.1%1 2$3 4@5 6|7 8");
  Text sep;
  EXPECT_EQ(NormalizeSeparators(text, sep), "0 0|50 0.1|1 2|3 4|5 6|7 8");
  EXPECT_EQ(sep, "|");
  EXPECT_EQ(text, "0 0|50 0.1|1 2|3 4|5 6|7 8");
}

// Positions are 1-based. pos is moved past any run of the separator starting at it, and the result
// is the position of the next separator after that, or 0 if there is none; "12   34 5" from 3
// moves pos to 6 and returns 8.
TEST(SkipRepeats, StepsOverSeparatorRuns) {
  struct Case {
    Text text;
    std::size_t pos, result, posAfter;
  };
  const Case cases[] = {
      {"12 34", 1, 3, 1}, {"   12 34", 1, 6, 4}, {"12   34", 3, 0, 6}, {"12   34 5", 3, 8, 6},
      {"12  ", 3, 0, 5},  {"12", 1, 0, 1},       {"", 1, 0, 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = c.pos;
    EXPECT_EQ(SkipRepeats(pos, c.text, " "), c.result) << "[" << c.text << "] from " << c.pos;
    EXPECT_EQ(pos, c.posAfter) << "[" << c.text << "] from " << c.pos;
  }
}

}  // namespace
}  // namespace qel
