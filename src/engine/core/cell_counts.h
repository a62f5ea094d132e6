#pragma once
// Counts of cells, rows, columns and patches, written in a model line or
// stored in a table (a Single header field, a Variant list head), turned
// into loop bounds and table sizes. Each reader keeps the conversion its
// callers have always made; they differ at fractions, below 1 and far out.
#include <algorithm>
#include <cmath>

#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

// The number of whole columns or rows a count written in the model line
// gives: the cell loops only visit whole indices, so a fraction is dropped
// (rounded down, also below 0). A count far beyond any table cannot be
// stored anyway: from 1E9 either way, and NaN, raise the subscript error.
inline Long WholeCount(double written) {
  const double whole = std::floor(written);
  if (!(std::fabs(whole) < 1e9)) throw SubscriptError();
  return static_cast<Long>(whole);
}

// The last cell index of a count written in the model line: the loops visit
// whole indices from 1 up to it; 0 below 1. Limits as WholeCount.
inline Long LastIndex(double written) { return std::max<Long>(0, WholeCount(written)); }

// The passes of "For j = 1 To count": the whole part from 1 up, 0 for any
// count below 1 however far; from 1E9 and NaN the subscript error.
inline Long LoopCount(double count) {
  if (!(count < 1e9)) throw SubscriptError();
  return count < 1 ? 0 : static_cast<Long>(count);
}

// A stored count cut towards 0 to a Long, without any check: the readers
// that take a header field, an outline count or a list head as it is. The
// value must be a number within the Long range.
inline Long TruncatedCount(double stored) { return static_cast<Long>(stored); }

// A count held in a Single field, cut to the table's bound: a loop
// "1 To stored" runs floor(stored) times; 0 below 1 and for NaN. Beyond
// limit it gives limit (not below 0) and sets cut.
inline Long CountWithinBound(float stored, Long limit, bool& cut) {
  if (!(stored >= 1)) return 0;
  if (stored > static_cast<float>(limit)) {
    cut = true;
    return std::max<Long>(limit, 0);
  }
  const Long n = static_cast<Long>(std::floor(stored));
  if (n > limit) {
    cut = true;
    return std::max<Long>(limit, 0);
  }
  return n;
}

// The table size that holds every cell of a fractional count: rounded up.
// The value must be finite and within the Long range.
inline Long RoundedUpCount(double count) { return static_cast<Long>(std::ceil(count)); }

// A table bound given as a number, rounded the way the run time rounds it
// (to the nearest, halves to even); beyond the Long range the overflow error.
inline Long RoundedCount(double count) { return CLng(count); }

}  // namespace qel
