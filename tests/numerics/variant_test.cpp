#include "numerics/variant.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>

#include "numerics/general_format.h"
#include "numerics/number_picture.h"
#include "numerics/vb_error.h"

namespace qel {
namespace {

TEST(GeneralNumberText, TableOfForms) {
  struct Case {
    double v;
    bool single;
    const char* text;
  } cases[] = {
      {0, false, "0"},
      {5, false, "5"},
      {-3, false, "-3"},
      {0.5, false, ".5"},
      {-0.5, false, "-.5"},
      {123.456, false, "123.456"},
      {1.0 / 3.0, false, ".333333333333333"},
      {1.0 / 3.0, true, ".3333333"},
      {0.1f, true, ".1"},
      {0.00001, false, ".00001"},
      {0.000015, false, ".000015"},
      {1.5e-7, false, "1.5E-07"},
      {-1.5e-7, false, "-1.5E-07"},
      {1e20, false, "1E+20"},
      {123456789012345.0, false, "123456789012345"},
      {1e15, false, "1E+15"},
      {1234567.0, true, "1234567"},
      {12345678.0, true, "1.234568E+07"},
      {1e7, true, "1E+07"},
      {2.5e100, false, "2.5E+100"},
      {0.1 + 0.2, false, ".3"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.v, c.single), c.text) << c.v;
  EXPECT_EQ(GeneralNumberText(-12.25, false, ','), "-12,25");
}

TEST(Variant, EmptyNumbersAndTexts) {
  Variant empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.toDouble(), 0.0);
  EXPECT_EQ(empty.toText(), "");
  EXPECT_TRUE(empty == Variant(0));
  EXPECT_TRUE(empty == Variant(""));

  EXPECT_EQ(Variant(0.1f).toText(), ".1");
  EXPECT_EQ(Variant(2.5).toText(), "2.5");
  EXPECT_EQ(Variant(true).toText(), "True");
  EXPECT_EQ(Variant(" 12.5 ").toDouble(), 12.5);
  EXPECT_THROW((void)Variant("abc").toDouble(), VbError);
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant("a") == Variant("A"));
}

TEST(CIntCLng, RoundHalfToEvenAndOverflow) {
  struct Case {
    double v;
    long expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.v), c.expected) << c.v;
    EXPECT_EQ(CLng(c.v), c.expected) << c.v;
  }
  EXPECT_EQ(CInt(32767.4), 32767);
  EXPECT_THROW(CInt(32767.5), VbError);
  EXPECT_THROW(CLng(2147483648.0), VbError);
  EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
}

// A double beyond the Single range, taken as a Single anywhere, is the
// overflow error; the largest Single and the infinities pass.
TEST(CSng, ValuesBeyondTheSingleRangeOverflowWhereverTheyAreTakenAsSingles) {
  const std::function<void(double)> asSingle[] = {
      [](double v) { (void)CSng(v); },
      [](double v) { (void)GeneralNumberText(v, true); },
      [](double v) { (void)GeneralNumberText(v, true, ','); },
      [](double v) { (void)FormatPicture(v, "##0.0E+00", ".", true); },
      [](double v) { (void)FormatPicture(v, " 0. ; -0. ", ".", true); },
      [](double v) { (void)FormatPicture(v, "", ".", true); },
      [](double v) { (void)Variant::MakeNumber(v, NumberKind::Single); },
  };
  for (double v : {1e39, -1e39, 3.5e38, DBL_MAX, -DBL_MAX}) {
    for (std::size_t k = 0; k < std::size(asSingle); ++k) {
      try {
        asSingle[k](v);
        ADD_FAILURE() << "no error for " << v << " in form " << k;
      } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::Overflow) << v << " in form " << k;
      }
    }
  }
  EXPECT_EQ(CSng(FLT_MAX), FLT_MAX);
  EXPECT_EQ(CSng(-FLT_MAX), -FLT_MAX);
  EXPECT_EQ(GeneralNumberText(FLT_MAX, true), "3.402823E+38");
  EXPECT_EQ(FormatPicture(-FLT_MAX, "0.0E+00", ".", true), "-3.4E+38");
  EXPECT_EQ(GeneralNumberText(std::numeric_limits<double>::infinity(), true), "Inf");
  // A Single holds a Single's value, and writes as one.
  const Variant single = Variant::MakeNumber(0.1, NumberKind::Single);
  EXPECT_EQ(single.toDouble(), static_cast<double>(0.1f));
  EXPECT_EQ(single.toText(), ".1");
  EXPECT_EQ(Variant::MakeNumber(1e39, NumberKind::Double).toText(), "1E+39");
}

}  // namespace
}  // namespace qel
