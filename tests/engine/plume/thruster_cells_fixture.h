#pragma once
// Cell tables made by hand for the thruster geometry and the plume: flat
// cells placed anywhere, the thruster frame as the driver builds it.
#include <cmath>

#include "engine/core/run_groups.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel::test {

struct CellTables {
  ModelTables model;
  // The group's tables under shorter names.
  CellTable& cells = model.cellTable;
  CellTable& corners = model.cellCorners;
  VbArray<float, 3>& outline = model.primOutline;
  Long nPrim = 0;

  CellTables(Long primitives, Long maxNx, Long maxNy) : nPrim(primitives) {
    cells.redim(Bounds{0, nPrim + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    corners.redim(Bounds{0, nPrim + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    outline.redim(Bounds{0, nPrim + 20}, Bounds{0, maxNx}, Bounds{0, 120});
  }

  void header(Long p, Long nx, Long ny) {
    cells.set(p, 0, 0, 1, static_cast<float>(nx));
    cells.set(p, 0, 0, 2, static_cast<float>(ny));
  }

  // A square cell of side `side` centred at c, facing n, with its corners in
  // the plane of the cell; field 8 holds 10000 as the geometry leaves it.
  void cell(Long p, Long i, Long j, const Vec3& c, const Vec3& n, double area) {
    for (int k = 1; k <= 3; ++k) {
      cells.set(p, i, j, k, static_cast<float>(c(k)));
      cells.set(p, i, j, 4 + k, static_cast<float>(n(k)));
    }
    cells.set(p, i, j, 4, static_cast<float>(area));
    cells.set(p, i, j, 8, 10000);
  }

  void corner(Long p, Long i, Long j, int k, const Vec3& q) {
    for (int a = 1; a <= 3; ++a) corners.set(p, i, j, 3 * k - 3 + a, static_cast<float>(q(a)));
  }

  // An nx x ny plate in the plane z = height, cells of side h from (x0, y0),
  // facing the thruster below it, one patch per column.
  void plate(Long p, Long nx, Long ny, double x0, double y0, double height, double h) {
    header(p, nx, ny);
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        const double xa = x0 + (i - 1) * h, ya = y0 + (j - 1) * h;
        cell(p, i, j, Vec3(xa + h / 2, ya + h / 2, height), Vec3(0, 0, -1), h * h);
        corner(p, i, j, 1, Vec3(xa, ya, height));
        corner(p, i, j, 2, Vec3(xa + h, ya, height));
        corner(p, i, j, 3, Vec3(xa + h, ya + h, height));
        corner(p, i, j, 4, Vec3(xa, ya + h, height));
      }
    outline(p, 0, 0) = static_cast<float>(nx);
  }
};

inline Vec3 Unit(const Vec3& v) {
  const double n = std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3));
  return Vec3(v(1) / n, v(2) / n, v(3) / n);
}

// The thruster frame: source point, axis, azimuth origin b and declination
// axis e, with e = unit(a x r) and b = unit(e x a), r the x axis unless the
// thruster points along it.
inline VbArray<Variant, 2> ThrusterFrame(const Vec3& source, const Vec3& axis) {
  const Vec3 a = Unit(axis);
  const Vec3 r = std::fabs(a(1)) > 0.9 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 e = Unit(Cross(a, r));
  const Vec3 b = Unit(Cross(e, a));
  VbArray<Variant, 2> frame(Bounds{0, 4}, Bounds{0, 3});
  const Vec3 rows[] = {source, a, b, e};
  for (int row = 1; row <= 4; ++row)
    for (int k = 1; k <= 3; ++k) frame(row, k) = rows[row - 1](k);
  return frame;
}

// A thruster set up with that frame.
inline ThrusterSetup FramedThruster(const Vec3& source, const Vec3& axis) {
  ThrusterSetup thruster;
  thruster.thrFrame = ThrusterFrame(source, axis);
  return thruster;
}

}  // namespace qel::test
