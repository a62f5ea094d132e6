#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numerics/constants.h"
#include "numerics/quaternion.h"
#include "numerics/vector_double.h"
#include "numerics/vector_variant.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

void ExpectVecNear(const Vec3& got, const Vec3& want, double tol) {
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(got(i), want(i), tol) << "element " << i;
}

TEST(Quaternion, IdentityAndQuarterTurns) {
  const Single c45 = static_cast<Single>(std::cos(kPi / 4));
  struct Case {
    const char* name;
    Quat q;
    Vec3 v;
    Vec3 want;
  } cases[] = {
      {"identity", Quat(1, 0, 0, 0), Vec3(1, -2, 3), Vec3(1, -2, 3)},
      {"90 deg about z", Quat(c45, 0, 0, c45), Vec3(1, 0, 0), Vec3(0, 1, 0)},
      {"90 deg about x", Quat(c45, c45, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
      {"180 deg about y", Quat(0, 0, 1, 0), Vec3(1, 0, 2), Vec3(-1, 0, -2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 out;
    RotVectByQuater(c.v, c.q, out);
    ExpectVecNear(out, c.want, 1e-6);
  }

  Mat3f m;
  ConvQuaterToMat(Quat(1, 0, 0, 0), m);
  for (int r = 1; r <= 3; ++r)
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(m(r, col), r == col ? 1.0f : 0.0f);
}

TEST(Quaternion, VectorIndexedFromZeroOrOne) {
  const Single c45 = static_cast<Single>(std::cos(kPi / 4));
  VbArray<Single, 1> q({1, 4});
  q(1) = c45;
  q(4) = c45;
  VbArray<double, 1> fromZero({0, 2});
  fromZero(0) = 1;
  fromZero(1) = 2;
  fromZero(2) = 3;
  VbArray<double, 1> out({1, 3});
  RotVectByQuater(fromZero, q, out);

  Vec3 oneBased;
  RotVectByQuater(Vec3(1, 2, 3), q, oneBased);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(out(i), oneBased(i));
  ExpectVecNear(oneBased, Vec3(-2, 1, 3), 1e-6);

  // The result is always indexed 1..3.
  VbArray<double, 1> zeroBasedOut({0, 2});
  EXPECT_THROW(RotVectByQuater(fromZero, q, zeroBasedOut), VbError);
}

// Each routine must give the same result when its output is one of its inputs.
TEST(VectorRoutines, OutputMayBeAnInput) {
  using Op = std::function<void(const Vec3&, const Vec3&, Vec3&)>;
  struct Case {
    const char* name;
    Op op;
    Vec3 want;  // for a = (1, 2, 3), b = (-4, 5, 0.5)
  } cases[] = {
      {"CrossV", [](const Vec3& a, const Vec3& b, Vec3& o) { CrossV(a, b, o); }, Vec3(-14, -12.5, 13)},
      {"Cross3", [](const Vec3& a, const Vec3& b, Vec3& o) { Cross3(a, b, o); }, Vec3(-14, -12.5, 13)},
      {"CrossPlusV", [](const Vec3& a, const Vec3& b, Vec3& o) { CrossPlusV(a, b, o); }, Vec3(1, -12, 5)},
      {"CrossMinusV", [](const Vec3& a, const Vec3& b, Vec3& o) { CrossMinusV(a, b, o); }, Vec3(-15, -0.5, 8)},
      {"VecLinCombV", [](const Vec3& a, const Vec3& b, Vec3& o) { VecLinCombV(a, 2, b, -1, o); }, Vec3(6, -1, 5.5)},
      {"PointOnRayV", [](const Vec3& a, const Vec3& b, Vec3& o) { PointOnRayV(a, 2, b, o); }, Vec3(-2, 9, 6.5)},
      {"VecAddScaledV", [](const Vec3& a, const Vec3& b, Vec3& o) { VecAddScaledV(a, -1, b, o); },
       Vec3(-5, 3, -2.5)},
  };
  const Vec3 a(1, 2, 3), b(-4, 5, 0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 out;
    c.op(a, b, out);
    EXPECT_EQ(out, c.want);
    Vec3 outIsA = a;
    c.op(outIsA, b, outIsA);
    EXPECT_EQ(outIsA, c.want);
    Vec3 outIsB = b;
    c.op(a, outIsB, outIsB);
    EXPECT_EQ(outIsB, c.want);
  }
}

// The operators must give the bits of the expressions they replaced: a true
// division per element, and a dot product summed from element 1.
TEST(Vec3Arithmetic, ElementByElementInDouble) {
  const Vec3 a(2.5, 0.1, -4), b(0.2, 3, 0.5);
  struct Case {
    const char* name;
    Vec3 got, want;
  } cases[] = {
      {"a + b", a + b, Vec3(2.5 + 0.2, 0.1 + 3, -3.5)},
      {"a - b", a - b, Vec3(2.5 - 0.2, 0.1 - 3, -4.5)},
      {"-a", -a, Vec3(-2.5, -0.1, 4)},
      {"a * s", a * 0.1, Vec3(2.5 * 0.1, 0.1 * 0.1, -4 * 0.1)},
      {"s * a", 0.1 * a, Vec3(2.5 * 0.1, 0.1 * 0.1, -4 * 0.1)},
      {"a / s", a / 3, Vec3(2.5 / 3, 0.1 / 3, -4.0 / 3)},
      {"Cross", Cross(Vec3(1, 2, 3), Vec3(-4, 5, 0.5)), Vec3(-14, -12.5, 13)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
  EXPECT_NE((a / 3)(1), 2.5 * (1.0 / 3)) << "a reciprocal would round differently";
  EXPECT_EQ(Dot(Vec3(1e16, -1e16, 1), Vec3(1, 1, 1)), 1);
  EXPECT_EQ(Dot3V(Vec3(1e16, -1e16, 1), Vec3(1, 1, 1)), 1);
  EXPECT_EQ(Dot3(Vec3(1e16, -1e16, 1), Vec3(1, 1, 1)), 1);
}

TEST(VectorRoutines, VariantTablesReadEmptyAsZeroAndReceiveNumbers) {
  VbArray<Variant, 1> v({1, 3});
  v(2) = 3;
  v(3) = 4.0f;
  double n = -1;
  Normalise1(v, v, n);
  EXPECT_EQ(n, 5);
  EXPECT_TRUE(v(1).isNumber());
  EXPECT_EQ(v(1).toDouble(), 0);
  EXPECT_EQ(v(2).numberKind(), NumberKind::Double);
  EXPECT_DOUBLE_EQ(v(2).toDouble(), 0.6);
  EXPECT_DOUBLE_EQ(Dot3V(v, Vec3(0, 5, 5)), 7);

  // A table shorter than three elements raises the subscript error.
  VbArray<double, 1> shortVec({1, 2});
  EXPECT_THROW(Dot3V(shortVec, Vec3(1, 1, 1)), VbError);
}

TEST(Normalise1, ZeroVectorLeavesOutputAsItWas) {
  struct Case {
    Vec3 v;
    Vec3 wantOut;
    double wantN;
  } cases[] = {
      {Vec3(0, 0, 0), Vec3(7, 8, 9), 0},
      {Vec3(3, 0, 4), Vec3(0.6, 0, 0.8), 5},
      {Vec3(0, -2, 0), Vec3(0, -1, 0), 2},
  };
  for (const auto& c : cases) {
    Vec3 out(7, 8, 9);
    double n = -1;
    Normalise1(c.v, out, n);
    EXPECT_EQ(n, c.wantN);
    ExpectVecNear(out, c.wantOut, 1e-15);
  }
  EXPECT_EQ(NormV(Vec3(0, 0, 0)), 0);
}

TEST(Norm, ZeroVectorIsLoggedOnlyByNorm) {
  ScriptedPort port;
  EXPECT_EQ(norm(port, Vec3(3, 4, 12)), 13);
  EXPECT_TRUE(port.warnings.empty());

  EXPECT_EQ(norm(port, Vec3(0, 0, 0)), 0);
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0], "_normfaute norme nulle ");

  EXPECT_EQ(normseule(Vec3(0, 0, 0)), 0);
  EXPECT_EQ(normseule(Vec3(3, 4, 12)), 13);
  EXPECT_EQ(port.warnings.size(), 1u);
  EXPECT_TRUE(port.prompts.empty());
}

TEST(Norm, ShortTableIsReportedWithTheQuestionBox) {
  ScriptedPort port;
  port.answer(MsgAnswer::Ignore);
  VbArray<double, 1> shortVec({1, 2});
  shortVec(1) = 1;
  EXPECT_EQ(norm(port, shortVec), 0);
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].prompt.rfind("normfaute\r\n", 0), 0u);
  EXPECT_THROW(normseule(shortVec), VbError);
}

TEST(OrthoColumn, DividesByTheProductOfTheColumnLengths) {
  Mat3 m;
  m(1, 1) = 2;
  m(2, 2) = 3;
  OrthoColumn(m, 1, 2, 3);
  EXPECT_EQ(m(1, 3), 0);
  EXPECT_EQ(m(2, 3), 0);
  EXPECT_EQ(m(3, 3), 1);
  EXPECT_EQ(ColumnNorm(m, 3), 1);

  // Not perpendicular: the column is not a unit one.
  VbArray<double, 2> t({1, 3}, {1, 3});
  t(1, 1) = 1;
  t(1, 2) = 1;
  t(2, 2) = 1;
  OrthoColumn(t, 1, 2, 3);
  EXPECT_DOUBLE_EQ(t(3, 3), 1 / std::sqrt(2.0));

  // The output column may be one of the inputs.
  OrthoColumn(m, 1, 3, 1);
  EXPECT_EQ(m(2, 1), -1);

  Mat3 zero;
  zero(1, 1) = 1;
  try {
    OrthoColumn(zero, 1, 2, 3);
    ADD_FAILURE() << "a zero column must raise the error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), err::DivisionByZero);
  }
}

TEST(CopyAndSwap, CoverEveryIndexOfTheSource) {
  VbArray<double, 1> src({0, 4});
  for (int i = 0; i <= 4; ++i) src(i) = i + 0.5;
  VbArray<Variant, 1> dst({0, 6});
  CopyVectorV(dst, src);
  EXPECT_EQ(dst(0).toDouble(), 0.5);
  EXPECT_EQ(dst(4).toDouble(), 4.5);
  EXPECT_TRUE(dst(5).isEmpty());
  SwapItemsV(dst, 0, 5);
  EXPECT_TRUE(dst(0).isEmpty());
  EXPECT_EQ(dst(5).toDouble(), 0.5);

  VbArray<Single, 3> a({0, 1}, {1, 2}, {2, 3});
  a(1, 2, 3) = 7;
  VbArray<Single, 3> b({0, 1}, {1, 2}, {2, 3});
  CopyArray3V(b, a);
  EXPECT_EQ(b(1, 2, 3), 7);
  VbArray<Single, 3> tooSmall({0, 1}, {1, 2}, {2, 2});
  EXPECT_THROW(CopyArray3V(tooSmall, a), VbError);
}

}  // namespace
}  // namespace qel
