/*
 * Tests ValLocaleParse, which reads a number from text under the decimal and thousands separators
 * the port reports, always as a Double, and sets a flag: 1 where a comma was taken as the decimal
 * mark, 0 where a comma was taken as grouping, and -1 in the other cases tested. The separators
 * are asked once and kept in LibraryState, and an overflow is shown as a message while parsing
 * carries on. ExcelVal must read back a number's own text under any of these locales, and
 * LeadingNumberSkippingBlanks reads a leading number while ignoring blanks, tabs and line feeds
 * inside it.
 */
#include "numerics/locale_parse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "numerics/vb_text.h"
#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// A one-character text holding the non-breaking space, the French grouping mark in kFrench.
const Text kNb(1, kNbsp);

struct ParseCase {
  const char* name;
  LocaleSeparators locale;
  Text text;
  double value;
  int flag;
};

// Prints only the case name, so a failing case is shown by name rather than by its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ValLocaleParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ValLocaleParseCases, ReadsValueAndFlag) {
  const ParseCase& c = GetParam();
  ScriptedPort port;
  port.separators = c.locale;
  LibraryState state;
  Env env{port, state};
  // Starting at 99 proves each case writes the flag, whatever value it expects.
  int flag = 99;
  Variant v = ValLocaleParse(env, c.text, flag);
  EXPECT_EQ(v.numberKind(), NumberKind::Double);
  EXPECT_DOUBLE_EQ(v.toDouble(), c.value);
  EXPECT_EQ(flag, c.flag);
}

// Each locale is {decimal mark, thousands mark}, as the checks on decimalSep and thousandSep below
// confirm for kGerman.
const LocaleSeparators kFrench{",", kNb};
const LocaleSeparators kGerman{",", "."};
const LocaleSeparators kEnglish{".", ","};
const LocaleSeparators kSwiss{".", "'"};
const LocaleSeparators kPosix{".", ""};

// Cases to note: under kGerman "12.5" gives 125 since the point groups; under kSwiss a comma
// followed by three digits groups ("0,001" gives 1, flag 0) but before fewer digits it is the
// decimal ("0,5" gives 0.5, flag 1); under kFrench a comma with a later point groups (flag 0);
// "1E-400" gives 0 with no error, unlike an overflow.
INSTANTIATE_TEST_SUITE_P(Locales, ValLocaleParseCases,
                         ::testing::Values(ParseCase{"FrPointAndBlanks", kFrench, "  12.5 ", 12.5, -1},
                                           ParseCase{"FrBlankGroupsDecimalComma", kFrench, "1 234,5", 1234.5, 1},
                                           ParseCase{"FrNbspGroups", kFrench, "1" + kNb + "234,5", 1234.5, 1},
                                           ParseCase{"FrCommaAndPoint", kFrench, "1,234.5", 1234.5, 0},
                                           ParseCase{"FrTwoCommas", kFrench, "1,234,567", 1234567, 0},
                                           ParseCase{"FrThreeDigitsAfterComma", kFrench, "0,001", 0.001, 1},
                                           ParseCase{"FrTrailingComma", kFrench, "12,", 12, 1},
                                           ParseCase{"DeGroupsAndComma", kGerman, "1.234,5", 1234.5, 1},
                                           ParseCase{"DePointIsGrouping", kGerman, "12.5", 125, -1},
                                           ParseCase{"EnCommasRemovedFirst", kEnglish, "1,234.5", 1234.5, -1},
                                           ParseCase{"EnCommaDropped", kEnglish, "0,5", 5, -1},
                                           ParseCase{"ChThreeDigitsGroup", kSwiss, "0,001", 1, 0},
                                           ParseCase{"ChShortDecimalComma", kSwiss, "0,5", 0.5, 1},
                                           ParseCase{"ChQuotedWithComma", kSwiss, "\"2,5\"", 2.5, 1},
                                           ParseCase{"PosixQuoted", kPosix, "\"-3.25\"", -3.25, -1},
                                           ParseCase{"PosixThreeDigitsGroup", kPosix, "1,234", 1234, 0},
                                           ParseCase{"StopsAtLetter", kPosix, "3 apples", 3, -1},
                                           ParseCase{"Letters", kPosix, "abc", 0, -1},
                                           ParseCase{"Exponent", kPosix, "1.5E3", 1500, -1},
                                           ParseCase{"ExponentD", kPosix, "-2d-2x", -0.02, -1},
                                           ParseCase{"LowerExponentSigned", kPosix, "+.5e+1", 5, -1},
                                           ParseCase{"ExponentWithoutDigits", kPosix, "7E", 7, -1},
                                           ParseCase{"SecondPointEnds", kPosix, "1.2.3", 1.2, -1},
                                           ParseCase{"LoneSign", kPosix, "-", 0, -1},
                                           ParseCase{"Underflow", kPosix, "1E-400", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Text that is empty or holds only blanks or non-breaking spaces gives an Integer 0, not a Double,
// with the flag at -1.
TEST(ValLocaleParse, EmptyTextsGiveIntegerZero) {
  ScriptedPort port;
  port.separators = kFrench;
  LibraryState state;
  Env env{port, state};
  for (const Text& t : {Text(), Text("   "), kNb + kNb}) {
    int flag = 99;
    Variant v = ValLocaleParse(env, t, flag);
    EXPECT_EQ(v.numberKind(), NumberKind::Integer) << "[" << t << "]";
    EXPECT_EQ(v.toDouble(), 0);
    EXPECT_EQ(flag, -1);
  }
}

// separatorReads counts how many times the port was asked for the separators.
TEST(ValLocaleParse, LocaleIsAskedOnceAndKept) {
  ScriptedPort port;
  port.separators = kGerman;
  LibraryState state;
  Env env{port, state};
  int flag = 0;
  ValLocaleParse(env, "", flag);  // an empty text returns before the locale is needed
  EXPECT_EQ(port.separatorReads, 0);
  ValLocaleParse(env, "1", flag);
  port.separators = kPosix;  // a later change of the locale is not seen
  // Still read under the kept German separators, where the point groups, so 125 rather than 12.5.
  EXPECT_DOUBLE_EQ(ValLocaleParse(env, "12.5", flag).toDouble(), 125);
  EXPECT_EQ(port.separatorReads, 1);
  EXPECT_TRUE(state.localeLoaded);
  EXPECT_EQ(state.decimalSep, ",");
  EXPECT_EQ(state.thousandSep, ".");
}

// One queued OK answers the overflow message; the call returns 0 without throwing and still sets
// the flag to 1 for the comma read as a decimal.
TEST(ValLocaleParse, TooLargeNumberIsReportedAndParsingGoesOn) {
  ScriptedPort port;
  port.answer(MsgAnswer::OK);
  LibraryState state;
  Env env{port, state};
  int flag = 5;
  Variant v;
  EXPECT_NO_THROW(v = ValLocaleParse(env, "1,5E400", flag));
  EXPECT_EQ(v.toDouble(), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].title, "ERROR n\xB0 6");
  EXPECT_EQ(port.prompts[0].prompt, "Overflow");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Information);
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::OK);
}

// Runs under four locales, each with fresh state, so each one's separators are read anew.
TEST(ExcelVal, NumbersRoundTripUnderTheLocale) {
  // A number's text form carries the locale's decimal mark; under a locale
  // that groups thousands with points it must still read back unchanged.
  for (const LocaleSeparators& locale : {kFrench, kGerman, kEnglish, kPosix}) {
    ScriptedPort port;
    port.separators = locale;
    LibraryState state;
    Env env{port, state};
    EXPECT_DOUBLE_EQ(ExcelVal(env, Variant(1.5)).toDouble(), 1.5) << locale.decimal << locale.thousands;
    EXPECT_DOUBLE_EQ(ExcelVal(env, Variant(1.234)).toDouble(), 1.234);
    EXPECT_DOUBLE_EQ(ExcelVal(env, Variant(-2.5e-7f)).toDouble(), -2.5e-7);  // a Single's 7 digits
    // An empty Variant gives Integer 0, as an empty text does.
    EXPECT_EQ(ExcelVal(env, Variant()).numberKind(), NumberKind::Integer);
  }
}

// Digits split by blanks join up ("1 2 E 1 0" gives 12e10), while a carriage return or a comma
// ends the number ("7\r8" gives 7, "1,5" gives 1).
TEST(LeadingNumberSkippingBlanks, BlanksTabsAndLineFeedsGoWhereverTheyStand) {
  const struct {
    Text text;
    double value;
  } cases[] = {
      {"  12.5abc", 12.5}, {"1 2.5", 12.5}, {"\t3\n.25", 3.25}, {"1 e 2", 100}, {"1E", 1}, {"", 0}, {"x1", 0},
      // A list item reads as its plot number, though its name begins with
      // an exponent letter once the blank is skipped.
      {"13 Density (m-3)", 13}, {"16 EnergyIon+ (eV)", 16}, {"11 DeclinationElem (deg)", 11},
      // E or D with an optional sign counts only with digits after it.
      {"2D3", 2000}, {"2d-1", 0.2}, {"2 D + 2", 200}, {"2E+", 2}, {"2E-x", 2}, {"1 2 E 1 0", 12e10},
      // Signs, points and what cannot continue the number.
      {" - 1 . 5", -1.5}, {"+.5e1", 5}, {"1.2.3", 1.2}, {".5", 0.5}, {".", 0}, {"-", 0}, {"1,5", 1},
      {"1e-400", 0}, {"\n\t7\n", 7}, {"7\r8", 7},
  };
  // Underflow in "1e-400" gives 0, while overflow below raises VbError.
  for (const auto& c : cases) EXPECT_EQ(LeadingNumberSkippingBlanks(c.text), c.value) << c.text;
  // The plain reading stops at the first blank inside the number.
  EXPECT_EQ(LeadingNumber("1 2.5"), 1);
  // Beyond the Double range: the overflow error.
  EXPECT_THROW(LeadingNumberSkippingBlanks("1e400"), VbError);
}

}  // namespace
}  // namespace qel
