#include "engine/core/cell_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "numerics/vb_array.h"
#include "numerics/vb_error.h"

namespace qel::test {
namespace {

constexpr Bounds kPrims{0, 6}, kXs{0, 9}, kYs{0, 8}, kFields{0, 120};

CellTable Table() { return CellTable(kPrims, kXs, kYs, kFields); }

// The table must answer exactly as a dense table cleared at the start of the
// run would, whatever the primitives were sized to and wherever the writes and
// clears land (inside the sizes, beyond them, on unsized primitives, header
// and statistics rows), including after a primitive is widened.
TEST(CellTable, ReadsAsTheDenseTableAfterRandomWrites) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    auto pick = [&](Bounds b) { return std::uniform_int_distribution<Long>(b.lo, b.hi)(random); };
    CellTable sparse = Table();
    VbArray<float, 4> dense(kPrims, kXs, kYs, kFields);
    sparse.sizePrimitive(1, 2, 8);
    sparse.sizePrimitive(2, 9, 8);
    sparse.sizePrimitive(3, 0, 3);  // narrower than the statistics rows: widened at the first write there
    for (int w = 0; w < 4000; ++w) {
      const Long p = pick(kPrims), i = pick(kXs), j = pick(kYs), f = pick(Bounds{0, 40});
      const float v = std::uniform_real_distribution<float>(-5, 5)(random);
      if (w % 7 == 0) {
        const Long lastX = pick(Bounds{i, kXs.hi}), lastY = pick(Bounds{j, kYs.hi});
        sparse.clearCells(p, i, lastX, j, lastY, static_cast<int>(f));
        for (Long x = i; x <= lastX; ++x)
          for (Long y = j; y <= lastY; ++y) dense(p, x, y, f) = 0;
      } else if (w % 3 == 0) {
        sparse.ref(p, i, j, f) += v;
        dense(p, i, j, f) += v;
      } else {
        sparse.set(p, i, j, f, v);
        dense(p, i, j, f) = v;
      }
    }
    for (Long p = kPrims.lo; p <= kPrims.hi; ++p)
      for (Long i = kXs.lo; i <= kXs.hi; ++i)
        for (Long j = kYs.lo; j <= kYs.hi; ++j)
          for (Long f = kFields.lo; f <= kFields.hi; ++f)
            ASSERT_EQ(dense(p, i, j, f), sparse(p, i, j, f)) << seed << ": " << p << "," << i << "," << j << "," << f;
  }
}

TEST(CellTable, SubscriptErrorOutsideTheRunsBoundsOnly) {
  CellTable t = Table();
  t.sizePrimitive(1, 2, 8);
  struct Case {
    Long p, i, j, f;
    bool inside;
  };
  const Case cases[] = {
      {1, 9, 8, 120, true},   // beyond the primitive's size, inside the run's bounds: reads 0
      {6, 0, 0, 0, true},     // an unsized primitive
      {7, 1, 1, 1, false},    {-1, 1, 1, 1, false}, {1, 10, 1, 1, false},
      {1, 1, 9, 1, false},    {1, 1, 1, 121, false}, {1, -1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p << "," << c.i << "," << c.j << "," << c.f);
    EXPECT_EQ(c.inside, t.contains(c.p, c.i, c.j, c.f));
    if (c.inside) {
      EXPECT_EQ(0, t(c.p, c.i, c.j, c.f));
      t.set(c.p, c.i, c.j, c.f, 2.5f);
      EXPECT_EQ(2.5f, t(c.p, c.i, c.j, c.f));
    } else {
      EXPECT_THROW(t(c.p, c.i, c.j, c.f), VbError);
      EXPECT_THROW(t.set(c.p, c.i, c.j, c.f, 1), VbError);
    }
  }
  CellTable never;
  EXPECT_THROW(never(0, 0, 0, 0), VbError);
  EXPECT_THROW(never.ubound(1), VbError);
  EXPECT_THROW(CellTable(Bounds{5, 3}, kXs, kYs, kFields), VbError);
}

// A column taken as a run: the same cells as single accesses, widening a
// primitive that stores fewer rows or columns (what it held is kept), and the
// subscript error when any end of the run is outside the bounds.
TEST(CellTable, ColumnRunsAreTheCellsOfTheColumn) {
  CellTable t = Table();
  t.sizePrimitive(1, 2, 3);
  t.set(1, 2, 2, 5, 7.5f);
  float* run = t.columnRef(1, 2, 2, 8, 5);  // rows beyond the 3 stored: widened
  EXPECT_EQ(7.5f, run[0]);
  for (Long j = 2; j <= 8; ++j) run[j - 2] = static_cast<float>(10 * j);
  for (Long j = 2; j <= 8; ++j) EXPECT_EQ(static_cast<float>(10 * j), t(1, 2, j, 5)) << j;
  EXPECT_EQ(0, t(1, 2, 1, 5));
  EXPECT_EQ(0, t(1, 3, 2, 5));

  float* other = t.columnRef(1, 9, 1, 8, 6);  // a new plane, all zeros, in the last column
  for (Long j = 1; j <= 8; ++j) EXPECT_EQ(0, other[j - 1]);
  other[7] = 3;
  EXPECT_EQ(3, t(1, 9, 8, 6));

  struct Outside {
    Long p, i, firstY, lastY, f;
  };
  for (const Outside& o : {Outside{1, 10, 1, 8, 5}, Outside{1, 2, 0, 9, 5}, Outside{1, 2, -1, 3, 5},
                           Outside{1, 2, 1, 8, 121}, Outside{7, 2, 1, 8, 5}}) {
    SCOPED_TRACE(testing::Message() << o.p << "," << o.i << "," << o.firstY << ".." << o.lastY << "," << o.f);
    EXPECT_THROW(t.columnRef(o.p, o.i, o.firstY, o.lastY, o.f), VbError);
    EXPECT_THROW((void)std::as_const(t).columnRun(o.p, o.i, o.firstY, o.lastY, o.f), VbError);
  }
}

TEST(CellTable, ReadRunsAreStoredCellsOnly) {
  CellTable t = Table();
  t.sizePrimitive(1, 2, 3);
  for (Long j = 1; j <= 3; ++j) t.set(1, 2, j, 5, static_cast<float>(j));
  const CellTable& read = t;
  const std::size_t stored = t.storedBytes();
  const float* run = read.columnRun(1, 2, 2, 3, 5);
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(2, run[0]);
  EXPECT_EQ(3, run[1]);
  EXPECT_EQ(nullptr, read.columnRun(1, 2, 1, 3, 6)) << "a field with no plane";
  EXPECT_EQ(nullptr, read.columnRun(1, 2, 1, 4, 5)) << "rows beyond those stored";
  EXPECT_EQ(nullptr, read.columnRun(1, 3, 1, 3, 5)) << "a column beyond those stored";
  EXPECT_EQ(stored, t.storedBytes()) << "reads store nothing";
  EXPECT_EQ(run, read.columnRunInside(1, 2, 2, 3, 5));
  EXPECT_EQ(nullptr, read.columnRunInside(1, 2, 2, 99, 5)) << "beyond the bounds: no run and no error";
  EXPECT_EQ(nullptr, read.columnRunInside(1, 2, 3, 2, 5)) << "an empty run";
}

TEST(CellTable, MemoryFollowsTheFieldsWritten) {
  CellTable t = Table();
  EXPECT_EQ(0u, t.storedBytes());
  t.sizePrimitive(1, 2, 8);  // 3 x 9 cells a plane
  t.set(1, 1, 1, cellfield::Area, 0);
  t.set(1, 2, 1, cellfield::Area, 0);
  EXPECT_EQ(27 * sizeof(float), t.storedBytes()) << "one plane, made once, even for a written 0";
  (void)t(1, 1, 1, cellfield::Current);
  (void)t(2, 1, 1, cellfield::Current);
  EXPECT_EQ(27 * sizeof(float), t.storedBytes()) << "reads store nothing";
  t.set(1, 1, 1, cellfield::CentreX, 1);
  EXPECT_EQ(2 * 27 * sizeof(float), t.storedBytes());
  t.set(1, 5, 1, cellfield::CentreY, 3);  // beyond the size: the primitive takes the run's bounds
  EXPECT_EQ(3 * 10 * 9 * sizeof(float), t.storedBytes());
  EXPECT_EQ(1, t(1, 1, 1, cellfield::CentreX)) << "kept through the widening";
  t.sizePrimitive(1, 1, 8);
  EXPECT_EQ(0u, t.storedBytes()) << "a new size drops what was stored";
  t.redim(kPrims, kXs, kYs, kFields);
  EXPECT_EQ(0u, t.storedBytes());
}

TEST(CellTable, PlanesMadeAheadCoverTheCellsAndReadZero) {
  CellTable t = Table();
  t.sizePrimitive(2, 1, 8);
  t.makePlanes(2, 4, 3, {cellfield::Zbuffer, cellfield::Hidden});
  const std::size_t made = t.storedBytes();
  EXPECT_EQ(2 * 10 * 9 * sizeof(float), made);
  EXPECT_EQ(0, t(2, 4, 3, cellfield::Hidden));
  t.set(2, 4, 3, cellfield::Hidden, 0.5f);
  EXPECT_EQ(made, t.storedBytes()) << "a write into a made plane allocates nothing";
  EXPECT_THROW(t.makePlanes(2, 1, 1, {121}), VbError);
}

// Many planes made at once are cleared on several threads: over memory that
// held other values they all read 0, a plane already made keeps its values,
// a field named twice makes one plane, and a field out of bounds among them
// raises the subscript error with none of them made.
TEST(CellTable, PlanesMadeTogetherReadZero) {
  constexpr Bounds wide{0, 200};
  for (int round = 0; round < 3; ++round) {
    {
      // Memory the planes may reuse, full of non-zero values.
      std::vector<std::unique_ptr<float[]>> dirty;
      for (int k = 0; k < 64; ++k) {
        dirty.push_back(std::make_unique_for_overwrite<float[]>(201 * 201));
        std::fill_n(dirty.back().get(), 201 * 201, 1.5f);
      }
    }
    CellTable t(kPrims, wide, wide, kFields);
    t.sizePrimitive(2, 200, 200);
    t.set(2, 7, 9, cellfield::Area, 3);
    std::vector<int> fields{cellfield::Area};
    for (int f = 20; f < 60; ++f) fields.push_back(f);
    fields.push_back(30);
    t.makePlanes(2, 200, 200, fields);
    EXPECT_EQ(41 * 201 * 201 * sizeof(float), t.storedBytes());
    EXPECT_EQ(3, t(2, 7, 9, cellfield::Area));
    EXPECT_TRUE(t.stores(2, 59));
    EXPECT_FALSE(t.stores(2, 60));
    for (int f = 20; f < 60; ++f)
      for (Long i = 0; i <= 200; ++i) {
        const float* column = t.columnRun(2, i, 0, 200, f);
        ASSERT_NE(nullptr, column);
        for (Long j = 0; j <= 200; ++j) ASSERT_EQ(0.0f, column[j]) << f << " " << i << " " << j;
      }
    const std::size_t stored = t.storedBytes();
    EXPECT_THROW(t.makePlanes(3, 10, 10, std::vector<int>{70, 71, 121}), VbError);
    EXPECT_EQ(stored, t.storedBytes());
  }
}

TEST(CellTable, NamedReaders) {
  CellTable t = Table();
  const float values[] = {1, 2, 3, 4, 0.6f, 0.8f, 0};
  for (int f = 1; f <= 7; ++f) t.set(3, 2, 1, f, values[f - 1]);
  t.set(3, 0, 0, headerfield::Ny, 7);
  for (int a = 0; a < 3; ++a) t.set(3, 2, 1, CornerField(4, a), static_cast<float>(10 + a));
  EXPECT_EQ(Vec3(1, 2, 3), t.centre(3, 2, 1));
  EXPECT_EQ(Vec3(0.6f, 0.8f, 0), t.normal(3, 2, 1));
  EXPECT_EQ(Vec3(10, 11, 12), t.corner(3, 2, 1, 4));
  EXPECT_EQ(7, t.header(3, headerfield::Ny));
}


// A re-dimension or a widening that fails leaves the table as it was: the
// bounds, the primitive's size and what it stores.
TEST(CellTable, FailedGrowthLeavesTheTableAsItWas) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  CellTable t(Bounds{0, 2}, Bounds{1, kMax}, Bounds{1, kMax}, kFields);
  t.sizePrimitive(1, 2, 2);
  t.set(1, 2, 2, cellfield::Area, 7);
  const std::size_t stored = t.storedBytes();
  // Beyond its size the primitive would take the run's bounds: no storage holds them.
  try {
    t.set(1, 3, 1, cellfield::Area, 1);
    ADD_FAILURE() << "the widening should fail";
  } catch (const VbError& e) {
    EXPECT_EQ(err::OutOfMemory, e.number());
  }
  EXPECT_EQ(stored, t.storedBytes());
  EXPECT_EQ(7, t(1, 2, 2, cellfield::Area));
  t.set(1, 1, 1, cellfield::Area, 3);
  EXPECT_EQ(stored, t.storedBytes());

  EXPECT_THROW(t.redim(Bounds{0, 4}, Bounds{5, 3}, kYs, kFields), VbError);  // "(5 To 3)"
  EXPECT_EQ(2, t.ubound(1));
  EXPECT_EQ(kMax, t.ubound(2));
  EXPECT_EQ(7, t(1, 2, 2, cellfield::Area));
}

}  // namespace
}  // namespace qel::test
