#include "engine/core/step_cell_table.h"

#include <gtest/gtest.h>

#include <random>

#include "numerics/vb_array.h"
#include "numerics/vb_error.h"

namespace qel::test {
namespace {

constexpr Bounds kSteps{0, 5}, kXs{0, 9}, kYs{0, 8}, kSlots{0, 4}, kPrims{0, 3};

// Reads must answer as a dense table cleared at the start would, wherever the
// writes, zero writes, updates in place and plane clears land, including
// writes beyond a plane's sized extent.
TEST(StepCellTable, ReadsAsTheDenseTableAfterRandomWrites) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    auto pick = [&](Bounds b) { return std::uniform_int_distribution<Long>(b.lo, b.hi)(random); };
    StepCellTable<5> sparse(kSteps, kXs, kYs, kSlots, kPrims);
    VbArray<float, 5> dense(kSteps, kXs, kYs, kSlots, kPrims);
    sparse.sizeCells(1, 2, 3);
    sparse.sizeCells(2, 9, 8);
    for (int w = 0; w < 3000; ++w) {
      const Long k = pick(kSteps), i = pick(kXs), j = pick(kYs), s = pick(kSlots), p = pick(kPrims);
      const float v = w % 5 == 0 ? 0.0f : std::uniform_real_distribution<float>(-5, 5)(random);
      if (w % 41 == 0) {
        sparse.clearPlane(k, s, p);
        for (Long x = kXs.lo; x <= kXs.hi; ++x)
          for (Long y = kYs.lo; y <= kYs.hi; ++y) dense(k, x, y, s, p) = 0;
      } else if (w % 3 == 0) {
        sparse.ref(k, i, j, s, p) += v;
        dense(k, i, j, s, p) += v;
      } else {
        sparse.set(k, i, j, s, p, v);
        dense(k, i, j, s, p) = v;
      }
    }
    for (Long k = kSteps.lo; k <= kSteps.hi; ++k)
      for (Long i = kXs.lo; i <= kXs.hi; ++i)
        for (Long j = kYs.lo; j <= kYs.hi; ++j)
          for (Long s = kSlots.lo; s <= kSlots.hi; ++s)
            for (Long p = kPrims.lo; p <= kPrims.hi; ++p)
              ASSERT_EQ(dense(k, i, j, s, p), sparse(k, i, j, s, p))
                  << seed << ": " << k << "," << i << "," << j << "," << s << "," << p;
  }
}

TEST(StepCellTable, SubscriptErrorOutsideTheBoundsOnly) {
  StepCellTable<4> t(kSteps, kXs, kYs, Bounds{0, 120});
  struct Case {
    Long k, i, j, f;
    bool inside;
  };
  for (const Case &c :
       {Case{0, 0, 0, 0, true}, Case{5, 9, 8, 120, true}, Case{6, 1, 1, 1, false}, Case{-1, 1, 1, 1, false},
        Case{1, 10, 1, 1, false}, Case{1, 1, 9, 1, false}, Case{1, 1, 1, 121, false}}) {
    EXPECT_EQ(c.inside, t.contains(c.k, c.i, c.j, c.f));
    if (c.inside) {
      EXPECT_EQ(0, t(c.k, c.i, c.j, c.f));
      t.set(c.k, c.i, c.j, c.f, 2.5);
      EXPECT_EQ(2.5f, t(c.k, c.i, c.j, c.f));
    } else {
      EXPECT_THROW(t(c.k, c.i, c.j, c.f), VbError);
      EXPECT_THROW(t.set(c.k, c.i, c.j, c.f, 1), VbError);
      EXPECT_THROW(t.ref(c.k, c.i, c.j, c.f), VbError);
    }
  }
  StepCellTable<4> never;
  EXPECT_FALSE(never.dimensioned());
  EXPECT_THROW(never(0, 0, 0, 0), VbError);
  EXPECT_THROW(never.lbound(1), VbError);
  EXPECT_THROW(StepCellTable<4>(Bounds{5, 3}, kXs, kYs, kSlots), VbError);
}

// Memory follows the planes written: zeros store nothing, a plane takes the
// extent sized for its last index, and makePlane makes exactly one plane.
TEST(StepCellTable, StoresOnlyThePlanesWritten) {
  StepCellTable<5> t(kSteps, kXs, kYs, kSlots, kPrims);
  const std::size_t empty = t.storedBytes();
  for (Long i = 0; i <= kXs.hi; ++i)
    for (Long j = 0; j <= kYs.hi; ++j) t.set(3, i, j, 1, 2, 0.0);
  EXPECT_EQ(empty, t.storedBytes());

  t.sizeCells(2, 3, 4);  // primitive 2 keeps cells 0..3 x 0..4
  t.set(3, 1, 1, 1, 2, 7.0);
  EXPECT_EQ(empty + 4 * 5 * sizeof(float), t.storedBytes());
  t.set(3, 0, 0, 1, 2, 0.0);  // a zero into a stored plane is kept
  t.set(4, 1, 1, 1, 2, 0.0);
  EXPECT_EQ(empty + 4 * 5 * sizeof(float), t.storedBytes());

  t.makePlane(0, 9, 8, 4, 3);
  EXPECT_EQ(empty + (4 * 5 + 10 * 9) * sizeof(float), t.storedBytes());

  // A write beyond the sized extent widens the plane and keeps its values.
  t.set(3, 7, 8, 1, 2, 1.5);
  EXPECT_EQ(7.0f, t(3, 1, 1, 1, 2));
  EXPECT_EQ(1.5f, t(3, 7, 8, 1, 2));
  EXPECT_EQ(empty + 2 * 10 * 9 * sizeof(float), t.storedBytes());

  t.clearPlane(3, 1, 2);
  EXPECT_EQ(0, t(3, 7, 8, 1, 2));
  EXPECT_EQ(empty + 10 * 9 * sizeof(float), t.storedBytes());

  t.redim(kSteps, kXs, kYs, kSlots, kPrims);
  EXPECT_EQ(empty, t.storedBytes());
  EXPECT_EQ(0, t(0, 9, 8, 4, 3));
}

// A column run is the cells set() reaches: it makes or widens the plane as
// a write at its last cell would, keeps the values stored, and is refused
// whole when either end lies beyond the bounds.
TEST(StepCellTable, ColumnRunsAreTheCellsOfTheColumn) {
  StepCellTable<4> t(kSteps, kXs, kYs, Bounds{0, 120});
  t.sizeCells(7, 2, 3);
  t.set(1, 2, 1, 7, 4.0);
  float* run = t.columnRef(1, 2, 2, 8, 7);  // beyond the sized extent: widened
  EXPECT_EQ(0, run[0]);
  for (Long j = 2; j <= 8; ++j) run[j - 2] = static_cast<float>(10 * j);
  EXPECT_EQ(4.0f, t(1, 2, 1, 7));
  for (Long j = 2; j <= 8; ++j) EXPECT_EQ(static_cast<float>(10 * j), t(1, 2, j, 7)) << j;
  EXPECT_EQ(0, t(1, 3, 2, 7));
  EXPECT_EQ(0, t(2, 2, 2, 7));

  EXPECT_THROW(t.columnRef(1, 2, 0, 9, 7), VbError);
  EXPECT_THROW(t.columnRef(1, 10, 1, 3, 7), VbError);
  EXPECT_THROW(t.columnRef(6, 2, 1, 3, 7), VbError);
  EXPECT_EQ(10 * 9 * sizeof(float), t.storedBytes() - StepCellTable<4>(kSteps, kXs, kYs, Bounds{0, 120}).storedBytes());
}

}  // namespace
}  // namespace qel::test
