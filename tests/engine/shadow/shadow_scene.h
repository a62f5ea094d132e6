#pragma once
// Cell tables for the shadowing tests, made by hand: plates and cylinders
// anywhere, one coarse patch per column as the geometry builds them, and the
// distance and axis angle of every cell as the thruster geometry leaves them.
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/run_groups.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel::test {

inline Vec3 UnitOf(const Vec3& v) { return (1 / std::sqrt(Dot(v, v))) * v; }

struct ShadowScene {
  ModelTables model;  // the cell table and the outline
  Long nPrim = 0;
  Long thrPrim = 0;
  Vec3 source, axis{0, 0, 1};

  ShadowScene(Long primitives, Long maxNx, Long maxNy) : nPrim(primitives) {
    model.cellTable.redim(Bounds{0, nPrim + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    model.primOutline.redim(Bounds{0, nPrim + 20}, Bounds{0, maxNx}, Bounds{0, 120});
  }

  // The thruster: a one-cell primitive whose centre is the source point.
  void thruster(Long p, const Vec3& at, const Vec3& towards) {
    thrPrim = p;
    source = at;
    axis = UnitOf(towards);
    header(p, 1, 1);
    setCentre(p, 1, 1, at);
    patch(p, 1, at, at, at, at);
    model.primOutline(p, 0, 0) = 1;
  }

  // An nx x ny plate from corner o along u (columns, index i) and v (rows,
  // index j); one patch per column, or a single patch when asked.
  void plate(Long p, const Vec3& o, const Vec3& u, const Vec3& v, Long nx, Long ny, bool onePatch = false) {
    header(p, nx, ny);
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) setCentre(p, i, j, o + ((i - 0.5) / nx) * u + ((j - 0.5) / ny) * v);
    if (onePatch) {
      patch(p, 1, o, o + u, o + u + v, o + v);
      model.primOutline(p, 0, 0) = 1;
      return;
    }
    for (Long i = 1; i <= nx; ++i) {
      const Vec3 a = o + (static_cast<double>(i - 1) / nx) * u, b = o + (static_cast<double>(i) / nx) * u;
      patch(p, i, a, b, b + v, a + v);
    }
    model.primOutline(p, 0, 0) = static_cast<float>(nx);
  }

  // A two-sided plate as the geometry builds it with its second sheet: nx x n
  // cells on the sheet from o along u and v (rows 1..n), the same again
  // moved by gap (rows n + 1..2n); one patch per sheet.
  void twoSheets(Long p, const Vec3& o, const Vec3& u, const Vec3& v, const Vec3& gap, Long nx, Long n) {
    header(p, nx, 2 * n);
    model.cellTable.set(p, 0, 0, 10, 15.0f);
    for (Long sheet = 0; sheet <= 1; ++sheet) {
      const Vec3 base = o + static_cast<double>(sheet) * gap;
      for (Long i = 1; i <= nx; ++i)
        for (Long j = 1; j <= n; ++j)
          setCentre(p, i, sheet * n + j, base + ((i - 0.5) / nx) * u + ((j - 0.5) / n) * v);
      patch(p, sheet + 1, base, base + u, base + u + v, base + v);
    }
    model.primOutline(p, 0, 0) = 2;
  }

  // A cylinder of radius r round the axis from base to base + h: nx columns
  // round it, ny rows along it; a column's patch is the flat quad joining its
  // edges.
  void cylinder(Long p, const Vec3& base, const Vec3& h, double r, Long nx, Long ny) {
    const Vec3 a = UnitOf(h);
    const Vec3 e1 = UnitOf(Cross(a, std::fabs(a(1)) > 0.9 ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    const Vec3 e2 = Cross(a, e1);
    auto rim = [&](double k) {
      const double phi = 2 * 3.141592653589793 * k / nx;
      return base + r * std::cos(phi) * e1 + r * std::sin(phi) * e2;
    };
    header(p, nx, ny);
    for (Long i = 1; i <= nx; ++i) {
      for (Long j = 1; j <= ny; ++j) setCentre(p, i, j, rim(i - 0.5) + ((j - 0.5) / ny) * h);
      patch(p, i, rim(i - 1), rim(i), rim(i) + h, rim(i - 1) + h);
    }
    model.primOutline(p, 0, 0) = static_cast<float>(nx);
  }

  // Fields 8 (distance from the source) and 10 (angle from the axis, degrees)
  // of every cell of primitive p.
  void angles(Long p) {
    CellTable& cells = model.cellTable;
    for (Long i = 1; i <= cells(p, 0, 0, 1); ++i)
      for (Long j = 1; j <= cells(p, 0, 0, 2); ++j) {
        const Vec3 d = Vec3(cells(p, i, j, 1), cells(p, i, j, 2), cells(p, i, j, 3)) - source;
        const double len = std::sqrt(Dot(d, d));
        const double c = len > 0 ? std::fmax(-1.0, std::fmin(1.0, Dot(d, axis) / len)) : 1;
        cells.set(p, i, j, 8, static_cast<float>(len));
        cells.set(p, i, j, 10, static_cast<float>(std::acos(c) * 180 / 3.141592653589793));
      }
  }
  void angles() {
    for (Long p = 1; p <= nPrim; ++p)
      if (p != thrPrim) angles(p);
  }

  void header(Long p, Long nx, Long ny) {
    model.cellTable.set(p, 0, 0, 1, static_cast<float>(nx));
    model.cellTable.set(p, 0, 0, 2, static_cast<float>(ny));
  }
  void setCentre(Long p, Long i, Long j, const Vec3& c) {
    for (int k = 1; k <= 3; ++k) model.cellTable.set(p, i, j, k, static_cast<float>(c(k)));
  }
  void patch(Long p, Long s, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p4) {
    const Vec3* corners[] = {&p1, &p2, &p3, &p4};
    for (int c = 0; c < 4; ++c)
      for (int k = 1; k <= 3; ++k) model.primOutline(p, s, 3 * c + k) = static_cast<float>((*corners[c])(k));
  }

  float field(Long p, Long i, Long j, int f) const { return model.cellTable(p, i, j, f); }
};

// Numbers from a seeded generator, the same on every platform.
class SceneRandom {
 public:
  explicit SceneRandom(std::uint32_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(engine_()) / 4294967296.0); }
  Long integer(Long lo, Long hi) { return lo + static_cast<Long>(engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  Vec3 direction() {
    for (;;) {
      // One draw per statement, so that the order does not depend on the
      // compiler; z, y, x as the scenes were first made.
      const double z = uniform(-1, 1), y = uniform(-1, 1), x = uniform(-1, 1);
      const Vec3 v(x, y, z);
      const double n = Dot(v, v);
      if (n > 0.01 && n <= 1) return (1 / std::sqrt(n)) * v;
    }
  }

 private:
  std::mt19937 engine_;
};

}  // namespace qel::test
