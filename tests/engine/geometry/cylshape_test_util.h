#pragma once
// Helpers shared by the tests of the shell families.
#include "shape_branch_fixture.h"

namespace qel::test::shapes {

inline Point3 Sub(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 Cross(Point3 a, Point3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// +1 when the corners of cell (j, k) run counter-clockwise seen from the
// normal's side, -1 when clockwise.
inline double Turn(const ShapeBranchRig& rig, Long j, Long k) {
  const Point3 c1 = rig.corner(j, k, 1);
  return Dot(Cross(Sub(rig.corner(j, k, 2), c1), Sub(rig.corner(j, k, 4), c1)), rig.normal(j, k)) > 0 ? 1 : -1;
}

inline void ShellLine(ShapeBranchRig& rig, double r, double h, double percent, double nx, double ny) {
  rig.spec.sizeX = r;
  rig.spec.sizeY = h;
  rig.spec.percent = percent;
  rig.spec.cellsNx = nx;
  rig.spec.cellsNy = ny;
}

// Flat cell (j, k): spans x0..x1 and y0..y1 across the section between
// corners 1 and 2, over row k of height dz.
inline void ExpectFlatCell(const ShapeBranchRig& rig, Long j, Long k, double dz, double x0, double y0, double x1,
                           double y1, double area, Point3 normal, double turn, double scale = 1) {
  const double z0 = (k - 1) * dz, z1 = k * dz;
  ExpectPoint({(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2}, rig.centre(j, k), "flat centre", scale);
  ExpectPoint({x0, y0, z0}, rig.corner(j, k, 1), "corner 1", scale);
  ExpectPoint({x1, y1, z0}, rig.corner(j, k, 2), "corner 2", scale);
  ExpectPoint({x1, y1, z1}, rig.corner(j, k, 3), "corner 3", scale);
  ExpectPoint({x0, y0, z1}, rig.corner(j, k, 4), "corner 4", scale);
  ExpectNear(area, rig.area(j, k), "flat area", scale);
  ExpectPoint(normal, rig.normal(j, k), "flat normal");
  EXPECT_EQ(turn, Turn(rig, j, k)) << "corner order of column " << j;
}

}  // namespace qel::test::shapes
