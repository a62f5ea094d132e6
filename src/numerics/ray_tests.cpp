#include "numerics/ray_tests.h"

#include "numerics/vec3.h"

namespace qel {

Long RayHitsTriangle(const Vec3& d, const Vec3& w, const Vec3& e1, const Vec3& e2, double& x) {
  const Vec3 n = Cross(e1, e2);
  const double det = Dot(n, d);
  if (det == 0) {
    x = 1;
    return 0;
  }
  const Vec3 q = Cross(d, w);
  const double u = -Dot(q, e2) / det;
  const double v = Dot(q, e1) / det;
  // The plane-crossing parameter for every hit, on the line of an edge too:
  // d is not a unit vector, so the hit point's offset dotted with d would not
  // be the parameter.
  x = Dot(n, w) / det;
  const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1 && u + v <= 1;
  return (inside && x > 0 && x < 1) ? 1 : 0;
}

Long RayHitsQuad(const Vec3& d, const Vec3& o, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4,
                 double& x) {
  if (RayHitsTriangle(d, p4 - o, p1 - p4, p3 - p4, x) == 1) return 1;
  return RayHitsTriangle(d, p2 - o, p3 - p2, p1 - p2, x);
}

}  // namespace qel
