/*
 * Tests the three predicates of CompatRelease against the release number it is built with, and the
 * release a default-built one takes.
 */
#include "engine/core/compat_release.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// arcCells holds only at exactly 15. listsRowHeight holds from 39.5 up. incidenceFromThrusterSide
// holds from 1 through 36.5, but not at 0, at 37 or above, or when negative.
TEST(CompatRelease, EachPredicateAtItsBoundaries) {
  struct Case {
    double release;
    bool arcCells, listsRowHeight, incidenceFromThrusterSide;
  } cases[] = {
      {0, false, false, false},  // no release given
      {1, false, false, true},
      {14, false, false, true},
      {15, true, false, true},
      {16, false, false, true},
      {36, false, false, true},
      {36.5, false, false, true},
      {37, false, false, false},
      {39, false, false, false},
      {39.5, false, true, false},
      {40, false, true, false},
      {-15, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.release);
    const CompatRelease r(c.release);
    EXPECT_EQ(r.arcCells(), c.arcCells);
    EXPECT_EQ(r.listsRowHeight(), c.listsRowHeight);
    EXPECT_EQ(r.incidenceFromThrusterSide(), c.incidenceFromThrusterSide);
  }
}

TEST(CompatRelease, DefaultsToTheCurrentRelease) {
  const CompatRelease r;
  // The default release is far above 40, so its predicates match the 40 row.
  EXPECT_EQ(r.value(), 70064);
  EXPECT_FALSE(r.arcCells());
  EXPECT_TRUE(r.listsRowHeight());
  EXPECT_FALSE(r.incidenceFromThrusterSide());
}

}  // namespace
}  // namespace qel
