#include "numerics/vb_array.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "numerics/vb_types.h"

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

// Bounds at the ends of the 32-bit range: the lowest lower bound, the highest
// upper bound, empty ranges one below the lower bound, and reversed ranges.
TEST(VbArray, BoundsAtTheEndsOfTheIntegerRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    Bounds bounds;
    bool refused;
    std::size_t size;
  };
  const Case cases[] = {
      {{kMin, kMin}, false, 1},    {{kMin, kMin + 2}, false, 3}, {{kMin + 1, kMin}, false, 0},
      {{kMax, kMax}, false, 1},    {{kMax - 2, kMax}, false, 3}, {{kMax, kMax - 1}, false, 0},
      {{kMax, kMax - 2}, true, 0}, {{kMax, kMin}, true, 0},      {{0, -1}, false, 0},
      {{0, -2}, true, 0},          {{kMin + 2, kMin}, true, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.bounds.lo) + " To " + std::to_string(c.bounds.hi);
    if (c.refused) {
      EXPECT_THROW((VbArray<int, 1>(c.bounds)), VbError) << what;
      continue;
    }
    VbArray<int, 1> t(c.bounds);
    EXPECT_EQ(c.size, t.size()) << what;
    EXPECT_EQ(c.bounds.lo, t.lbound()) << what;
    EXPECT_EQ(c.bounds.hi, t.ubound()) << what;
    if (c.size == 0) continue;
    t(c.bounds.lo) = 1;
    t(c.bounds.hi) = 2;
    EXPECT_EQ(c.size == 1 ? 2 : 1, t(c.bounds.lo)) << what;
    EXPECT_EQ(2, t(c.bounds.hi)) << what;
    if (c.bounds.lo > kMin) {
      EXPECT_THROW((void)t(c.bounds.lo - 1), VbError) << what;
    }
    if (c.bounds.hi < kMax) {
      EXPECT_THROW((void)t(c.bounds.hi + 1), VbError) << what;
    }
  }

  // Keeping contents walks the common indices up to the highest one.
  VbArray<int, 2> edge({kMax - 2, kMax}, {kMin, kMin + 1});
  edge(kMax, kMin + 1) = 5;
  edge(kMax - 1, kMin) = 4;
  edge.redimPreserve(Bounds{kMax - 1, kMax}, Bounds{kMin, kMin + 2});
  EXPECT_EQ(5, edge(kMax, kMin + 1));
  EXPECT_EQ(4, edge(kMax - 1, kMin));
  EXPECT_EQ(0, edge(kMax, kMin + 2));
}

// A shape whose element count overflows, or that cannot be allocated, raises
// "Out of memory" (7) and leaves the table, bounds and contents, as it was.
TEST(VbArray, FailedRedimLeavesTheTableAsItWas) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  VbArray<double, 3> t({0, 2}, {-1, 1}, {1, 3});
  t(2, 1, 3) = 5;
  t(0, -1, 1) = 7;
  struct Case {
    const char* what;
    std::array<Bounds, 3> bounds;
  };
  const Case cases[] = {
      {"the count overflows", {Bounds{kMin, kMax}, Bounds{kMin, kMax}, Bounds{0, 1}}},
      {"the count overflows", {Bounds{1, kMax}, Bounds{1, kMax}, Bounds{1, kMax}}},
      {"more than storage can hold", {Bounds{1, kMax}, Bounds{1, kMax}, Bounds{0, 0}}},
  };
  for (const Case& c : cases) {
    for (bool preserve : {false, true}) {
      try {
        if (preserve)
          t.redimPreserve(c.bounds[0], c.bounds[1], c.bounds[2]);
        else
          t.redim(c.bounds[0], c.bounds[1], c.bounds[2]);
        ADD_FAILURE() << c.what << " should fail";
      } catch (const VbError& e) {
        EXPECT_EQ(err::OutOfMemory, e.number()) << c.what;
        EXPECT_EQ("Out of memory", e.description()) << c.what;
      }
      EXPECT_EQ(-1, t.lbound(2)) << c.what;
      EXPECT_EQ(3, t.ubound(3)) << c.what;
      EXPECT_EQ(27u, t.size()) << c.what;
      EXPECT_EQ(5, t(2, 1, 3)) << c.what;
      EXPECT_EQ(7, t(0, -1, 1)) << c.what;
      EXPECT_THROW((void)t(3, 1, 3), VbError) << c.what;
    }
  }
}

// Resident memory of this process in bytes (VmRSS).
std::size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    std::size_t kb = 0;
    if (key == "VmRSS:" && status >> kb) return kb * 1024;
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

// A number table made anew reads 0 everywhere, also where an earlier table
// of the same size left other bytes, and also in the part a preserving
// re-dimension adds; copies keep the values.
template <typename T>
void ExpectFreshTablesReadZero(const char* type) {
  for (int round = 0; round < 3; ++round) {
    VbArray<T, 2> t({0, 4095}, {1, 64});
    for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(T{}, t.data()[k]) << type << " round " << round << " at " << k;
    std::memset(t.data(), 0x5a, t.size() * sizeof(T));
    t.redimPreserve(Bounds{0, 4095}, Bounds{1, 80});
    EXPECT_NE(T{}, t(4095, 64)) << type;
    EXPECT_EQ(T{}, t(4095, 65)) << type;
    EXPECT_EQ(T{}, t(0, 80)) << type;
    const VbArray<T, 2> copy = t;
    EXPECT_EQ(0, std::memcmp(copy.data(), t.data(), t.size() * sizeof(T))) << type;
  }
}

TEST(VbArray, FreshNumberTablesReadZero) {
  ExpectFreshTablesReadZero<Single>("Single");
  ExpectFreshTablesReadZero<double>("Double");
  ExpectFreshTablesReadZero<Integer>("Integer");
  ExpectFreshTablesReadZero<Long>("Long");
}

// The room of a large number table is reserved, not written: the view keeps
// tables of a million rows for the life of the process, and only the rows a
// run writes may cost resident memory.
TEST(VbArray, LargeNumberTablesCostNothingUntilWritten) {
  constexpr std::int32_t kRows = 16 * 1024 * 1024 - 1;
  constexpr std::size_t kBytes = (kRows + 1) * std::size_t{4} * sizeof(Single);
  const std::size_t before = ResidentBytes();
  ASSERT_GT(before, 0u);
  VbArray<Single, 2> t({0, kRows}, {0, 3});
  const std::size_t made = ResidentBytes();
  EXPECT_LT(made, before + kBytes / 8) << "a table of " << kBytes << " bytes took " << made - before;
  // Writing the first rows touches only their pages.
  for (std::int32_t r = 0; r < 1024; ++r) t(r, 3) = 1;
  EXPECT_LT(ResidentBytes(), before + kBytes / 8);
  EXPECT_EQ(0, t(kRows, 3));
}

}  // namespace
}  // namespace qel
