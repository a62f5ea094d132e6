#pragma once
// Pieces shared by the branches that sweep a profile about the local z axis
// (cones, discs, caps, cylinders, the thruster): values as the Single tables
// hold them, the area of a ring's cells, the rounding check of the cell
// normals, and the room check made before a primitive is written.
#include <array>

#include "engine/geometry/branch_context.h"
#include "engine/core/cell_counts.h"
#include "numerics/vec3.h"

namespace qel {

// The value as a Single field holds it; later steps compute from that value.
inline double Stored(double v) { return static_cast<double>(static_cast<float>(v)); }
inline Vec3 StoredVec(double x, double y, double z) { return Vec3(Stored(x), Stored(y), Stored(z)); }

// n divided by its length; false (n unchanged) when the length is 0.
bool NormaliseInPlace(Vec3& n);

// The two triangles c1 c2 c3 and c3 c4 c1 of a cell's corners.
double TwoTriangleArea(const std::array<Vec3, 4>& c);

// Ring k (from 1) of height dz: its edge heights, computed from the stored
// centre height and stored as the Single tables hold them.
struct RingEdges {
  double zLow, zHigh;
};
inline RingEdges RingEdgeHeights(Long k, double dz) {
  const double zc = Stored(dz / 2 + (k - 1) * dz);
  return {Stored(zc - dz / 2), Stored(zc + dz / 2)};
}

// The four corners of the sector phi0..phi1 of a ring between the heights
// zLow (radius rLow) and zHigh (radius rHigh), as the Single tables hold them:
// corners 1, 2 on the low edge, 3, 4 on the high edge.
std::array<Vec3, 4> RingSectorCorners(double phi0, double phi1, double rLow, double zLow, double rHigh, double zHigh);

std::array<Point3, 4> ToPoints(const std::array<Vec3, 4>& c);
Point3 ToPoint(const Vec3& v);

// A cell normal should be perpendicular to the cell: c = (v . n) / (|v| |n|)
// with v = corner 1 - centre. Above the tolerance the builder's error flag
// goes up, and only the first problem since the flag was last 0 asks the
// person; an answer other than OK is also logged as fault (which asks again).
void CheckNormalPerpendicular(BranchContext& ctx, const Vec3& corner1, const Vec3& centre, const Vec3& normal,
                              double tolerance, const Text& fault);

// The tolerance of that check for a cap cell (corners 1, 2 on the lower
// ring, 3, 4 on the upper, the normal taken from corners 1, 2 and 3, the
// centre summed in Single): the nominal one, or what the Single values
// allow when that is more. Each stored corner may be half an ulp off its
// true place and each of the centre's sums half an ulp off; the centre then
// lies off the plane of the stored corners by up to the bound below, which
// over |corner 1 - centre| is the cosine rounding alone can give. A fine
// cap (small cells far from the origin) needs more than the nominal
// tolerance; a cell off its plane by more than rounding still fails.
double CapNormalTolerance(const std::array<Vec3, 4>& corners, const Vec3& centre, double nominal);

// Raises the subscript error, before anything is written, when the tables
// cannot hold primitives first..last with nx x ny cells and an outline of nx
// entries: a primitive is written whole or not at all.
void RequireRoom(const BranchContext& ctx, Long first, Long last, double nx, double ny);

// Writes the strip outline of primitive p: one entry per column, over all rows.
void WriteStripOutline(BranchContext& ctx, Long p, double nx, double ny);

}  // namespace qel
