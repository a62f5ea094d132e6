#pragma once
// Tables sized in code and a branch context around them, for calling one
// type branch directly, plus readers of what the branch wrote.
#include "engine/core/cell_table.h"
#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/branch_context.h"
#include "support/scripted_port.h"

namespace qel::test::shapes {

struct ShapeBranchRig {
  static constexpr Long kPrim = 1;

  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState state;
  VbArray<Text, 1> names{Bounds{0, 3}};
  CellTable cells;
  CellTable corners;
  VbArray<float, 3> outline;
  ParsedSpec spec;
  Long genCount = 0;
  Text prefix = "r x 0";

  ShapeBranchRig(Long maxNx, Long maxNy)
      : cells(Bounds{0, 3}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120}),
        corners(Bounds{0, 3}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120}),
        outline(Bounds{0, 3}, Bounds{0, maxNx}, Bounds{0, 120}) {}

  template <typename Branch>
  void run(Branch branch, const char* type) {
    spec.primType = type;
    BranchContext ctx{env, state, names, cells, corners, outline, spec, kPrim, genCount, 1, prefix};
    branch(ctx);
  }

  double header(int field) const { return cells(kPrim, 0, 0, field); }
  double field(Long j, Long k, int f) const { return cells(kPrim, j, k, f); }
  Point3 centre(Long j, Long k) const { return {field(j, k, 1), field(j, k, 2), field(j, k, 3)}; }
  Point3 normal(Long j, Long k) const { return {field(j, k, 5), field(j, k, 6), field(j, k, 7)}; }
  double area(Long j, Long k) const { return field(j, k, 4); }
  Point3 corner(Long j, Long k, int c) const {
    return {corners(kPrim, j, k, CornerField(c, 0)), corners(kPrim, j, k, CornerField(c, 1)),
            corners(kPrim, j, k, CornerField(c, 2))};
  }
  Point3 outlinePoint(Long m, int c) const {
    return {outline(kPrim, m, CornerField(c, 0)), outline(kPrim, m, CornerField(c, 1)),
            outline(kPrim, m, CornerField(c, 2))};
  }
  Long outlineCount() const { return static_cast<Long>(outline(kPrim, 0, 0)); }

  // True when nothing at all was written for the primitive.
  bool untouched() const {
    for (Long j = cells.lbound(2); j <= cells.ubound(2); ++j)
      for (Long k = cells.lbound(3); k <= cells.ubound(3); ++k)
        for (int f = 0; f <= 120; ++f)
          if (cells(kPrim, j, k, f) != 0 || corners(kPrim, j, k, f) != 0) return false;
    return outline(kPrim, 0, 0) == 0;
  }
};

// Relative tolerance of about 1e-6; near zero, relative to the scale of the
// values the result was computed from.
inline void ExpectNear(double expected, double actual, const char* what = "", double scale = 1) {
  EXPECT_NEAR(expected, actual, 1e-6 * std::fmax(scale, std::fabs(expected))) << what;
}
inline void ExpectPoint(const Point3& expected, const Point3& actual, const char* what = "", double scale = 1) {
  ExpectNear(expected.x, actual.x, what, scale);
  ExpectNear(expected.y, actual.y, what, scale);
  ExpectNear(expected.z, actual.z, what, scale);
}

// Every cell 1..nx, 1..ny: a finite centre, a unit normal and an area of the
// expected sign.
inline void ExpectSoundCells(const ShapeBranchRig& rig, Long nx, Long ny, double areaSign = 1) {
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= ny; ++k) {
      const Point3 c = rig.centre(j, k);
      const Point3 n = rig.normal(j, k);
      EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << j << "," << k;
      EXPECT_NEAR(1.0, std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-6) << j << "," << k;
      EXPECT_GT(areaSign * rig.area(j, k), 0) << j << "," << k;
      EXPECT_EQ(10000.0, rig.field(j, k, cellfield::Distance)) << j << "," << k;
    }
}

}  // namespace qel::test::shapes
