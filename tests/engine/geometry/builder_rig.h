#pragma once
// A model table of a few lines and the tables the driver would size for it,
// built through the geometry builder.
#include "engine/core/cell_table.h"
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/geometry/branch_context.h"
#include "engine/geometry/geometry_builder.h"
#include "support/scripted_port.h"

namespace qel::test {

struct BuilderRig {
  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState state;
  VbArray<Text, 2> model;
  ModelTables tables;
  AutoRotation rotation;
  // The groups' members under the rig's shorter names.
  VbArray<Text, 1>& names = tables.primNames;
  CellTable& cells = tables.cellTable;
  CellTable& corners = tables.cellCorners;
  VbArray<float, 3>& outline = tables.primOutline;
  Long& genCount = tables.genCount;
  Long& nPrimSurf = tables.nPrimSurf;
  Long& rotPrim = rotation.rotPrimIndex;
  Text& rotAxis = rotation.rotAxisText;
  Long& autoRotSwitch = rotation.autoRotSwitch;
  Long nPrim = 0;

  BuilderRig(std::initializer_list<const char*> specs, Long maxNx = 6, Long maxNy = 8)
      : BuilderRig(std::vector<const char*>(specs), maxNx, maxNy) {}

  explicit BuilderRig(const std::vector<const char*>& specs, Long maxNx = 6, Long maxNy = 8) {
    port.separators = {".", ""};
    nPrim = static_cast<Long>(specs.size());
    model.redim(Bounds{0, nPrim + 10}, Bounds{1, 11});
    Long r = 0;
    for (const char* s : specs) model(++r, 2) = s;
    size(maxNx, maxNy);
  }

  void size(Long maxNx, Long maxNy) {
    names.redim(Bounds{0, nPrim + 10});
    cells.redim(Bounds{0, nPrim + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    corners.redim(Bounds{0, nPrim + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
    outline.redim(Bounds{0, nPrim + 20}, Bounds{0, maxNx}, Bounds{0, 120});
  }

  // A full build, with the marking list cleared as the workbook link does.
  void build() {
    state.autoRotationList(0) = 0;
    rotPrim = 0;
    rotation.rotStepAngle = 0;
    aSpaceApplicationGeometry(env, state, model, tables, nPrim, rotation);
  }

  // A rebuild of the marked primitives at one rotation step; the full build's
  // genCount stays for the tests to read.
  void rebuild(double angle) {
    const Long built = genCount;
    genCount = 0;
    rotation.rotStepAngle = angle;
    aSpaceApplicationGeometry(env, state, model, tables, nPrim, rotation);
    genCount = built;
  }

  double header(Long p, int f) const { return cells(p, 0, 0, f); }
  Point3 centre(Long p, Long j, Long k) const { return {cells(p, j, k, 1), cells(p, j, k, 2), cells(p, j, k, 3)}; }
  Point3 normal(Long p, Long j, Long k) const { return {cells(p, j, k, 5), cells(p, j, k, 6), cells(p, j, k, 7)}; }
  Point3 corner(Long p, Long j, Long k, int c) const {
    return {corners(p, j, k, CornerField(c, 0)), corners(p, j, k, CornerField(c, 1)),
            corners(p, j, k, CornerField(c, 2))};
  }
  Point3 outlinePoint(Long p, Long m, int c) const {
    return {outline(p, m, CornerField(c, 0)), outline(p, m, CornerField(c, 1)), outline(p, m, CornerField(c, 2))};
  }
  // True when no cell field or corner of primitive p was written.
  bool cellsZero(Long p) const {
    for (Long j = 0; j <= cells.ubound(2); ++j)
      for (Long k = 0; k <= cells.ubound(3); ++k)
        for (int f = 0; f <= 120; ++f) {
          if ((j > 0 || k > 0) && cells(p, j, k, f) != 0) return false;
          if (corners(p, j, k, f) != 0) return false;
        }
    return true;
  }
};

inline void ExpectNearPoint(const Point3& expected, const Point3& actual, const char* what = "") {
  auto tol = [](double v) { return 1e-6 * std::fmax(1.0, std::fabs(v)); };
  EXPECT_NEAR(expected.x, actual.x, tol(expected.x)) << what;
  EXPECT_NEAR(expected.y, actual.y, tol(expected.y)) << what;
  EXPECT_NEAR(expected.z, actual.z, tol(expected.z)) << what;
}

}  // namespace qel::test
