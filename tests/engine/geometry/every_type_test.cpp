// Model lines of every primitive type, several types in more than one form,
// built together through the builder: no prompt, the type code and the cell
// counts (raised where a type needs more columns), the outline's entries and
// every cell sound. A few lines are also checked for where their terms put
// them, and the last one, a cylinder with a wall, for its volume layers.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "builder_rig.h"
#include "numerics/vb_text.h"
#include "shape_branch_fixture.h"

namespace qel::test {
namespace {

struct LineCase {
  const char* text;
  double typeCode;
  Long nx, ny;
  Long outline;  // entries of the outline
};

// In model order: the builder carries values a line does not read over from
// the line before, and only the last line gets its volume layers.
const LineCase kLines[] = {
    {"Rect rect 2 1 cells 4 2 R X 30", 1, 4, 2, 1},
    {"Free rectfree 0 3 1 2 cells 3 2 T 1 2 3", 3, 3, 2, 1},
    {"Oriented rectOriented 0 0 0 2 0 0 2 1 0 0 1 0 cells 3 2", 3.5, 3, 2, 1},
    {"Plate rect2sides 0 2 0 1 1.2 1.1 0.1 cells 4 6 R Y 45", 15.5, 4, 6, 2},
    {"Nozzle con 0.5 1 1 cells 6 3", 4, 6, 3, 6},
    {"Funnel con2 0.5 1 1 20 cells 6 3", 4, 6, 3, 6},
    {"Lid disc 1 0.5 1 cells 6 3", 2, 6, 3, 6},
    {"Ball sph 1 2 1 cells 6 4", 5, 6, 4, 6},
    {"Egg elli 1 1.5 1 2 cells 6 4", 5, 6, 4, 6},
    {"Dish par 1 0.5 1 cells 6 4", 5, 6, 4, 6},
    {"Engine thr 0.5 1 cells 6 3 T 0 0 -1", 0, 6, 3, 6},
    {"Tube cyl 1 2 1 cells 6 3", 7, 6, 3, 6},
    {"Oval cylellipse 1 2 1 0.5 cells 6 3", 7, 6, 3, 6},
    {"Shell cylshape 0.1 2 0.5 cells 8 3", 8, 8, 3, 8},
    {"ShellB cylscreenb 0.1 2 0.5 cells 8 3", 9, 8, 3, 8},
    {"Trench cylshape44 0.0001125 0.001 0.5 cells 10 3", 14, 10, 3, 10},
    {"Plates cylshape4 0.1 2 0.5 cells 7 3", 12, 7, 3, 7},
    {"PlatesB cylshape4b 0.1 2 0.5 cells 7 3", 13, 7, 3, 7},
    {"Arcs cylshapeX6 0.1 2 0.5 cells 14 3", 10, 14, 3, 14},
    {"ArcsB cylshapeX6b 0.1 2 0.5 -1 0 1 2 3 4 5 cells 14 3 A R Z", 11, 14, 3, 14},
    {"Sheet rectOriented size 0 0 0 2 0 0 2 1 0 0 1 0 cells 4 2", 3.5, 4, 2, 1},
    {"Shell cylshape size 0.1 2 0.5 cells 8 4", 8, 8, 4, 8},
    {"ShellB cylscreenb size 0.1 2 0.5 cells 2 4", 9, 3, 4, 3},
    {"Profile cylshape44 size 0.0001125 0.0002 0.5 cells 4 2", 14, 9, 2, 9},
    {"Plates CylShape4B size 0.1 1 1 cells 8 2 T 0 0 1", 13, 8, 2, 8},
    {"Arcs cylshapeX6 size 0.05 2 0.5 cells 5 4", 10, 8, 4, 8},
    {"ArcsB cylscreenX6b size 0.05 2 0.5 0 0 1 2 3 4 5 cells 14 4 R Z 90", 11, 14, 4, 14},
    {"Cone con size 1 2 1 cells 8 4", 4, 8, 4, 8},
    {"Frustum con2 size 1 2 1 10 cells 6 3", 4, 6, 3, 6},
    {"Ring disc size 1 0.5 1 cells 6 3 T 0 0 1", 2, 6, 3, 6},
    {"Ball sph size 1 2 1 cells 8 4", 5, 8, 4, 8},
    {"Egg elli size 1 1 1 0.5 cells 6 4", 5, 6, 4, 6},
    {"Dish par size 1 0.5 1 cells 6 3", 5, 6, 3, 6},
    {"Engine thr size 0.1 0.5 cells 4 5 R Y 90", 0, 4, 5, 4},
    {"Drum cyl size 1 2 1 cells 4 2", 7, 4, 2, 4},
    {"Oval cylellipse size 1 2 1 0.5 cells 4 2", 7, 4, 2, 4},
    {"Tank cyl size 3 1.5 3 cells 8 3 T 0 0 1", 7, 8, 3, 8},
};
constexpr Long kLineCount = static_cast<Long>(std::size(kLines));

// The model row of a line of the table.
Long Row(std::string_view text) {
  for (Long p = 1; p <= kLineCount; ++p)
    if (text == kLines[p - 1].text) return p;
  ADD_FAILURE() << "no line " << text;
  return 1;
}

std::vector<const char*> LineTexts() {
  std::vector<const char*> texts;
  for (const LineCase& line : kLines) texts.push_back(line.text);
  return texts;
}

// Every cell of row p: a finite centre and corners, a unit normal, an area
// and the marker. The thruster's first row sits on the exit point and has no
// area; the thruster has no marker.
void ExpectSoundRow(const BuilderRig& rig, Long p, Long nx, Long ny, bool thruster) {
  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= ny; ++k) {
      const Point3 c = rig.centre(p, j, k), n = rig.normal(p, j, k);
      const double area = rig.cells(p, j, k, cellfield::Area);
      EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << j << "," << k;
      EXPECT_NEAR(1.0, std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-6) << j << "," << k;
      if (thruster && k == 1)
        EXPECT_EQ(0, area) << j << "," << k;
      else
        EXPECT_GT(area, 0) << j << "," << k;
      for (int f = 1; f <= 12; ++f) EXPECT_TRUE(std::isfinite(rig.corners(p, j, k, f))) << j << "," << k;
      EXPECT_EQ(thruster ? 0 : 10000, rig.cells(p, j, k, cellfield::Distance)) << j << "," << k;
    }
}

class EveryType : public ::testing::Test {
 protected:
  EveryType() { rig.build(); }

  BuilderRig rig{LineTexts(), 14, 8};
};

TEST_F(EveryType, EachLineBuildsWithoutAPromptAndWithSoundCells) {
  EXPECT_TRUE(rig.port.prompts.empty());
  for (const Text& w : rig.port.warnings) ADD_FAILURE() << FromCp1252(w);
  ASSERT_EQ(kLineCount, rig.nPrimSurf);

  for (Long p = 1; p <= kLineCount; ++p) {
    const LineCase& line = kLines[p - 1];
    SCOPED_TRACE(line.text);
    EXPECT_EQ(line.typeCode, rig.header(p, headerfield::TypeCode));
    EXPECT_EQ(line.nx, rig.header(p, headerfield::Nx));
    EXPECT_EQ(line.ny, rig.header(p, headerfield::Ny));
    EXPECT_EQ(line.outline, rig.outline(p, 0, 0));
    ExpectSoundRow(rig, p, line.nx, line.ny, line.typeCode == 0);
    for (Long j = 1; j <= line.nx; ++j)
      for (Long k = 1; k <= line.ny; ++k) {
        EXPECT_EQ(j, rig.cells(p, j, k, cellfield::Column));
        EXPECT_EQ(k, rig.cells(p, j, k, cellfield::Row));
      }
  }
}

// The terms move the lines: shells lifted by 1 and turned a quarter about z,
// the thruster turned about y, the disc lifted by 1.
TEST_F(EveryType, TermsPlaceTheLines) {
  const Long lifted = Row("Plates CylShape4B size 0.1 1 1 cells 8 2 T 0 0 1");
  const Long turned = Row("ArcsB cylscreenX6b size 0.05 2 0.5 0 0 1 2 3 4 5 cells 14 4 R Z 90");
  shapes::ExpectNear(1.25, rig.cells(lifted, 1, 1, 3), "lifted centre");
  shapes::ExpectNear(-1, rig.cells(turned, 13, 1, 5), "turned strip normal x");
  shapes::ExpectNear(0, rig.cells(turned, 13, 1, 6), "turned strip normal y");

  const Long engine = Row("Engine thr size 0.1 0.5 cells 4 5 R Y 90");
  ExpectNearPoint({0, 0, 0}, rig.centre(engine, 1, 1), "exit point");
  ExpectNearPoint({1, 0, 0}, rig.normal(engine, 1, 1), "thruster axis");
  EXPECT_NEAR(1.0, rig.corner(Row("Ring disc size 1 0.5 1 cells 6 3 T 0 0 1"), 1, 1, 1).z, 1e-6);
}

TEST_F(EveryType, ScreenSplitsItsHeightOverItsRows) {
  shapes::ExpectNear(0.5, rig.header(Row("ShellB cylscreenb size 0.1 2 0.5 cells 2 4"), headerfield::Step2),
                     "row height");
}

// The last line's two inner layers follow the model lines: named after it,
// with its type and counts but no outline, lifted by its terms, the innermost
// at the inner radius.
TEST_F(EveryType, TheLastCylinderAddsItsVolumeLayers) {
  const Long tank = Row("Tank cyl size 3 1.5 3 cells 8 3 T 0 0 1");
  ASSERT_EQ(kLineCount, tank);
  EXPECT_EQ(tank + 2, rig.nPrim) << "the last line's two inner layers";
  EXPECT_EQ(3, rig.genCount);
  EXPECT_EQ("Tank__1", rig.names(tank));
  EXPECT_EQ("Tank__1__2", rig.names(tank + 1));
  EXPECT_EQ("Tank__1__3", rig.names(tank + 2));

  const LineCase& line = kLines[tank - 1];
  for (Long q = tank + 1; q <= tank + 2; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(line.typeCode, rig.header(q, headerfield::TypeCode));
    EXPECT_EQ(line.nx, rig.header(q, headerfield::Nx));
    EXPECT_EQ(line.ny, rig.header(q, headerfield::Ny));
    EXPECT_EQ(0, rig.outline(q, 0, 0)) << "volume layers have no outline";
    ExpectSoundRow(rig, q, line.nx, line.ny, false);
  }
  for (Long q = tank; q <= tank + 2; ++q) EXPECT_NEAR(1.25, rig.centre(q, 1, 1).z, 1e-6) << "layer " << q;
  EXPECT_NEAR(0.5, std::hypot(rig.corner(tank + 2, 1, 1, 1).x, rig.corner(tank + 2, 1, 1, 1).y), 1e-6)
      << "innermost layer";
}

}  // namespace
}  // namespace qel::test
