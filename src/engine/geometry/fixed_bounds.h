#pragma once
// The fixed per-primitive tables of the geometry (100 primitives, 72 or 65
// cells a side) are never written out of bounds: a write that does not fit is
// skipped and reported.
#include "engine/geometry/geometry_tables.h"
#include "numerics/user_port.h"

namespace qel {

constexpr Long kFixedPrimLast = 100;    // primitives 0..100
constexpr Long kRefGeometryCells = 65;  // reference copy: cells below 65 x 65
constexpr Long kPotentialCells = 72;    // potential coordinates: cells up to 72 x 72

// The first skipped write of a call goes through the warning routine (which
// asks, unless logOnly), later ones to the warning log only.
void ReportFixedBound(UserPort& port, bool& warnedThisCall, const Text& text, bool logOnly = false);

}  // namespace qel
