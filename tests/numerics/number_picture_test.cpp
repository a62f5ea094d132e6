#include "numerics/number_picture.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << test::Num(c.value) << " with \"" << c.picture << "\" as \"" << c.expected << "\"";
}

class PictureTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTable, WritesTheValueThroughThePicture) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatPicture(c.value, c.picture, "."), c.expected) << c.value << " with \"" << c.picture << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTable,
    ::testing::Values(
        // Whole numbers: forced digits, optional digits, literals round them.
        PictureCase{30, "000", "030"}, PictureCase{7, "00", "07"}, PictureCase{0, "#", ""}, PictureCase{7.5, "#", "8"},
        PictureCase{42, " #0", " 42"}, PictureCase{1234567, "0", "1234567"},
        PictureCase{1234567, "### ##0", "1234 567"},
        // Settings keys: a digit other than 0 is a literal character.
        PictureCase{5, "00.00", "05.00"}, PictureCase{100, "00.00", "100.00"}, PictureCase{1, "01.00", "11.00"},
        PictureCase{1, "04.00", "14.00"},
        // Fractions: the mark always, "#" drops trailing zeros, rounding carries.
        PictureCase{10, "#0.##", "10."}, PictureCase{1.0 / 36, "#0.####", "0.0278"}, PictureCase{0.5, "#.### ", ".5 "},
        PictureCase{12.3456, "#.### ", "12.346 "}, PictureCase{9.96, "0.0", "10.0"}, PictureCase{0.96, "#.#", "1."},
        PictureCase{-2, "#0.##", "-2."}, PictureCase{0.1, "#0.00000000000000000", "0.10000000000000000"},
        PictureCase{46005.5, "#####.###########", "46005.5"}, PictureCase{0, " 0. ", " 0. "},
        PictureCase{12.34, " #.# W/m2", " 12.3 W/m2"},
        PictureCase{3.14159, "          ##0.##             ", "          3.14             "},
        // Exponents: k integer places give k mantissa digits.
        PictureCase{12345, "0.000E+00", "1.235E+04"}, PictureCase{0.00012345, "0.000E+00", "1.235E-04"},
        PictureCase{-5E-16, "##0.0E+00", "-500.0E-18"}, PictureCase{1000000, "##0.#E+00", "100.E+04"},
        PictureCase{999.96, "##0.0E+00", "100.0E+01"}, PictureCase{0, "0.00E+00", "0.00E+00"},
        PictureCase{1.5, "##0.###E+##     ", "150.E-2     "}, PictureCase{123.4, "##0.###E+##", "123.4E+0"},
        PictureCase{2.5E-7, "0.0E-00", "2.5E-07"}, PictureCase{2.5E7, "0.0E-00", "2.5E07"},
        // Two sections: the negative one writes its own sign.
        PictureCase{123.5, " ##0.# ; -##0.# ", " 123.5 "}, PictureCase{-123.5, " ##0.# ; -##0.# ", " -123.5 "},
        PictureCase{-4, "0;", "-4"}),
    [](const auto& info) { return test::SafeName(test::Num(info.param.value) + " as " + info.param.expected); });

// No picture at all writes the general form of the value, as the tick labels
// of a plot without an axis format show it; a Single gives its own 7 digits,
// with a picture too (0.35f is 0.3499999940... as a Double).
TEST(FormatPicture, EmptyPictureAndSinglesUseTheGeneralDigits) {
  EXPECT_EQ(FormatPicture(1234.5, "", ","), "1234,5");
  EXPECT_EQ(FormatPicture(-2.5E-7, "", "."), "-2.5E-07");
  EXPECT_EQ(FormatPicture(2.1f, "", ".", true), "2.1");
  EXPECT_EQ(FormatPicture(0.35f, "#0.#", ".", true), "0.4");
  EXPECT_EQ(FormatPicture(0.35f, "#0.#", "."), "0.3");
  EXPECT_EQ(FormatPicture(16777216.0f, "### ##0", ".", true), "16777 220");

  test::ScriptedPort port;
  port.separators = {",", ""};
  EXPECT_EQ(FormatPicture(port, 2.1f, "", true), "2,1");
}

TEST(FormatPicture, WritesTheDecimalMarkGiven) {
  EXPECT_EQ(FormatPicture(1.5, "0.00", ","), "1,50");
  EXPECT_EQ(FormatPicture(1.5E-7, "0.0E+00", ","), "1,5E-07");

  test::ScriptedPort port;
  port.separators = {",", "\xA0"};
  EXPECT_EQ(FormatPicture(port, 10, "#0.##"), "10,");
  port.separators = {"", ""};
  EXPECT_EQ(FormatPicture(port, 10, "#0.##"), "10.");
}

}  // namespace
}  // namespace qel
