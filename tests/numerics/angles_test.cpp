/*
 * Checks the library's angle helpers against fixed cases. Acos is tested for its tolerance bands
 * and the messages each band sends through a ScriptedPort; ArcCos for clamping; three arc-tangent
 * variants on the axes and diagonals; Atn2Key for its ordering; deg for folding into 0..360; plus
 * the degree/radian and scalar helpers. Each parameterised suite pairs a case struct with a
 * PrintTo, so test::PrintedName can name each instance after its input value.
 */
#include "numerics/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "numerics/constants.h"
#include "numerics/scalar_helpers.h"
#include "numerics/vb_text.h"
#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// One input cosine, the angle expected, the exact warning text expected (compared after ToCp1252),
// and whether the call also prompts, in which case the port answers Ignore.
struct AcosCase {
  double cc;
  double expected;
  const char* logged;  // "" when nothing is logged
  bool asks;
};

void PrintTo(const AcosCase& c, std::ostream* os) { *os << "cos " << test::Num(c.cc); }

class AcosBands : public ::testing::TestWithParam<AcosCase> {};

TEST_P(AcosBands, RoundsPastUnityAndReportsByBand) {
  const AcosCase& c = GetParam();
  ScriptedPort port;
  // A "." separator makes numbers inside the messages print with a dot, as the expected strings
  // do; the locale test below switches it to a comma.
  port.separators = {".", ""};
  if (c.asks) port.answer(MsgAnswer::Ignore);
  EXPECT_NEAR(Acos(port, c.cc), c.expected, 1E-15) << c.cc;
  // An empty logged text means no warning at all; otherwise exactly one, equal to the expected
  // text after CP-1252 conversion, since it holds an accented letter.
  if (*c.logged == '\0') {
    EXPECT_TRUE(port.warnings.empty()) << c.cc;
  } else {
    ASSERT_EQ(port.warnings.size(), 1u) << c.cc;
    EXPECT_EQ(port.warnings[0], ToCp1252(c.logged));
  }
  EXPECT_EQ(port.prompts.size(), c.asks ? 1u : 0u) << c.cc;
  // AcosIsQuiet must agree with what the call did: true only for inputs that neither log nor
  // prompt.
  EXPECT_EQ(AcosIsQuiet(c.cc), *c.logged == '\0' && !c.asks) << c.cc;
}

// Pi is computed here as 4·atan(1), apart from the library constants, so the expected angles do
// not borrow from the code under test.
const double kPiAtan = 4 * std::atan(1.0);

// 1 + 3E-16 rounds to 1 + 2^-52 (about 222E-18) and passes silently; 1 + 5E-16 rounds to 1 + 2^-51
// (about 444.1E-18, the magnitude the message prints), past the 400E-18 limit, so it still gives 0
// or pi but logs. In this table 1.05 rounds without any message, while 1.2 both logs and prompts.
INSTANTIATE_TEST_SUITE_P(
    Bands, AcosBands,
    ::testing::Values(AcosCase{1, 0, "", false}, AcosCase{-1, kPiAtan, "", false},
                      AcosCase{0.5, kPiAtan / 3, "", false}, AcosCase{1 + 3E-16, 0, "", false},
                      AcosCase{1 + 5E-16, 0, "_Acos arrondi faute Abs(cc) - 1# < 400E-18      -444.1E-18", false},
                      AcosCase{-1 - 5E-16, kPiAtan, "_Acos arrondi faute Abs(cc) - 1# < 400E-18      -444.1E-18",
                               false},
                      AcosCase{1.05, 0, "", false},
                      AcosCase{1.2, 0, "Acosfaute Acos d'un cos > 1 ? -> arrondi à 1 1.2", true},
                      AcosCase{-1.2, kPiAtan, "Acosfaute Acos d'un cos > 1 ? -> arrondi à 1 -1.2", true}),
    test::PrintedName());

// With a comma separator, the numbers inside both messages take a comma; only the 1.25 call
// prompts, and the queued Ignore answers it.
TEST(Acos, MessagesWriteTheLocaleMark) {
  ScriptedPort port;
  port.separators = {",", ""};
  port.answer(MsgAnswer::Ignore);
  Acos(port, 1.25);
  Acos(port, 1 + 5E-16);
  EXPECT_EQ(port.warnings[0], ToCp1252("Acosfaute Acos d'un cos > 1 ? -> arrondi à 1 1,25"));
  EXPECT_EQ(port.warnings[1], "_Acos arrondi faute Abs(cc) - 1# < 400E-18      -444,1E-18");
}

// ArcCos takes and returns Variant and clamps out-of-range input to 0 or pi; no port is passed, so
// nothing can be reported.
TEST(ArcCos, ClampsWithoutWarning) {
  EXPECT_DOUBLE_EQ(ArcCos(Variant(0.0)).toDouble(), kPiAtan / 2);
  EXPECT_EQ(ArcCos(Variant(2)).toDouble(), 0.0);
  EXPECT_EQ(ArcCos(Variant(-2)).toDouble(), kPiAtan);
  EXPECT_NEAR(ArcCos(Variant(0.5)).toDouble(), kPiAtan / 3, 1E-15);
}

// Expected results for one point: Atan2 in Single over -pi..pi, Atn2 over 0..2pi (with 0,0 giving
// pi/2), and Atan2Signed, which matches Atan2 except at 0,0.
struct AxisCase {
  double x, y;
  double atan2, atn2, signedAngle;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << "x " << test::Num(c.x) << " y " << test::Num(c.y); }

class ArcTangentsOnTheAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ArcTangentsOnTheAxes, EachKeepsItsOwnRangeAndConventions) {
  const AxisCase& c = GetParam();
  ScriptedPort port;
  // Atan2 works in Single, hence a 1E-6 tolerance against 1E-13 for the double functions.
  EXPECT_NEAR(Atan2(static_cast<Single>(c.x), static_cast<Single>(c.y)), c.atan2, 1E-6) << c.x << "," << c.y;
  EXPECT_NEAR(Atn2(port, c.x, c.y), c.atn2, 1E-13) << c.x << "," << c.y;
  EXPECT_NEAR(Atan2Signed(c.x, c.y), c.signedAngle, 1E-13) << c.x << "," << c.y;
  EXPECT_TRUE(port.warnings.empty());
}

constexpr double P = kPi14;

INSTANTIATE_TEST_SUITE_P(
    Axes, ArcTangentsOnTheAxes,
    ::testing::Values(AxisCase{0, 0, 0, P / 2, P / 2}, AxisCase{1, 0, 0, 0, 0}, AxisCase{0, 1, P / 2, P / 2, P / 2},
                      AxisCase{-1, 0, P, P, P}, AxisCase{0, -1, -P / 2, 3 * P / 2, -P / 2},
                      AxisCase{1, 1, P / 4, P / 4, P / 4}, AxisCase{-1, 1, 3 * P / 4, 3 * P / 4, 3 * P / 4},
                      AxisCase{-1, -1, -3 * P / 4, 5 * P / 4, -3 * P / 4}, AxisCase{1, -1, -P / 4, 7 * P / 4, -P / 4}),
    test::PrintedName());

// On the negative x axis the Single result must equal kPi rounded to Single exactly.
TEST(Atan2, NegativeXAxisGivesTheSinglePi) { EXPECT_EQ(Atan2(-1.0f, 0.0f), static_cast<Single>(kPi)); }

// With x 1E-300 and y 1E300 the quotient 1E600 exceeds the double range; the call warns once in a
// box and returns 0.
TEST(Atn2, OverflowingQuotientWarnsAndCountsAsZero) {
  ScriptedPort port;
  port.answer(MsgAnswer::Ignore);
  EXPECT_EQ(Atn2(port, 1E-300, 1E300), 0.0);
  EXPECT_EQ(port.boxTexts().size(), 1u);
  EXPECT_EQ(port.warnings.at(0), "Atn2faute");
}

// The +x axis keys at -1E11, +y at 0, -x at 1E11 and -y at 2E11, so keys sort points by angle. The
// loop walks the circle in 0.01-radian steps from just past +x and needs each key to exceed the
// one before.
TEST(Atn2Key, AxesAndStrictOrderRoundTheCentre) {
  ScriptedPort port;
  EXPECT_EQ(Atn2Key(port, 1, 0).toDouble(), -1E11);
  EXPECT_EQ(Atn2Key(port, -1, 0).toDouble(), 1E11);
  EXPECT_EQ(Atn2Key(port, 0, 1).toDouble(), 0.0);
  EXPECT_EQ(Atn2Key(port, 0, -1).toDouble(), 2E11);
  double last = -2E11;
  for (double a = 0.005; a < 2 * kPi; a += 0.01) {
    const double key = Atn2Key(port, std::cos(a), std::sin(a)).toDouble();
    EXPECT_GT(key, last) << "angle " << a;
    last = key;
  }
  EXPECT_TRUE(port.warnings.empty());
}

struct DegCase {
  double radians;
  double degrees;
  double tolerance;
};

void PrintTo(const DegCase& c, std::ostream* os) { *os << test::Num(c.radians) << " rad"; }

class DegNormalises : public ::testing::TestWithParam<DegCase> {};

// deg takes an Env made of the port and a LibraryState; the result must lie in [0, 360) and log
// nothing.
TEST_P(DegNormalises, IntoZeroTo360WithoutWarning) {
  ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  const DegCase& c = GetParam();
  const double d = deg(env, c.radians);
  EXPECT_NEAR(d, c.degrees, c.tolerance) << c.radians;
  EXPECT_GE(d, 0.0);
  EXPECT_LT(d, 360.0);
  EXPECT_TRUE(port.warnings.empty()) << c.radians;
}

// 2*kPi in doubles is not quite a whole turn, leaving about 3.4E-13 degrees, while -2*kPi lands
// just under 360; -100 rad folds to about 30.42 degrees.
INSTANTIATE_TEST_SUITE_P(Turns, DegNormalises,
                         ::testing::Values(DegCase{1E-16, 0, 0}, DegCase{6.28318530717958, 0, 0},
                                           DegCase{2 * kPi, 3.4E-13, 1E-13},
                                           DegCase{-2 * kPi, 359.99999999999966, 2E-13}, DegCase{-kPi / 2, 270, 2E-12},
                                           DegCase{7 * kPi, 180, 2E-12}, DegCase{1, 57.295779513082, 1E-11},
                                           DegCase{-100, 30.42204869176, 1E-9}),
                         test::PrintedName());

// 1E300 rad is too large to fold into 0..360, so deg warns with its tag and the value;
// answerRepeatedly covers however many prompts follow.
TEST(Deg, ValueBeyondTheWholeNumberStepsIsReported) {
  ScriptedPort port;
  port.answerRepeatedly(MsgAnswer::Ignore);
  LibraryState state;
  Env env{port, state};
  deg(env, 1E300);
  ASSERT_FALSE(port.warnings.empty());
  EXPECT_EQ(port.warnings[0], "degfaute1E+300");
}

TEST(DegreeRadian, ConvertWithTheLibraryPi) {
  EXPECT_EQ(RadToDeg(kPi14), 180.0);
  EXPECT_EQ(DegToRad(180), kPi14);
  const Variant r = DegToRadV(Variant(Integer{90}));
  EXPECT_EQ(r.numberKind(), NumberKind::Double);
  EXPECT_EQ(r.toDouble(), kPi14 / 2);
}

// Bound returns lo when lo exceeds hi. ULongToDouble reads the 32-bit pattern as unsigned: -1
// gives 4294967295 and the lowest Long gives 2147483648.
TEST(ScalarHelpers, TiesClampAndUnsigned) {
  // A tie returns the second argument, as its own kind.
  EXPECT_EQ(GetMax(Variant(2), Variant(2.0f)).numberKind(), NumberKind::Single);
  EXPECT_EQ(GetMin(Variant(2), Variant(2.0f)).numberKind(), NumberKind::Single);
  EXPECT_EQ(GetMax(Variant(3), Variant(2.0f)).numberKind(), NumberKind::Long);
  EXPECT_EQ(GetMin(Variant(1.5), Variant(2)).toDouble(), 1.5);
  EXPECT_EQ(Bound(5, 0, 1), 1.0);
  EXPECT_EQ(Bound(-5, 0, 1), 0.0);
  EXPECT_EQ(Bound(0.5, 0, 1), 0.5);
  EXPECT_EQ(Bound(0.5, 2, 1), 2.0);  // lo above hi: lo
  EXPECT_EQ(ULongToDouble(-1), 4294967295.0);
  EXPECT_EQ(ULongToDouble(-2147483647 - 1), 2147483648.0);
  EXPECT_EQ(ULongToDouble(7), 7.0);
}

}  // namespace
}  // namespace qel
