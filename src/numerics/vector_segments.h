#pragma once
// Vectors drawn by the 3D view as line segments (cell tangents, incident
// directions, thruster axes), appended to its line table.
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

// Highest row counter at which a segment may still be appended.
constexpr Long kVectorSegmentRowLimit = 10000;

// Appends the segment from p - o to p - o + k d to table t (rows from 0,
// columns 0..2 x y z, column 3 a marker): two point rows with marker 0, then a
// row with marker -1 that closes the segment (its x y z left as they were).
// n is the index of the last row written (0 for an empty table) and advances
// by 3; once it is above the limit nothing is added.
void AddVectorSegment(VbArray<Single, 2>& t, Long& n, double k, const Vec3& p, const Vec3& d, const Vec3& o);

}  // namespace qel
