#pragma once
// Checks a checked table's bounds, dimension by dimension.
#include <gtest/gtest.h>

#include <initializer_list>

#include "numerics/vb_array.h"

namespace qel::test {

template <typename Table>
void ExpectBounds(const Table& a, std::initializer_list<Bounds> bounds) {
  int d = 1;
  for (const Bounds& b : bounds) {
    EXPECT_EQ(b.lo, a.lbound(d)) << "dimension " << d;
    EXPECT_EQ(b.hi, a.ubound(d)) << "dimension " << d;
    ++d;
  }
}

}  // namespace qel::test
