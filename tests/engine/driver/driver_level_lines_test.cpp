// The level-line request at the end of a run: the grid of the primitive of
// the L directive, the picture sized to its proportions, the unit of the
// label and the logarithms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/driver/driver_rig.h"
#include "engine/driver/level_line_request.h"

namespace qel::test {
namespace {

TEST(DriverLevelLines, UnitTextOfAQuantityName) {
  struct Case {
    const char* name;
    const char* unit;
  };
  for (const Case& c : {Case{"Density (m-3)", "m-3"}, Case{"JcurrentDensity(R) ( A/m\xB2 )", " A/m\xB2 "},
                        Case{"Heatflux (W/m2)", "W/m2"}, Case{"Nothing", "Nothin"}, Case{"", ""}})
    EXPECT_EQ(QuantityUnitText(c.name), c.unit) << c.name;
}

TEST(DriverLevelLines, GridOfThePrimitiveAndPictureProportions) {
  DriverRig rig;
  rig.window.choose(22, "L 2");
  rig.Run();
  ASSERT_EQ(rig.window.drawings.size(), 1u);
  const LevelLineGrid& g = rig.window.drawings[0];
  const CellTable& t = rig.run.model.cellTable;
  ASSERT_EQ(g.X.ubound(1), 4);
  ASSERT_EQ(g.Y.ubound(1), 3);
  for (Long i = 1; i <= 4; ++i) EXPECT_EQ(g.X(i), t(2, i, 1, 1));
  for (Long j = 1; j <= 3; ++j) EXPECT_EQ(g.Y(j), t(2, 1, j, 2));
  for (Long i = 1; i <= 4; ++i)
    for (Long j = 1; j <= 3; ++j) EXPECT_EQ(g.Z(i, j), t(2, i, j, 22));
  EXPECT_EQ(g.title, "Heatflux (W/m2)");
  EXPECT_EQ(g.labelPicture, " #.# W/m2");
  EXPECT_TRUE(rig.window.pictureVisible);
  // The panel spans 1 m in X and 0.5 m in Y: the picture twice as wide as high.
  EXPECT_DOUBLE_EQ(rig.window.pictureWidth, 2 * rig.window.pictureHeight);
}

TEST(DriverLevelLines, LogarithmsOfThePositiveValues) {
  DriverRig rig;
  rig.request.logScale = 1;
  rig.window.choose(22, "L 2");
  rig.Run();
  ASSERT_EQ(rig.window.drawings.size(), 1u);
  const LevelLineGrid& g = rig.window.drawings[0];
  const CellTable& t = rig.run.model.cellTable;
  for (Long i = 1; i <= 4; ++i)
    for (Long j = 1; j <= 3; ++j) {
      const double v = t(2, i, j, 22);
      EXPECT_EQ(g.Z(i, j), v > 0 ? std::log(v) / std::log(10.0) : v);
    }
  EXPECT_EQ(g.logScale, 1);
}

TEST(DriverLevelLines, RequestsWithNothingToDrawAreSkippedWithOneWarning) {
  struct Case {
    const char* directive;
    const char* warning;
  };
  for (const Case& c : {Case{"L 9", "_Level lines: primitive 9 is not in the model"},
                        Case{"L 1", "_Level lines: primitive 1 has 1 x 1 cells, too few to draw"}}) {
    DriverRig rig;
    rig.window.choose(22, c.directive);
    rig.Run();
    EXPECT_TRUE(rig.window.drawings.empty()) << c.directive;
    EXPECT_FALSE(rig.window.pictureVisible) << c.directive;
    ASSERT_EQ(rig.port.warnings.size(), 1u) << c.directive;
    EXPECT_EQ(rig.port.warnings[0], c.warning);
  }
}

// A panel turned out of the XY plane has one X (or one Y) for all its cells:
// its grid runs over the distances from its first cell along its first row
// and first column, with axis titles that say so, and the picture takes the
// panel's own proportions. A panel in the XY plane keeps X and Y.
TEST(DriverLevelLines, APrimitiveOutOfTheXYPlaneIsDrawnOverItsOwnDistances) {
  struct Case {
    const char* line;
    bool inPlane;
  };
  for (const Case& c : {Case{"Panel rect 1 0.5 cells 4 3 R X 180 T 0.5 0 1", true},
                        Case{"Panel rect 1 0.5 cells 4 3 R X 90 T 0.5 0 1", false},
                        Case{"Panel rect 1 0.5 cells 4 3 R Y 90 T 0.5 0 1", false},
                        Case{"Panel rect 1 0.5 cells 4 3 R X 30 R Y 70 T 0.5 0 1", true}}) {
    SCOPED_TRACE(c.line);
    ModelLines lines = SmallModel();
    lines[1].second = c.line;
    DriverRig rig(lines);
    rig.window.choose(22, "L 2");
    rig.Run();
    ASSERT_EQ(rig.window.drawings.size(), 1u);
    const LevelLineGrid& g = rig.window.drawings[0];
    const CellTable& t = rig.run.model.cellTable;
    ASSERT_EQ(g.X.ubound(1), 4);
    ASSERT_EQ(g.Y.ubound(1), 3);
    if (c.inPlane) {
      for (Long i = 1; i <= 4; ++i) EXPECT_EQ(g.X(i), t(2, i, 1, 1));
      for (Long j = 1; j <= 3; ++j) EXPECT_EQ(g.Y(j), t(2, 1, j, 2));
      EXPECT_EQ(g.xTitle, " X ");
      EXPECT_EQ(g.yTitle, " Y ");
    } else {
      // Cells 0.25 m apart along the row, 1/6 m along the column.
      for (Long i = 1; i <= 4; ++i) EXPECT_NEAR(g.X(i), 0.25 * (i - 1), 1e-6) << i;
      for (Long j = 1; j <= 3; ++j) EXPECT_NEAR(g.Y(j), (j - 1) / 6.0, 1e-6) << j;
      EXPECT_EQ(g.xTitle, " Distance along the first row (m) ");
      EXPECT_EQ(g.yTitle, " Distance along the first column (m) ");
      EXPECT_NEAR(rig.window.pictureWidth, 2 * rig.window.pictureHeight, 1e-6);
    }
    for (Long i = 1; i <= 4; ++i)
      for (Long j = 1; j <= 3; ++j) EXPECT_EQ(g.Z(i, j), t(2, i, j, 22));
  }
}

}  // namespace
}  // namespace qel::test
