#include "numerics/format_pattern.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

struct PatternCase {
  double value;
  const char* pattern;
  bool isSingle;
  const char* expected;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << test::Num(c.value) << (c.isSingle ? " (Single)" : "") << " with \"" << c.pattern << "\" as \"" << c.expected
      << "\"";
}

class PatternTable : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTable, WritesTheValueThroughThePattern) {
  const PatternCase& c = GetParam();
  test::ScriptedPort port;
  EXPECT_EQ(FormatPattern(port, c.value, c.pattern, c.isSingle), c.expected)
      << c.value << " with \"" << c.pattern << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternTable,
    ::testing::Values(
        // Level labels: at most one decimal, the point written even alone,
        // halves rounded away from zero, the unit copied (a "." in it too).
        PatternCase{12.34, " #.# W/m2", false, " 12.3 W/m2"}, PatternCase{12.35, " #.# W/m2", false, " 12.4 W/m2"},
        PatternCase{0.5, " #.# W/m2", false, " .5 W/m2"}, PatternCase{1, " #.# W/m2", false, " 1. W/m2"},
        PatternCase{0, " #.# W/m2", false, " . W/m2"}, PatternCase{0, "#", false, ""},
        PatternCase{2.25, " #.# m.s-1", false, " 2.3 m.s-1"},
        // Axis numbers: a blank before the last three digits.
        PatternCase{1234567, "### ##0", true, "1234 567"}, PatternCase{12, "### ##0", true, " 12"},
        PatternCase{0, "### ##0", true, " 0"}, PatternCase{2.5, "### ##0", true, " 3"},
        // Axis dates: day numbers from 30 December 1899, the time of day ignored.
        PatternCase{21097, "dd mmm yy", true, "04 Oct 57"}, PatternCase{45000.75, "dd mmm yy", false, "15 Mar 23"},
        PatternCase{2, "dd mmm yy", false, "01 Jan 00"},
        // The empty pattern: the general form of a Single.
        PatternCase{1234.5, "", true, "1234.5"}, PatternCase{0.1, "", true, ".1"},
        PatternCase{12345678, "", true, "1.234568E+07"}),
    [](const auto& info) { return test::SafeName(test::Num(info.param.value) + " as " + info.param.expected); });

TEST(FormatPattern, GeneralFormAndPicturesUseTheLocaleDecimalMark) {
  test::ScriptedPort port;
  port.separators = {",", " "};
  EXPECT_EQ(FormatPattern(port, 1234.5, "", true), "1234,5");
  EXPECT_EQ(FormatPattern(port, 12.34, " #.# W/m2"), " 12,3 W/m2");
}

TEST(FormatPattern, DatePatternsAreTheOnesWithDateLettersAndNoDigitPlace) {
  EXPECT_TRUE(IsDatePattern("dd mmm yy"));
  EXPECT_FALSE(IsDatePattern(" #.# mm"));
  EXPECT_FALSE(IsDatePattern("### ##0"));
  EXPECT_FALSE(IsDatePattern(""));
}

TEST(FormatPattern, DayNumbersOfTheAxisDateLimits) {
  EXPECT_EQ(DayNumber(1899, 12, 30), 0);
  EXPECT_EQ(DayNumber(1957, 10, 4), 21097);
  EXPECT_EQ(DayNumber(1957, 4, 10), 20920);
  EXPECT_EQ(DayNumber(3000, 1, 1), 401769);
}

}  // namespace
}  // namespace qel
