// One model line of every primitive type, built through the builder: no
// prompt, and every cell sound.
#include <gtest/gtest.h>

#include <cmath>

#include "builder_rig.h"
#include "numerics/vb_text.h"

namespace qel::test {
namespace {

TEST(EveryType, BuildsWithoutPromptsAndWithSoundCells) {
  BuilderRig rig(
      {
          "Rect rect 2 1 cells 4 2 R X 30",
          "Free rectfree 0 3 1 2 cells 3 2 T 1 2 3",
          "Oriented rectOriented 0 0 0 2 0 0 2 1 0 0 1 0 cells 3 2",
          "Plate rect2sides 0 2 0 1 1.2 1.1 0.1 cells 4 6 R Y 45",
          "Nozzle con 0.5 1 1 cells 6 3",
          "Funnel con2 0.5 1 1 20 cells 6 3",
          "Lid disc 1 0.5 1 cells 6 3",
          "Ball sph 1 2 1 cells 6 4",
          "Egg elli 1 1.5 1 2 cells 6 4",
          "Dish par 1 0.5 1 cells 6 4",
          "Engine thr 0.5 1 cells 6 3 T 0 0 -1",
          "Tube cyl 1 2 1 cells 6 3",
          "Oval cylellipse 1 2 1 0.5 cells 6 3",
          "Shell cylshape 0.1 2 0.5 cells 8 3",
          "ShellB cylscreenb 0.1 2 0.5 cells 8 3",
          "Trench cylshape44 0.0001125 0.001 0.5 cells 10 3",
          "Plates cylshape4 0.1 2 0.5 cells 7 3",
          "PlatesB cylshape4b 0.1 2 0.5 cells 7 3",
          "Arcs cylshapeX6 0.1 2 0.5 cells 14 3",
          "ArcsB cylshapeX6b 0.1 2 0.5 -1 0 1 2 3 4 5 cells 14 3 A R Z",
      },
      14, 8);
  rig.build();
  EXPECT_TRUE(rig.port.prompts.empty());
  for (const Text& w : rig.port.warnings) ADD_FAILURE() << FromCp1252(w);
  ASSERT_EQ(20, rig.nPrimSurf);

  for (Long p = 1; p <= rig.nPrim; ++p) {
    const Text& name = rig.names(p);
    const bool thruster = name == "Engine";
    const Long nx = static_cast<Long>(rig.header(p, 1)), ny = static_cast<Long>(rig.header(p, 2));
    EXPECT_GT(nx, 0) << name;
    EXPECT_GT(ny, 0) << name;
    EXPECT_GT(rig.outline(p, 0, 0), 0) << name;
    for (Long j = 1; j <= nx; ++j)
      for (Long k = 1; k <= ny; ++k) {
        const Point3 c = rig.centre(p, j, k), n = rig.normal(p, j, k);
        const double area = rig.cells(p, j, k, cellfield::Area);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << name << " " << j << "," << k;
        EXPECT_NEAR(1.0, std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-5) << name << " " << j << "," << k;
        // The thruster's first row sits on the exit point: its cells have no area.
        if (thruster && k == 1)
          EXPECT_EQ(0, area) << name;
        else
          EXPECT_GT(area, 0) << name << " " << j << "," << k;
        for (int f = 1; f <= 12; ++f) EXPECT_TRUE(std::isfinite(rig.corners(p, j, k, f))) << name;
      }
  }
}

}  // namespace
}  // namespace qel::test
