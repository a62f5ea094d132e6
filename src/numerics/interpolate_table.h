#pragma once
// Straight-line look-up in an X,Y table (rows 1..n, column 1 X, column 2 Y),
// holding the end values outside the table. Rows need not be sorted.
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The value at x. With no rows (n < 1) the person is warned, with the abort
// prompt (Abort throws AbortRequested), and the result is 0. A row beyond the
// table or an entry that is not a number raises the error to the caller.
double InterpolateTable(UserPort& port, const VbArray<double, 2>& table, Long n, double x);
double InterpolateTable(UserPort& port, const VbArray<Variant, 2>& table, Long n, double x);

}  // namespace qel
