#pragma once
// Does the segment from a source to a target cross an obstacle cell? The
// shadowing calls these for every pair of cells, from a plain loop or through
// a spatial index; they are pure functions of their arguments, so both give
// bit-identical answers.
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

// The segment runs from O to O + d (d is the whole vector to the target, not
// a unit vector). w = V0 - O, with V0 the triangle's first corner and e1, e2
// its edges from V0. Returns 1 on a hit, else 0; x receives the parameter of
// the crossing of the triangle's plane along d (1 when d is parallel to the
// plane). Edges and corners count as inside; hits at either end of the
// segment (x = 0 or x = 1) do not count. No tolerance.
Long RayHitsTriangle(const Vec3& d, const Vec3& w, const Vec3& e1, const Vec3& e2, double& x);

// The segment from o to o + d against the cell p1 p2 p3 p4 (corners in order
// round the cell), split along its p1-p3 diagonal: triangle p4 (edges p1 - p4,
// p3 - p4) first, then triangle p2 (edges p3 - p2, p1 - p2) when the first
// misses. Returns 1 on a hit, else 0; x is that of the last triangle tested.
Long RayHitsQuad(const Vec3& d, const Vec3& o, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4,
                 double& x);

}  // namespace qel
