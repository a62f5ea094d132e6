/*
 * Tests the count readers of cell_counts.h at their edges: fractions, negatives, zero, values past
 * the Long range, infinities and NaN. Each row of the first table gives one double and what
 * WholeCount, LastIndex, LoopCount and TruncatedCount return for it. Read wraps each call, so a
 * row can expect either a value or a raised error. Separate tests cover the cut flag of
 * CountWithinBound and the two rounding readers.
 */
#include "engine/core/cell_counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qel {
namespace {

// Read returns this when the reader throws, so a row expects an error by holding kError.
constexpr Long kError = std::numeric_limits<Long>::min();      // the reader raises its error
// Marks rows where TruncatedCount is not called at all.
constexpr Long kUndefined = std::numeric_limits<Long>::max();  // outside what the reader accepts

// If the reader throws VbError, Read checks that its number is errorNumber and returns kError. Any
// other exception propagates and fails the test.
Long Read(const std::function<Long()>& reader, int errorNumber) {
  try {
    return reader();
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), errorNumber);
    return kError;
  }
}

// Row -2.5 shows how the readers differ: WholeCount floors it to -3, TruncatedCount cuts towards
// zero to -2, and LastIndex and LoopCount give 0.
TEST(CellCounts, EachReaderAtFractionsNegativesAndFarOut) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double count;
    Long whole, last, loop, truncated;
  } cases[] = {
      {3, 3, 3, 3, 3},
      {2.7, 2, 2, 2, 2},
      {0.5, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
      {-0.5, -1, 0, 0, 0},
      {-2.5, -3, 0, 0, -2},
      {999999999.5, 999999999, 999999999, 999999999, 999999999},
      {1e9, kError, kError, kError, 1000000000},
      {-1e9, kError, kError, 0, -1000000000},
      {-3e9, kError, kError, 0, kUndefined},
      {-kInf, kError, kError, 0, kUndefined},
      {kInf, kError, kError, kError, kUndefined},
      {kNaN, kError, kError, kError, kUndefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(Read([&] { return WholeCount(c.count); }, err::SubscriptOutOfRange), c.whole);
    EXPECT_EQ(Read([&] { return LastIndex(c.count); }, err::SubscriptOutOfRange), c.last);
    EXPECT_EQ(Read([&] { return LoopCount(c.count); }, err::SubscriptOutOfRange), c.loop);
    if (c.truncated != kUndefined) {
      EXPECT_EQ(TruncatedCount(c.count), c.truncated);
    }
  }
}

TEST(CellCounts, CountWithinBoundCutsToTheTable) {
  struct Case {
    float stored;
    Long limit;
    Long want;
    bool cut;
  } cases[] = {
      {2.7f, 5, 2, false},
      {5, 5, 5, false},
      {5.5f, 5, 5, true},
      {0.5f, 5, 0, false},
      {-3, 5, 0, false},
      {std::numeric_limits<float>::quiet_NaN(), 5, 0, false},
      {std::numeric_limits<float>::infinity(), 5, 5, true},
      {3, -1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // cut starts false, so a row expecting false passes whether the reader writes false or leaves
    // the flag alone.
    bool cut = false;
    EXPECT_EQ(CountWithinBound(c.stored, c.limit, cut), c.want);
    EXPECT_EQ(cut, c.cut);
  }
}

// Rounds towards plus infinity: 2.1 gives 3, -0.5 gives 0, -2.5 gives -2.
TEST(CellCounts, RoundedUpCountCoversAFraction) {
  struct Case {
    double count;
    Long want;
  } cases[] = {{3, 3}, {2.1, 3}, {0.5, 1}, {0, 0}, {-0.5, 0}, {-2.5, -2}};
  for (const auto& c : cases) EXPECT_EQ(RoundedUpCount(c.count), c.want) << c.count;
}

TEST(CellCounts, RoundedCountRoundsHalvesToEven) {
  struct Case {
    double count;
    Long want;
  } cases[] = {{2.5, 2}, {3.5, 4}, {2.7, 3}, {-2.5, -2}, {3e9, kError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // 3e9 is past the Long range, so it must raise the overflow error, not the subscript error.
    EXPECT_EQ(Read([&] { return RoundedCount(c.count); }, err::Overflow), c.want);
  }
}

}  // namespace
}  // namespace qel
