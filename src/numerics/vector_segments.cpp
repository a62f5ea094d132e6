/*
 * Appends a vector as two point rows and a closing marker row to the view's line table, advancing
 * the caller's row counter by three.
 */
#include "numerics/vector_segments.h"

namespace qel {

void AddVectorSegment(VbArray<Single, 2>& t, Long& n, double k, const Vec3& p, const Vec3& d, const Vec3& o) {
  if (n > kVectorSegmentRowLimit) return;
  Long r = n + 1;
  for (int c = 0; c < 3; ++c) t(r, c) = static_cast<Single>(p(c + 1) - o(c + 1));
  t(r, 3) = 0;
  ++r;
  for (int c = 0; c < 3; ++c) t(r, c) = static_cast<Single>(p(c + 1) - o(c + 1) + k * d(c + 1));
  t(r, 3) = 0;
  ++r;
  t(r, 3) = -1;
  n = r;
}

}  // namespace qel
