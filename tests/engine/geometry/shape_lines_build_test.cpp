/*
 * Runs seven model lines through aSpaceApplicationGeometry with tables sized by hand, then checks
 * what it wrote. Each spec string goes into column 2 of its model row. The tables get spare rows
 * past the n lines, and the builder fills headers, cells, corners and outlines and sets nPrim and
 * nPrimSurf. The checks read those tables back by row, column and cell field, and end with a few
 * values placed by the terms.
 */
#include <cmath>

#include "engine/geometry/geometry_builder.h"
#include "shape_branch_fixture.h"

namespace qel::test {
namespace {

using namespace shapes;

struct ShapeLine {
  const char* spec;
  double typeCode;
  Long nx, ny;
};

// One line of each shell family and of the oriented rectangle, through the
// builder: no prompt, the type codes and raised counts, sound cells after the
// line's terms are applied, outlines over every column.
TEST(ShapeLinesThroughBuilder, EachTypeBuildsWithoutAPrompt) {
  // The expected nx can exceed the count in the line: cylscreenb 2 becomes 3, cylshape44 4 becomes
  // 9, and cylshapeX6 5 becomes 8.
  const ShapeLine lines[] = {
      {"Sheet rectOriented size 0 0 0 2 0 0 2 1 0 0 1 0 cells 4 2", 3.5, 4, 2},
      {"Shell cylshape size 0.1 2 0.5 cells 8 4", 8, 8, 4},
      {"ShellB cylscreenb size 0.1 2 0.5 cells 2 4", 9, 3, 4},
      {"Profile cylshape44 size 0.0001125 0.0002 0.5 cells 4 2", 14, 9, 2},
      {"Plates CylShape4B size 0.1 1 1 cells 8 2 T 0 0 1", 13, 8, 2},
      {"Arcs cylshapeX6 size 0.05 2 0.5 cells 5 4", 10, 8, 4},
      {"ArcsB cylscreenX6b size 0.05 2 0.5 0 0 1 2 3 4 5 cells 14 4 R Z 90", 11, 14, 4},
  };
  // maxNx is the widest expected nx, 14, and no line needs more than 4 rows.
  const Long n = 7, maxNx = 14, maxNy = 5;
  ScriptedPort port;
  port.separators = {".", ","};
  LibraryState lib;
  Env env{port, lib};
  GeometryState state;
  VbArray<Text, 2> model(Bounds{0, n}, Bounds{0, 3});
  for (Long i = 1; i <= n; ++i) model(i, 2) = lines[i - 1].spec;
  ModelTables tables;
  tables.primNames.redim(Bounds{0, n + 10});
  tables.cellTable.redim(Bounds{0, n + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
  tables.cellCorners.redim(Bounds{0, n + 10}, Bounds{0, maxNx}, Bounds{0, maxNy}, Bounds{0, 120});
  tables.primOutline.redim(Bounds{0, n + 20}, Bounds{0, maxNx}, Bounds{0, 120});
  tables.genCount = 1;
  AutoRotation rotation;
  Long nPrim = n;
  // nPrim goes in as the line count and is read back; none of these lines adds layers, so it must
  // stay n.
  aSpaceApplicationGeometry(env, state, model, tables, nPrim, rotation);
  const CellTable& cells = tables.cellTable;
  const VbArray<float, 3>& outline = tables.primOutline;
  const Long nPrimSurf = tables.nPrimSurf;

  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(n, nPrim);
  EXPECT_EQ(n, nPrimSurf);
  for (Long i = 1; i <= n; ++i) {
    const ShapeLine& line = lines[i - 1];
    SCOPED_TRACE(line.spec);
    EXPECT_EQ(line.typeCode, cells(i, 0, 0, headerfield::TypeCode));
    EXPECT_EQ(line.nx, cells(i, 0, 0, headerfield::Nx));
    EXPECT_EQ(line.ny, cells(i, 0, 0, headerfield::Ny));
    // The oriented rectangle, type 3.5, has an outline count of 1, and every other type has one
    // entry per column.
    EXPECT_EQ(line.typeCode == 3.5 ? 1 : line.nx, outline(i, 0, 0));
    for (Long j = 1; j <= line.nx; ++j)
      for (Long k = 1; k <= line.ny; ++k) {
        const Vec3 c = cells.centre(i, j, k), nrm = cells.normal(i, j, k);
        EXPECT_TRUE(std::isfinite(c(1)) && std::isfinite(c(2)) && std::isfinite(c(3)));
        EXPECT_NEAR(1.0, std::sqrt(nrm(1) * nrm(1) + nrm(2) * nrm(2) + nrm(3) * nrm(3)), 1e-6);
        EXPECT_GT(cells(i, j, k, cellfield::Area), 0);
        // Each cell stores its own column and row indices.
        EXPECT_EQ(j, cells(i, j, k, cellfield::Column));
        EXPECT_EQ(k, cells(i, j, k, cellfield::Row));
      }
  }
  // The terms move the shells: a lift by 1 and a quarter turn about z.
  ExpectNear(1.25, cells(5, 1, 1, 3), "lifted centre");
  ExpectNear(-1, cells(7, 13, 1, 5), "turned strip normal x");
  ExpectNear(0, cells(7, 13, 1, 6), "turned strip normal y");
  ExpectNear(0.5, cells(3, 0, 0, headerfield::Step2), "row height");
}

}  // namespace
}  // namespace qel::test
