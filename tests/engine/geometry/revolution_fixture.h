#pragma once
// A rig for calling the cone, cap, cylinder and thruster branches directly:
// tables sized in code with room for volume layers after the line's row,
// and readers of what a branch wrote.
#include "engine/core/cell_table.h"
#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/branch_context.h"
#include "engine/geometry/branches.h"
#include "support/scripted_port.h"

namespace qel::test::sweep {

struct Rig {
  static constexpr Long kRows = 14;  // a few model lines and the ten spare rows

  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState state;
  VbArray<Text, 1> names{Bounds{0, kRows}};
  CellTable cells;
  CellTable corners;
  VbArray<float, 3> outline;
  ParsedSpec spec;
  Long prim = 1;
  Long nPrim = 1;  // the line is the last model line unless a test says otherwise
  Long genCount = 0;
  Text prefix = "t 0 0 1";

  Rig(Long maxNx, Long maxNy)
      : cells(Bounds{0, kRows}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120}),
        corners(Bounds{0, kRows}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120}),
        outline(Bounds{0, kRows}, Bounds{0, maxNx}, Bounds{0, 120}) {}

  // Sets the parse results of one line: sizes, Percent and the cell counts.
  Rig& line(const char* type, double sizeX, double sizeY, double percent, double nx, double ny) {
    spec.primType = type;
    spec.sizeX = sizeX;
    spec.sizeY = sizeY;
    spec.percent = percent;
    spec.cellsNx = nx;
    spec.cellsNy = ny;
    return *this;
  }

  template <typename Branch>
  void run(Branch branch) {
    BranchContext ctx{env, state, names, cells, corners, outline, spec, prim, genCount, nPrim, prefix};
    branch(ctx);
  }

  double header(int field, Long q = -1) const { return cells(q < 0 ? prim : q, 0, 0, field); }
  double field(Long j, Long k, int f, Long q = -1) const { return cells(q < 0 ? prim : q, j, k, f); }
  Point3 centre(Long j, Long k, Long q = -1) const { return {field(j, k, 1, q), field(j, k, 2, q), field(j, k, 3, q)}; }
  Point3 normal(Long j, Long k, Long q = -1) const { return {field(j, k, 5, q), field(j, k, 6, q), field(j, k, 7, q)}; }
  double area(Long j, Long k, Long q = -1) const { return field(j, k, 4, q); }
  Point3 corner(Long j, Long k, int c, Long q = -1) const {
    const Long r = q < 0 ? prim : q;
    return {corners(r, j, k, CornerField(c, 0)), corners(r, j, k, CornerField(c, 1)),
            corners(r, j, k, CornerField(c, 2))};
  }
  Point3 outlinePoint(Long m, int c, Long q = -1) const {
    const Long r = q < 0 ? prim : q;
    return {outline(r, m, CornerField(c, 0)), outline(r, m, CornerField(c, 1)), outline(r, m, CornerField(c, 2))};
  }
  double outlineCount(Long q = -1) const { return outline(q < 0 ? prim : q, 0, 0); }

  // True when nothing at all was written into any row.
  bool untouched() const {
    for (Long q = cells.lbound(1); q <= cells.ubound(1); ++q) {
      if (outline(q, 0, 0) != 0) return false;
      for (Long j = cells.lbound(2); j <= cells.ubound(2); ++j)
        for (Long k = cells.lbound(3); k <= cells.ubound(3); ++k)
          for (int f = 0; f <= 120; ++f)
            if (cells(q, j, k, f) != 0 || corners(q, j, k, f) != 0) return false;
    }
    return true;
  }
};

inline double Length(const Point3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Diff(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Relative tolerance of about 1e-6 (absolute near zero).
inline void ExpectClose(double expected, double actual, const char* what = "") {
  EXPECT_NEAR(expected, actual, 1e-6 * std::fmax(1.0, std::fabs(expected))) << what;
}
inline void ExpectPointClose(const Point3& expected, const Point3& actual, const char* what = "") {
  ExpectClose(expected.x, actual.x, what);
  ExpectClose(expected.y, actual.y, what);
  ExpectClose(expected.z, actual.z, what);
}

// Every cell 1..nx, 1..ny of row q: a finite centre and corners, a unit normal,
// and an area above zero (or at least zero where cells may shrink to a point).
inline void ExpectSoundCells(const Rig& rig, Long nx, Long ny, Long q = -1, bool areaMayBeZero = false) {
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= ny; ++k) {
      const Point3 c = rig.centre(j, k, q);
      EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << "cell " << j << "," << k;
      for (int corner = 1; corner <= 4; ++corner) {
        const Point3 p = rig.corner(j, k, corner, q);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "cell " << j << "," << k;
      }
      EXPECT_NEAR(1.0, Length(rig.normal(j, k, q)), 1e-6) << "cell " << j << "," << k;
      if (areaMayBeZero)
        EXPECT_GE(rig.area(j, k, q), 0) << "cell " << j << "," << k;
      else
        EXPECT_GT(rig.area(j, k, q), 0) << "cell " << j << "," << k;
    }
}

// The strip outline: entry m holds corners 1, 2 of cell (m, 1) and 3, 4 of cell (m, ny).
inline void ExpectStripOutline(const Rig& rig, Long nx, Long ny) {
  ASSERT_EQ(nx, rig.outlineCount());
  for (Long m = 1; m <= nx; ++m) {
    ExpectPointClose(rig.corner(m, 1, 1), rig.outlinePoint(m, 1));
    ExpectPointClose(rig.corner(m, 1, 2), rig.outlinePoint(m, 2));
    ExpectPointClose(rig.corner(m, ny, 3), rig.outlinePoint(m, 3));
    ExpectPointClose(rig.corner(m, ny, 4), rig.outlinePoint(m, 4));
  }
}

}  // namespace qel::test::sweep
