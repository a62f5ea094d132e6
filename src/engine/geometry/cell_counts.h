#pragma once
// Cell counts as the branches use them.
#include <cmath>

#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

// The number of whole columns or rows a count written in the model line
// gives: the cell loops only visit whole indices, so a fraction is dropped.
// A count far beyond any table cannot be stored anyway.
inline Long WholeCount(double written) {
  const double whole = std::floor(written);
  if (!(std::fabs(whole) < 1e9)) throw SubscriptError();
  return static_cast<Long>(whole);
}

}  // namespace qel
