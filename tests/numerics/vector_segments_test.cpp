#include "numerics/vector_segments.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(AddVectorSegment, AppendsThreeRowsUntilTheLimit) {
  struct Case {
    Long n;
    Long wantN;
  } cases[] = {{0, 3}, {10000, 10003}, {10001, 10001}};
  const Vec3 p(1, 2, 3), d(1, 0, -1), o(0.5, 0.5, 0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    VbArray<Single, 2> t({0, 12000}, {0, 3});
    t.fill(9);
    Long n = c.n;
    AddVectorSegment(t, n, 2, p, d, o);
    EXPECT_EQ(n, c.wantN);
    if (c.wantN == c.n) {
      for (Long r = 0; r <= 12000; ++r)
        for (int col = 0; col <= 3; ++col) ASSERT_EQ(t(r, col), 9) << r << "," << col;
      continue;
    }
    const Long r = c.n;
    const Single want[3][4] = {{0.5f, 1.5f, 2.5f, 0}, {2.5f, 1.5f, 0.5f, 0}, {9, 9, 9, -1}};
    for (int k = 0; k < 3; ++k)
      for (int col = 0; col <= 3; ++col) EXPECT_EQ(t(r + 1 + k, col), want[k][col]) << "row " << r + 1 + k;
    EXPECT_EQ(t(r, 3), 9);  // rows before and after untouched
    EXPECT_EQ(t(r + 4, 0), 9);
  }
}

}  // namespace
}  // namespace qel
