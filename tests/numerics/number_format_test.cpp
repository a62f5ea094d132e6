#include "numerics/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

struct SigCase {
  double value;
  double digits;
  const char* expected;
};

void PrintTo(const SigCase& c, std::ostream* os) {
  *os << test::Num(c.value) << " to " << test::Num(c.digits) << " digits";
}

class FormatSigTable : public ::testing::TestWithParam<SigCase> {};

TEST_P(FormatSigTable, RoundsAndChoosesTheNotation) {
  test::ScriptedPort port;
  port.separators = {".", ","};
  LibraryState state;
  Env env{port, state};
  const SigCase& c = GetParam();
  EXPECT_EQ(FormatSig(env, c.value, c.digits), c.expected) << c.value << " with n = " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(Values, FormatSigTable,
                         ::testing::Values(SigCase{0, 3, " 0. "}, SigCase{123.456, 3, " 123.5 "},
                                           SigCase{-123.456, 3, " -123.5 "}, SigCase{0.0123456, 3, " 0.01235 "},
                                           SigCase{0.01, 3, " 0.01 "}, SigCase{5, 3, " 5. "},
                                           // An exact power of ten gets an exponent one too low and one digit more.
                                           SigCase{1000, 3, " 1000. "}, SigCase{1000000, 3, " 100.E+04 "},
                                           SigCase{123456789, 3, " 123.5E+06 "}, SigCase{0.000123456, 3, " 123.5E-06 "},
                                           SigCase{12345678, 3, " 12.35E+06 "}, SigCase{-0.000123456, 2, " -123.E-06 "},
                                           SigCase{2.5E-10, 5, " 250.E-12 "}, SigCase{99.96, 2, " 100. "}),
                         test::PrintedName());

TEST(FormatSig, DecimalMarkFollowsTheWorkbookConvention) {
  test::ScriptedPort port;
  port.separators = {",", "\xA0"};
  LibraryState state;
  Env env{port, state};

  state.excelDecimalComma = 1;  // the workbook writes commas: the locale's mark stays
  EXPECT_EQ(FormatSig(env, 1.5, 3), " 1,5 ");
  EXPECT_EQ(FormatSig(env, 0, 3), " 0, ");
  EXPECT_EQ(FormatSig(env, 123456789, 3), " 123,5E+06 ");
  state.excelDecimalComma = 0;
  EXPECT_EQ(FormatSig(env, 1.5, 3), " 1.5 ");
  EXPECT_EQ(FormatSig(env, 0, 3), " 0. ");
}

TEST(FormatSig, SingleAndVariantFormsConvertFirst) {
  test::ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  EXPECT_EQ(FormatSigR4(env, 0.1f, 9.0f), " 0.1000000015 ");  // the Single's own digits
  EXPECT_EQ(FormatSigVar(env, Variant("123.456"), Variant(3)), " 123.5 ");
}

// One SigFormat keeps the pictures it parsed: over values of every size and
// both digit counts it writes what FormatSig writes value by value.
TEST(SigFormat, KeptPicturesWriteWhatFormatSigWrites) {
  test::ScriptedPort port;
  port.separators = {",", "."};
  LibraryState state;
  Env env{port, state};
  for (Integer comma : {0, 1}) {
    state.excelDecimalComma = comma;
    SigFormat format(env);
    for (int e = -14; e <= 14; ++e)
      for (double m : {1.0, 1.23456, -9.9996, 5.55, -0.0}) {
        const double v = m * std::pow(10.0, e);
        for (double n : {3.0, 4.0}) EXPECT_EQ(FormatSig(env, v, n), format(v, n)) << v << " with n = " << n;
      }
  }
}

TEST(CleanName, DropsTheCharactersAFileNameCannotHold) {
  EXPECT_EQ(CleanName("2025/03/17 10:11:12"), "20250317 101112");
  EXPECT_EQ(CleanName("a\\b@c|d:e"), "abcde");
}

}  // namespace
}  // namespace qel
