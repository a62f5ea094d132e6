#include "numerics/vb_array.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(VbArray, InclusiveBoundsAndCheckedAccess) {
  VbArray<float, 2> t({0, 4}, {1, 3});
  EXPECT_EQ(t.lbound(1), 0);
  EXPECT_EQ(t.ubound(1), 4);
  EXPECT_EQ(t.lbound(2), 1);
  EXPECT_EQ(t.ubound(2), 3);
  EXPECT_EQ(t.size(), 15u);
  t(4, 3) = 2.5f;
  EXPECT_EQ(t(4, 3), 2.5f);
  EXPECT_EQ(t(0, 1), 0.0f);

  struct Case {
    int i, j;
  } outside[] = {{5, 1}, {-1, 1}, {0, 0}, {0, 4}};
  for (const auto& c : outside) {
    try {
      (void)t(c.i, c.j);
      ADD_FAILURE() << c.i << "," << c.j << " should be out of range";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
      EXPECT_TRUE(IsSubscriptError(e));
      EXPECT_NE(std::string(e.what()).find("Subscript out of range"), std::string::npos);
    }
  }
}

TEST(VbArray, NeverDimensionedRaisesOnAccess) {
  VbArray<double, 1> t;
  EXPECT_THROW((void)t(0), VbError);
  EXPECT_THROW((void)t.ubound(), VbError);
  EXPECT_FALSE(t.contains(0));
}

TEST(VbArray, RedimZeroFillsAndPreserveKeepsTheCommonPart) {
  VbArray<int, 2> t({1, 2}, {1, 2});
  t(1, 1) = 11;
  t(2, 2) = 22;
  t.redimPreserve(Bounds{0, 3}, Bounds{1, 3});
  EXPECT_EQ(t(1, 1), 11);
  EXPECT_EQ(t(2, 2), 22);
  EXPECT_EQ(t(0, 1), 0);
  EXPECT_EQ(t(3, 3), 0);
  t.redimPreserve(Bounds{2, 3}, Bounds{2, 2});
  EXPECT_EQ(t(2, 2), 22);
  t.redim(Bounds{0, 1}, Bounds{0, 1});
  EXPECT_EQ(t(1, 1), 0);
}

TEST(VbArray, NegativeLowerBoundsAndEmptyRange) {
  VbArray<float, 2> steps({-1, 3}, {1, 2});
  steps(-1, 2) = 7;
  EXPECT_EQ(steps(-1, 2), 7);
  VbArray<float, 1> none(Bounds{1, 0});  // "(1 To 0)": dimensioned, no element
  EXPECT_EQ(none.size(), 0u);
  EXPECT_THROW((void)none(1), VbError);
  EXPECT_THROW((VbArray<float, 1>(Bounds{3, 1})), VbError);
}

}  // namespace
}  // namespace qel
