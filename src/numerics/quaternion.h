#pragma once
// Rotation of Double vectors by a unit quaternion (scalar part first), through
// its 3 x 3 Single rotation matrix. The quaternion is never normalised here.
#include "numerics/vec3.h"

namespace qel {

// m = the rotation matrix of q; products in Double, elements stored as Singles.
template <Quaternion Q, SingleMatrix M>
void ConvQuaterToMat(const Q& q, M& m) {
  const double w = q(1), x = q(2), y = q(3), z = q(4);
  m(1, 1) = static_cast<Single>(1 - 2 * (y * y + z * z));
  m(1, 2) = static_cast<Single>(2 * (x * y - w * z));
  m(1, 3) = static_cast<Single>(2 * (x * z + w * y));
  m(2, 1) = static_cast<Single>(2 * (x * y + w * z));
  m(2, 2) = static_cast<Single>(1 - 2 * (x * x + z * z));
  m(2, 3) = static_cast<Single>(2 * (y * z - w * x));
  m(3, 1) = static_cast<Single>(2 * (x * z - w * y));
  m(3, 2) = static_cast<Single>(2 * (y * z + w * x));
  m(3, 3) = static_cast<Single>(1 - 2 * (x * x + y * y));
}

// vnew = q v q*. v may be indexed from 0 or from 1 (its first three elements
// are used); vnew is indexed 1..3. Computed into a local, so vnew may be v.
template <DoubleVector V, Quaternion Q, DoubleVector W>
void RotVectByQuater(const V& v, const Q& q, W& vnew) {
  Mat3f m;
  ConvQuaterToMat(q, m);
  const int lb = v.lbound(1);
  std::array<double, 3> r{};
  for (int i = 1; i <= 3; ++i) {
    double sum = 0;
    for (int j = 1; j <= 3; ++j) sum = sum + static_cast<double>(m(i, j)) * v(lb + j - 1);
    r[static_cast<std::size_t>(i - 1)] = sum;
  }
  detail::Store3(vnew, r);
}

}  // namespace qel
