#pragma once
// RayHitsQuad for rays that all start at one source point: everything the
// test computes from the patch and the source alone (the edges, the corners
// seen from the source, the normals and their products with those) is
// computed once per patch, by the same operations in the same order, so the
// answer and the crossing parameter of a hit are RayHitsQuad's to the bit.
// Each triangle is rejected as soon as the plane crossing falls outside the
// segment, before its edge coordinates are computed; a miss leaves x unset.
#include <cmath>

#include "numerics/vec3.h"

namespace qel {

struct PreparedTriangle {
  // What rejects most rays first.
  Vec3 n;          // Cross(e1, e2)
  double nw = 0;   // Dot(n, w)
  Vec3 w, e1, e2;  // as RayHitsTriangle receives them
};

struct PreparedQuad {
  PreparedTriangle first, second;  // triangle p4, then triangle p2
};

inline PreparedTriangle PrepareTriangle(const Vec3& w, const Vec3& e1, const Vec3& e2) {
  const Vec3 n = Cross(e1, e2);
  return PreparedTriangle{n, Dot(n, w), w, e1, e2};
}

// The patch p1 p2 p3 p4 seen from o, split as RayHitsQuad splits it.
inline PreparedQuad PrepareQuad(const Vec3& o, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4) {
  return PreparedQuad{PrepareTriangle(p4 - o, p1 - p4, p3 - p4), PrepareTriangle(p2 - o, p3 - p2, p1 - p2)};
}

// RayHitsTriangle(d, t.w, t.e1, t.e2, x) == 1, with its x on a hit.
inline bool PreparedTriangleHit(const Vec3& d, const PreparedTriangle& t, double& x) {
  const double det = Dot(t.n, d);
  if (det == 0) return false;
  // The crossing can lie inside the segment only when nw / det lies in
  // (0, 1) before rounding too: this rejects the rest without dividing.
  if (!(std::fabs(t.nw) < std::fabs(det)) || (t.nw < 0) != (det < 0)) return false;
  const double along = t.nw / det;
  if (!(along > 0 && along < 1)) return false;
  const Vec3 q = Cross(d, t.w);
  const double u = -Dot(q, t.e2) / det;
  if (!(u >= 0 && u <= 1)) return false;
  const double v = Dot(q, t.e1) / det;
  if (!(v >= 0 && v <= 1 && u + v <= 1)) return false;
  x = along;
  return true;
}

// RayHitsQuad(d, o, p1, p2, p3, p4, x) == 1 for the quad prepared from o,
// with its x on a hit.
inline bool PreparedQuadHit(const Vec3& d, const PreparedQuad& quad, double& x) {
  return PreparedTriangleHit(d, quad.first, x) || PreparedTriangleHit(d, quad.second, x);
}

}  // namespace qel
