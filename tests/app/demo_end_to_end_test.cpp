// The engine end to end: the bundled demo workbook read through the workbook
// link, the driver behind the link's interface, full runs with their result
// files in a folder of their own, and a plume current and an erosion rate
// worked out by hand.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <set>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "app/demo_runner.h"
#include "app/driver_adapter.h"
#include "engine/core/cell_fields.h"
#include "engine/database/sputter_yield.h"
#include "engine/driver/driver_rig.h"
#include "ui/qt_app.h"
#include "view/image_surface.h"
#include "view/level_lines.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace qel::test {
namespace {

constexpr Long kWing = 7, kThruster = 11;

class DemoEndToEnd : public ::testing::Test, public DemoRunner {
 protected:
  DemoEndToEnd() : DemoRunner(FolderWithCopyOf(QEL_DEMO_WORKBOOK, "qel_demo_end_to_end"), "demo.xlsx") {}
};

TEST_F(DemoEndToEnd, RunsWriteTheirFilesWithoutAnUnexpectedPrompt) {
  Compute(19);
  // The redeposition plots consider the recto sides only, which the demo's
  // option line does not say.
  link.port.answer(MsgAnswer::OK);
  Compute(95);
  EXPECT_EQ(process.record.cleaningOn, 1);
  // A force plot turns the wing in the heat flux: the forces-and-moments file.
  Compute(23);
  EXPECT_EQ(view.calls.size(), 12u);
  for (const char* plot : {"plot19", "plot95", "plot23"}) {
    const std::vector<std::string> names = Files(plot);
    ASSERT_EQ(names.size(), 1u) << plot;
    // The sputtering plots end with the turning wing's auto table.
    std::ifstream in(folder / names[0], std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body.find("SputerringSpeed(m/s)") != std::string::npos, std::string(plot) != "plot23") << plot;
  }
  EXPECT_EQ(Files("QelSputtAutoTable").size(), 0u);
  EXPECT_EQ(Files("QelforTables_.xls").size(), 1u);
  EXPECT_EQ(Files("QelForcesAndMoments_.xls").size(), 1u);
  ASSERT_EQ(Files("QelTraceResults.txt").size(), 1u);
  std::ifstream trace(folder / "QelTraceResults.txt", std::ios::binary);
  std::string first, second, third;
  std::getline(trace, first);
  std::getline(trace, second);
  std::getline(trace, third);
  // Newest first.
  EXPECT_EQ(first.rfind("trace line 23", 0), 0u) << first;
  EXPECT_EQ(second.rfind("trace line 95", 0), 0u) << second;
  EXPECT_EQ(third.rfind("trace line 19", 0), 0u) << third;
  EXPECT_EQ(link.port.status, "Model: \"" + Trim(link.out.ModelName) + "\" Click here to re-Plot");
  EXPECT_EQ(link.port.warnings.size(), 0u);
}

// The +Y wing's outer corner cell (4, 16) at rest (plot 13 turns nothing):
// its centre at (0.125, 5.94375, 0), the thruster's exit at (0, 0.6, -1.3)
// with the axis (0, sin 140, cos 140); J = 3 cos^5(theta) / pi x I / r^2 with
// I = 5 / 2 A. Its erosion rate adds, over the two ions, cos(incidence) x
// share x yield x J / (charge e) atoms per m2 and s, times the molar mass
// over Avogadro's number and the density of SiO2.
TEST_F(DemoEndToEnd, PlumeCurrentAndErosionRateAsWorkedByHand) {
  Compute(13);
  EXPECT_EQ(run.thruster.thrPrim, kThruster);
  const double pi = std::numbers::pi;
  const Vec3 d(0.125 - 0, 5.94375 - 0.6, 0 - -1.3);
  const double r2 = Dot(d, d);
  const double cosTheta = Dot(d, Vec3(0, std::sin(140 * pi / 180), std::cos(140 * pi / 180))) / std::sqrt(r2);
  const double J = 3 * std::pow(cosTheta, 5) / pi * 2.5 / r2;
  const Long i = 4, j = 16;
  EXPECT_NEAR(F(kWing, i, j, cellfield::Current), J, 1e-5 * J);

  // The yields of the two ions at their energies and this incidence, from
  // the material's yield rows.
  const MaterialTables& m = run.materials;
  Long sio2 = 0;
  for (Long k = 1; k <= m.nMat; ++k)
    if (m.matName(k) == "SiO2") sio2 = k;
  ASSERT_GT(sio2, 0);
  VbArray<Variant, 1> rows(Bounds{1, 2});
  VbArray<Variant, 3> table(Bounds{1, 2}, Bounds{0, 6}, Bounds{1, 5});
  for (int g = 1; g <= 2; ++g) {
    rows(g) = m.matProp(sio2, 8 + 40 * (g - 1));
    for (Long r = 1; r <= 6; ++r)
      for (int c = 1; c <= 5; ++c) table(g, r, c) = m.matProp(sio2, 8 + 40 * (g - 1) + 5 * (r - 1) + c);
  }
  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  DatabaseState state;
  // Plot 13 turns nothing: a cell seen from its back side takes the
  // incidence from that side.
  EXPECT_LT(F(kWing, i, j, cellfield::Hidden), 0.25f);
  double incidence = F(kWing, i, j, cellfield::Incidence);
  if (incidence > 90) incidence = 180 - incidence;
  const ThrusterRecord td = run.thruster.record();
  const double e = link.out.options.Physics.elemCharge;
  double rate = 0;
  for (int k = 1; k <= 2; ++k) {
    const double charge = k == 1 ? td.charge1() : td.charge2();
    VbArray<Variant, 2> atEnergy(Bounds{1, 2}, Bounds{1, 8});
    SputtYieldVsEnergy(env, state, charge * 300, rows, table, atEnergy);
    const double Y = SputtYield_at_ion(env, incidence, k, atEnergy, 0);
    const double share = k == 1 ? td.share1() : td.share2();
    const double atoms = std::cos(incidence * pi / 180) * share * Y * J / (charge * e);
    rate += m.matProp(sio2, 3).toDouble() / 1000 * atoms / link.out.options.Physics.avogadro /
            m.matProp(sio2, 2).toDouble();
  }
  EXPECT_GT(rate, 0);
  EXPECT_NEAR(F(kWing, i, j, cellfield::Sputtering), rate, 1e-4 * rate);
}

// The level lines of the L directive, drawn as the program draws them: the
// wing's erosion on a picture, saved beside the test program to look at.
TEST_F(DemoEndToEnd, LevelLinesOfTheWingDrawnAsAPicture) {
  ui::test::EnsureApplication();
  Compute(19, "L 7");
  ASSERT_EQ(window.drawings.size(), 1u);
  const LevelLineGrid& grid = window.drawings[0];
  EXPECT_EQ(grid.title, "Sputtering (m/s)");
  view::ImageSurface pic(800, 600);
  Env env{link.port, link.library};
  view::DrawLevelLineRequest(env, pic, grid);
  // Frame and text in black and grey, one colour per level line besides.
  std::set<QRgb> colours;
  const QImage& image = pic.image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) colours.insert(c);
    }
  EXPECT_GE(colours.size(), 5u);
  EXPECT_TRUE(pic.savePng("demo_level_lines_wing.png"));
}

// Primitives standing out of the XY plane: the radiator (in YZ, one X for
// every cell) and the bus's +Y face (in XZ, one Y), drawn over the distances
// along their first row and column and saved beside the test program to
// look at.
TEST_F(DemoEndToEnd, LevelLinesOfPrimitivesOutOfTheXYPlane) {
  ui::test::EnsureApplication();
  const struct {
    const char* directive;
    double quantity;
    const char* file;
  } cases[] = {{"L 10", cellfield::Density, "demo_level_lines_radiator.png"},
               {"L 3", cellfield::Distance, "demo_level_lines_bus_plus_y.png"},
               // The plume does not reach this face: nothing to draw.
               {"L 3", cellfield::Density, "demo_level_lines_bus_plus_y_density.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    window.drawings.clear();
    Compute(c.quantity, c.directive);
    ASSERT_EQ(window.drawings.size(), 1u);
    const LevelLineGrid& grid = window.drawings[0];
    EXPECT_EQ(grid.xTitle, " Distance along the first row (m) ");
    // Both axes run: the lines spread over the picture.
    EXPECT_GT(grid.X(grid.X.ubound(1)), grid.X(1));
    EXPECT_GT(grid.Y(grid.Y.ubound(1)), grid.Y(1));
    view::ImageSurface pic(800, 600);
    Env env{link.port, link.library};
    view::DrawLevelLineRequest(env, pic, grid);
    EXPECT_TRUE(pic.savePng(c.file));
  }
}

}  // namespace
}  // namespace qel::test
