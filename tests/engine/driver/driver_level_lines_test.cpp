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
  rig.process.opt.logScale = 1;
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

}  // namespace
}  // namespace qel::test
