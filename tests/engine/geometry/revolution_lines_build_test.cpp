// A line of each cone, cap, thruster and cylinder type through the geometry
// builder, the last one a cylinder with volume layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "builder_rig.h"

namespace qel::test {
namespace {

// One model line with what its header must hold after the build: the type code and the counts nx
// and ny.
struct SweptLine {
  const char* spec;
  double typeCode;
  Long nx, ny;
};

TEST(SweptLinesThroughBuilder, EachTypeBuildsWithoutAPrompt) {
  // Row i of the model holds lines[i - 1]; only the last line, Tank, gets volume layers, and they
  // land in rows 11 and 12.
  const SweptLine lines[] = {
      {"Cone con size 1 2 1 cells 8 4", 4, 8, 4},
      {"Frustum con2 size 1 2 1 10 cells 6 3", 4, 6, 3},
      {"Ring disc size 1 0.5 1 cells 6 3 T 0 0 1", 2, 6, 3},
      {"Ball sph size 1 2 1 cells 8 4", 5, 8, 4},
      {"Egg elli size 1 1 1 0.5 cells 6 4", 5, 6, 4},
      {"Dish par size 1 0.5 1 cells 6 3", 5, 6, 3},
      {"Engine thr size 0.1 0.5 cells 4 5 R Y 90", 0, 4, 5},
      {"Drum cyl size 1 2 1 cells 4 2", 7, 4, 2},
      {"Oval cylellipse size 1 2 1 0.5 cells 4 2", 7, 4, 2},
      {"Tank cyl size 3 1.5 3 cells 8 3 T 0 0 1", 7, 8, 3},
  };
  // 8 and 5 are the largest nx and ny among the lines.
  BuilderRig rig({lines[0].spec, lines[1].spec, lines[2].spec, lines[3].spec, lines[4].spec, lines[5].spec,
                  lines[6].spec, lines[7].spec, lines[8].spec, lines[9].spec},
                 8, 5);
  rig.build();

  EXPECT_TRUE(rig.port.prompts.empty());
  EXPECT_EQ(10, rig.nPrimSurf);
  EXPECT_EQ(12, rig.nPrim) << "the last line's two inner layers";
  EXPECT_EQ(3, rig.genCount);
  // The surface row takes the name with __1, and its two layers take __2 and __3.
  EXPECT_EQ("Tank__1", rig.names(10));
  EXPECT_EQ("Tank__1__2", rig.names(11));
  EXPECT_EQ("Tank__1__3", rig.names(12));

  for (Long i = 1; i <= 12; ++i) {
    // Layer rows reuse the last line's expectations: i = 11 or 12 gives min(i, 10) - 1 = 9, the
    // Tank entry.
    const SweptLine& line = lines[std::min<Long>(i, 10) - 1];
    SCOPED_TRACE(line.spec);
    EXPECT_EQ(line.typeCode, rig.header(i, headerfield::TypeCode));
    EXPECT_EQ(line.nx, rig.header(i, headerfield::Nx));
    EXPECT_EQ(line.ny, rig.header(i, headerfield::Ny));
    EXPECT_EQ(i <= 10 ? line.nx : 0, rig.outline(i, 0, 0)) << "volume layers have no outline";
    const bool thruster = line.typeCode == 0;
    for (Long j = 1; j <= line.nx; ++j)
      for (Long k = 1; k <= line.ny; ++k) {
        const Point3 c = rig.centre(i, j, k);
        const Point3 n = rig.normal(i, j, k);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
        EXPECT_NEAR(1.0, std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-6);
        // The thruster's first row sits on the exit point and has no area.
        if (thruster && k == 1)
          EXPECT_EQ(0, rig.cells(i, j, k, cellfield::Area));
        else
          EXPECT_GT(rig.cells(i, j, k, cellfield::Area), 0);
        // Thruster cells carry a Distance of 0, and every other cell carries 10000.
        EXPECT_EQ(thruster ? 0 : 10000, rig.cells(i, j, k, cellfield::Distance));
      }
  }

  // The terms placed them: the thruster turned about y, the disc and every
  // tank layer lifted by 1.
  ExpectNearPoint({0, 0, 0}, rig.centre(7, 1, 1), "exit point");
  // The thruster axis starts along +z, and a 90 degree turn about y takes (0, 0, 1) to (1, 0, 0).
  ExpectNearPoint({1, 0, 0}, rig.normal(7, 1, 1), "thruster axis");
  EXPECT_NEAR(1.0, rig.corner(3, 1, 1, 1).z, 1e-6);
  // 1.25 fits the lift of 1 plus half of a 0.5-high first row (height 1.5 over 3 rows), and it
  // holds for every layer alike.
  for (Long q = 10; q <= 12; ++q) EXPECT_NEAR(1.25, rig.centre(q, 1, 1).z, 1e-6) << "layer " << q;
  // hypot measures the radius in the xy plane only, so the lift along z does not enter it.
  EXPECT_NEAR(0.5, std::hypot(rig.corner(12, 1, 1, 1).x, rig.corner(12, 1, 1, 1).y), 1e-6) << "innermost layer";
}

}  // namespace
}  // namespace qel::test
