#pragma once
// x to the power y for runs of x, in vectors picked at run time.
//
// For a positive normal x where |y log x| < 700 the power is taken as
// exp(y log x) with the logarithm in two doubles (about 2^-70 off), the
// product in two doubles and a table-driven exponential: within 0.52 units
// in the last place of the exact power. Any other pair (x not positive,
// subnormal, infinite or NaN, y beyond 2^64, a power beyond those bounds)
// goes to std::pow. The kernel uses only correctly rounded +, -, * and
// integer operations, nothing contracted, so one x gives the same bits in
// every width, on every processor. out may be x.
#include <cstddef>

namespace qel {

// x to the power y, as every lane of PowerRun computes it.
double PowerOne(double x, double y);

// out[k] = PowerOne(x[k], y) for k < n, in the widest vectors this processor
// has (AVX-512, AVX2 or SSE2).
void PowerRun(const double* x, double y, double* out, std::size_t n);

// The same through the loop of the given width: 1, 2 (SSE2), 4 (AVX2) or 8
// (AVX-512F) lanes; false, with nothing written, where this processor lacks
// the width. For the test that holds them to one another.
bool PowerRunWidth(int lanes, const double* x, double y, double* out, std::size_t n);

}  // namespace qel
