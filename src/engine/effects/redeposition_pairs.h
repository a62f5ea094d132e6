#pragma once
// The geometry of the redeposition's pairs of cells: from one emitting cell
// to a run of receiving cells held as structure of arrays, the distance and
// the cosines at both ends. The run's loop is built for several vector
// widths and picked at run time; every lane does the plain loop's operations
// (correctly rounded +, -, *, / and square root, nothing contracted), so any
// width gives the plain loop's bits.
#include <cstddef>
#include <cstdint>

#include "numerics/vec3.h"

namespace qel::redep {

// The distance r from the emitting cell to the receiving one, the cosine at
// the emitter (against its normal) and at the receiver (against its own).
// The cosines mean nothing where r is 0.
struct PairCosines {
  double r = 0, cosE = 0, cosR = 0;
};

// The receiving cells of a run, one array per coordinate.
struct CellRun {
  const double *x, *y, *z, *nx, *ny, *nz;
};

// The pairs of the emitting cell (centre ec, normal en) with cells [0, n) of
// run, into r, cosE and cosR. The plain loop takes its pairs one by one
// through it, so that both loops share one arithmetic.
void PairGeometryRun(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
                     double* cosR);

// The same through the loop of the given width: 1 (one pair at a time), 2
// (SSE2) or 4 (AVX2) lanes; false, with nothing written, where this
// processor lacks the width. For the test that holds them to one another.
bool PairGeometryRunWidth(int lanes, const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r,
                          double* cosE, double* cosR);

// The pairs [0, n) that plainly reach: a distance r and both cosines of
// 1E-6 or more, reach[k] 1 and base[k] = cosE[k]; every other pair reach[k]
// 0 and base[k] 1. Returns how many reach and whether any pair is left for
// the angle tests (a distance, no cosine of 0 or below, one below 1E-6).
struct PlainReach {
  std::size_t reached = 0;
  bool unsure = false;
};
PlainReach PlainReachRun(const double* r, const double* cosE, const double* cosR, std::size_t n, double* reach,
                         double* base);
// The same through the loop of the given width, 1 or 4 (AVX2) lanes; false
// where this processor lacks it.
bool PlainReachRunWidth(int lanes, const double* r, const double* cosE, const double* cosR, std::size_t n,
                        double* reach, double* base, PlainReach& out);

// The rates of a run of pairs added into the receiving cells' Single sums.
// Where reach[k] is not 0 the pair's rate is
//   D = atomsNorm * power[k] * cosR[k] / (r[k] * r[k]) * omega,
// taken times weight and added, each sum in Double and stored as a Single,
// into live[k] and field[k], with touched[k] (and liveTouched[k] when given)
// set to 1; other cells are left alone.
struct RateRun {
  const double *reach, *power, *cosR, *r;
  double atomsNorm = 0, omega = 0, weight = 1;
  float *live, *field;
  std::uint8_t *touched, *liveTouched;
};
void AddRates(const RateRun& run, std::size_t n);
// The same through the loop of the given width, 1 or 4 (AVX2) lanes; false
// where this processor lacks it.
bool AddRatesWidth(int lanes, const RateRun& run, std::size_t n);

}  // namespace qel::redep
