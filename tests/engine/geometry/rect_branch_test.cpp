/*
 * Tests the branches that fill one primitive's header, cells, corners, normals and outline from a
 * parsed spec: RECT, RECTFREE and RECT2SIDES. ShapeBranchRig holds the spec and tables; run()
 * calls a branch under a type name, and the tests read the tables back and check the lengths the
 * branch writes into the spec for later lines. A zero count must raise DivisionByZero before any
 * table entry changes. TwoSidedRig maps bounds, growth ratios, sheet gap and counts onto the spec
 * fields that RECT2SIDES reads.
 */
#include <gtest/gtest.h>

#include "engine/geometry/branches.h"
#include "numerics/vb_error.h"
#include "shape_branch_fixture.h"

namespace qel::test {
namespace {

using namespace shapes;

TEST(RectBranch, CentredSheetOfEqualCells) {
  ShapeBranchRig rig(6, 8);
  rig.spec.sizeX = 2;
  rig.spec.sizeY = 1;
  // The header keeps 0.7 in its third field, so any earlier value there must be expected in that
  // field.
  rig.spec.percent = 0.7;  // left by an earlier line: rect reads none
  rig.spec.cellsNx = 4;
  rig.spec.cellsNy = 2;
  rig.run(BuildRect, "RECT");

  // The 2 x 1 sheet in 4 x 2 cells gives dx = dy = 0.5. Column 1 sits at the high-x end, so the
  // first centre is x 1 - 0.25 = 0.75 and y -0.5 + 0.25 = -0.25, and the x step is stored as -0.5.
  const double header[] = {4, 2, 0.7, -0.5, 0.5, 0.75, -0.25, 1, 1, 1};
  for (int f = 1; f <= 10; ++f) ExpectNear(header[f - 1], rig.header(f), "header");
  ExpectPoint({0.75, -0.25, 0}, rig.centre(1, 1));
  ExpectPoint({-0.75, 0.25, 0}, rig.centre(4, 2));
  ExpectNear(0.25, rig.area(1, 1));
  ExpectPoint({0.5, -0.5, 0}, rig.corner(1, 1, 1));
  ExpectPoint({1, -0.5, 0}, rig.corner(1, 1, 2));
  ExpectPoint({1, 0, 0}, rig.corner(1, 1, 3));
  ExpectPoint({0.5, 0, 0}, rig.corner(1, 1, 4));
  ExpectSoundCells(rig, 4, 2);
  for (Long j = 1; j <= 4; ++j)
    for (Long k = 1; k <= 2; ++k) ExpectPoint({0, 0, 1}, rig.normal(j, k));

  // The outline is the sheet: (x1, y1), (x2, y1), (x2, y2), (x1, y2).
  EXPECT_EQ(1, rig.outlineCount());
  ExpectPoint({-1, -0.5, 0}, rig.outlinePoint(1, 1));
  ExpectPoint({1, -0.5, 0}, rig.outlinePoint(1, 2));
  ExpectPoint({1, 0.5, 0}, rig.outlinePoint(1, 3));
  ExpectPoint({-1, 0.5, 0}, rig.outlinePoint(1, 4));
  // To the bit, the corners of the edge cells as the sweep stored them.
  const struct {
    int point;
    Long j, k;
  } edges[] = {{1, 4, 1}, {2, 1, 1}, {3, 1, 2}, {4, 4, 2}};
  for (const auto& e : edges) {
    EXPECT_EQ(rig.corner(e.j, e.k, e.point).x, rig.outlinePoint(1, e.point).x) << e.point;
    EXPECT_EQ(rig.corner(e.j, e.k, e.point).y, rig.outlinePoint(1, e.point).y) << e.point;
    EXPECT_EQ(rig.corner(e.j, e.k, e.point).z, rig.outlinePoint(1, e.point).z) << e.point;
  }
  // RECT reads sizeX and leaves it as it was.
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeX);
}

TEST(RectBranch, FreeSheetFromItsBounds) {
  ShapeBranchRig rig(6, 8);
  // The E fields are bounds x1 0, x2 3, y1 1, y2 2; three columns of width 1 are laid from x2
  // down, with centres 2.5, 1.5 and 0.5.
  rig.spec.sizeE1 = 0;
  rig.spec.sizeE2 = 3;
  rig.spec.sizeE3 = 1;
  rig.spec.sizeE4 = 2;
  rig.spec.cellsNx = 3;
  rig.spec.cellsNy = 1;
  rig.run(BuildRect, "RECTFREE");
  EXPECT_EQ(3, rig.header(headerfield::TypeCode));
  const double xs[] = {2.5, 1.5, 0.5};
  for (Long j = 1; j <= 3; ++j) {
    ExpectPoint({xs[j - 1], 1.5, 0}, rig.centre(j, 1));
    ExpectNear(1, rig.area(j, 1));
  }
  // Lengths are written back for the following lines.
  EXPECT_DOUBLE_EQ(3, rig.spec.sizeX);
  EXPECT_DOUBLE_EQ(1, rig.spec.sizeY);
}

TEST(RectBranch, ReversedBoundsGiveNegativeSteps) {
  ShapeBranchRig rig(6, 8);
  // With x1 3 and x2 0, dx = -1; the header stores -dx = 1, each area dx * dy comes out -1, and
  // column 1 is centred at x2 - dx / 2 = 0.5.
  rig.spec.sizeE1 = 3;
  rig.spec.sizeE2 = 0;
  rig.spec.sizeE3 = 1;
  rig.spec.sizeE4 = 2;
  rig.spec.cellsNx = 3;
  rig.spec.cellsNy = 1;
  rig.run(BuildRect, "RECTFREE");
  ExpectNear(1, rig.header(headerfield::Step1));  // -dx with dx = -1
  for (Long j = 1; j <= 3; ++j) ExpectNear(-1, rig.area(j, 1));
  ExpectPoint({0.5, 1.5, 0}, rig.centre(1, 1));
}

TEST(RectBranch, ZeroCountIsADivisionByZeroBeforeAnyWrite) {
  // Each pair zeroes one of the two counts, and both must raise before the tables change.
  for (const auto& [nx, ny] : {std::pair{0.0, 2.0}, std::pair{4.0, 0.0}}) {
    ShapeBranchRig rig(6, 8);
    rig.spec.sizeX = 2;
    rig.spec.sizeY = 1;
    rig.spec.cellsNx = nx;
    rig.spec.cellsNy = ny;
    try {
      rig.run(BuildRect, "RECT");
      ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
      EXPECT_EQ(err::DivisionByZero, e.number());
    }
    EXPECT_TRUE(rig.untouched());
  }
}

// x1..x2 and y1..y2 are the bounds, qx and qy the width ratios, g the gap between sheets, and nx,
// ny the counts.
struct TwoSidedRig : ShapeBranchRig {
  TwoSidedRig(double x1, double x2, double y1, double y2, double qx, double qy, double g, double nx, double ny)
      : ShapeBranchRig(6, 8) {
    spec.sizeE1 = x1;
    spec.sizeE2 = x2;
    spec.sizeE3 = y1;
    spec.sizeE4 = y2;
    spec.sizeExtra(1) = qx;
    spec.sizeExtra(2) = qy;
    spec.sizeExtra(3) = g;
    spec.cellsNx = nx;
    spec.cellsNy = ny;
  }
  void run() { ShapeBranchRig::run(BuildRect2Sides, "RECT2SIDES"); }
  // Reads the first two potential coordinates of the rig's primitive as x and y, with z left at 0.
  Point3 potential(Long j, Long k) const {
    return {state.potentialCoords(kPrim, j, k, 1), state.potentialCoords(kPrim, j, k, 2), 0};
  }
};

TEST(Rect2SidesBranch, SingleSheetOfEqualCells) {
  // With ratios 1 and gap 0, a 2 x 1 sheet in 2 x 2 cells gives cells of 1 x 0.5, area 0.5, and
  // cell (1, 1) centred at (1.5, 0.25).
  TwoSidedRig rig(0, 2, 0, 1, 1, 1, 0, 2, 2);
  rig.run();
  EXPECT_EQ(16, rig.header(headerfield::TypeCode));
  EXPECT_EQ(2, rig.header(headerfield::Ny));
  ExpectPoint({1.5, 0.25, 0}, rig.centre(1, 1));
  ExpectPoint({0.5, 0.75, 0}, rig.centre(2, 2));
  ExpectNear(0.5, rig.area(1, 1));
  ExpectSoundCells(rig, 2, 2);
  ExpectPoint({0, 0, 1}, rig.normal(2, 1));
  EXPECT_EQ(1, rig.outlineCount());
  ExpectPoint({0, 0, 0}, rig.outlinePoint(1, 1));
  ExpectPoint({2, 1, 0}, rig.outlinePoint(1, 3));
  // The local centres go to the potential tables.
  ExpectPoint({0.5, 0.75, 0}, rig.potential(2, 2));
}

TEST(Rect2SidesBranch, WidthsGrowTowardsTheMiddle) {
  // On x 0..4 with qx 2 and three columns, the widths run 1, 2, 1: they grow by the ratio towards
  // the middle column and sum to 4.
  TwoSidedRig rig(0, 4, 0, 1, 2, 1, 0, 3, 1);
  rig.run();
  const double centres[] = {3.5, 2, 0.5}, widths[] = {1, 2, 1};
  for (Long j = 1; j <= 3; ++j) {
    ExpectNear(centres[j - 1], rig.centre(j, 1).x);
    ExpectNear(widths[j - 1], rig.area(j, 1));
    ExpectNear(centres[j - 1] - widths[j - 1] / 2, rig.corner(j, 1, 1).x);
    ExpectNear(centres[j - 1] + widths[j - 1] / 2, rig.corner(j, 1, 2).x);
  }
  ExpectNear(-1, rig.header(headerfield::Step1));
  ExpectNear(4 - 4.0 / 2, rig.header(headerfield::First1));  // x2 - dx0 qx^b / 2, b = 2
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(Rect2SidesBranch, TwoSheetsFaceAwayFromEachOther) {
  struct Case {
    double g, typeCode, firstNormalZ;
  };
  // A positive gap gives type 15.5 with the first sheet facing -z; a negative gap gives 15 with it
  // facing +z. The second sheet always faces the other way.
  for (const Case& c : {Case{0.1, 15.5, -1}, Case{-0.1, 15, 1}}) {
    SCOPED_TRACE(c.g);
    TwoSidedRig rig(0, 1, 0, 1, 1, 1, c.g, 2, 4);
    rig.run();
    EXPECT_EQ(static_cast<float>(c.typeCode), rig.header(headerfield::TypeCode));
    EXPECT_EQ(4, rig.header(headerfield::Ny));
    for (Long j = 1; j <= 2; ++j)
      for (Long k = 1; k <= 4; ++k) {
        const bool second = k > 2;
        // The four rows split two per sheet, so within each sheet the row centres repeat at 0.25
        // and 0.75.
        const double yc = 0.25 + ((k - 1) % 2) * 0.5;
        ExpectPoint({1 - 0.25 - (j - 1) * 0.5, yc, second ? c.g : 0}, rig.centre(j, k));
        ExpectPoint({0, 0, second ? -c.firstNormalZ : c.firstNormalZ}, rig.normal(j, k));
        ExpectNear(second ? c.g : 0, rig.corner(j, k, 3).z);
      }
    ExpectSoundCells(rig, 2, 4);
    // One outline entry per sheet, never joining the two.
    EXPECT_EQ(2, rig.outlineCount());
    ExpectPoint({0, 0, 0}, rig.outlinePoint(1, 1));
    ExpectPoint({1, 1, 0}, rig.outlinePoint(1, 3));
    ExpectPoint({0, 0, c.g}, rig.outlinePoint(2, 1));
    ExpectPoint({1, 1, c.g}, rig.outlinePoint(2, 3));
  }
}

TEST(Rect2SidesBranch, OddRowCountDropsTheLastRow) {
  // Five rows cannot split evenly between two sheets: the header counts 4, and row 5 is left with
  // area 0 and no prompt.
  TwoSidedRig rig(0, 1, 0, 1, 1, 1, 0.1, 2, 5);
  rig.run();
  EXPECT_EQ(4, rig.header(headerfield::Ny));
  EXPECT_EQ(0, rig.area(1, 5));
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(Rect2SidesBranch, NoRowPerSheetIsADivisionByZeroBeforeAnyWrite) {
  // Ratios 1.2 with a single row leave no row for each of the two sheets, and the branch raises
  // before any write.
  TwoSidedRig rig(0, 1, 0, 1, 1.2, 1.2, 0.1, 2, 1);
  EXPECT_THROW(rig.run(), VbError);
  EXPECT_TRUE(rig.untouched());
}

TEST(Rect2SidesBranch, PotentialTableBeyondItsPrimitivesIsSkippedAndReported) {
  ShapeBranchRig base(6, 8);
  // The tables hold primitives 0 to 102, and the two calls below build primitives 101 and 102 with
  // nPrim 102.
  CellTable cells(Bounds{0, 102}, Bounds{0, 2}, Bounds{0, 2}, Bounds{0, 120});
  CellTable corners(Bounds{0, 102}, Bounds{0, 2}, Bounds{0, 2}, Bounds{0, 120});
  VbArray<float, 3> outline(Bounds{0, 102}, Bounds{0, 2}, Bounds{0, 120});
  VbArray<Text, 1> names(Bounds{0, 102});
  ParsedSpec spec;
  spec.primType = "RECT2SIDES";
  spec.sizeE2 = spec.sizeE4 = spec.sizeExtra(1) = spec.sizeExtra(2) = 1;
  spec.cellsNx = spec.cellsNy = 2;
  Long gen = 0;
  const Text prefix = "t 0 0 1";
  base.port.answer(MsgAnswer::Ignore);
  for (Long p : {101, 102}) {
    BranchContext ctx{base.env, base.state, names, cells, corners, outline, spec, p, gen, 102, prefix};
    BuildRect2Sides(ctx);
    // Cells are built as usual: 2 x 2 cells on a 1 x 1 sheet give area 0.25.
    EXPECT_EQ(0.25f, cells(p, 2, 2, cellfield::Area));  // the cells are built all the same
  }
  // Asked once, the second primitive only logged.
  ASSERT_EQ(1u, base.port.prompts.size());
  ASSERT_EQ(2u, base.port.warnings.size());
  EXPECT_EQ(0u, base.port.warnings[0].rfind("t 0 0 1 PB at:potential coordinates", 0));
  // After the first report is answered with Ignore, the second primitive's report is only written
  // to the log, starting with '_'.
  EXPECT_EQ('_', base.port.warnings[1][0]);
}

}  // namespace
}  // namespace qel::test
