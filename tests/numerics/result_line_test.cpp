#include "numerics/result_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "numerics/vb_text.h"
#include "support/param_names.h"

namespace qel {
namespace {

struct LineCase {
  const char* name;
  std::function<void(ResultLine&)> build;
  std::string expected;  // bytes
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ResultLineBytes : public ::testing::TestWithParam<LineCase> {};

TEST_P(ResultLineBytes, AreThePrintZoneBytes) {
  const LineCase& c = GetParam();
  ResultLine line;
  c.build(line);
  EXPECT_EQ(line.str(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineBytes,
    ::testing::Values(
        LineCase{"label blanks become A0, the square sign is B2", [](ResultLine& l) { l.label(ToCp1252("Area (m²)")); },
                 "Area\xA0(m\xB2)\r\n"},
        LineCase{
            "heading in five zones, degree sign B0",
            [](ResultLine& l) {
              l.text(ToCp1252(" Rot°")).zone().text("Index").zone().number(1.0).zone().number(2.0).zone().number(3.0);
            },
            " Rot\xB0" + std::string(9, ' ') + "Index" + std::string(9, ' ') + " 1 " + std::string(11, ' ') + " 2 " +
                std::string(11, ' ') + " 3 \r\n"},
        LineCase{"an item of 14 characters moves the next one a whole zone on",
                 [](ResultLine& l) { l.text("ABCDEFGHIJKLMN").zone().text("x"); },
                 "ABCDEFGHIJKLMN" + std::string(14, ' ') + "x\r\n"},
        LineCase{"a zone at the start of the line", [](ResultLine& l) { l.zone().text("x"); },
                 std::string(14, ' ') + "x\r\n"},
        LineCase{"text keeps its blanks, joined items follow directly",
                 [](ResultLine& l) { l.text(" a b").join().label(" c").join().number(-1.5).join().number(2.0); },
                 " a b\xA0"
                 "c-1.5  2 \r\n"},
        LineCase{"Single and Double general forms",
                 [](ResultLine& l) { l.number(0.1f).number(1.0 / 3).number(1E20).number(-2.5E-7f); },
                 " .1  .333333333333333  1E+20 -2.5E-07 \r\n"},
        LineCase{"an empty line", [](ResultLine&) {}, "\r\n"}),
    test::PrintedName());

TEST(ResultLine, NumbersTakeTheDecimalMarkGiven) {
  ResultLine line(',');
  line.number(-0.5).zone();
  EXPECT_EQ(line.column(), 14u);
  EXPECT_EQ(line.str(), "-,5 " + std::string(10, ' ') + "\r\n");
}

}  // namespace
}  // namespace qel
