#include "engine/effects/volume_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/core/cell_fields.h"
#include "numerics/number_format.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

namespace cf = cellfield;

// Volume layers after the last surface line; primitive 1 is the thruster.
class VolumeRig {
 public:
  static constexpr Long kThruster = 1, kFirstLayer = 2;

  VolumeRig() : env{port, library} {
    cells.redim(Bounds{0, 8}, Bounds{0, 4}, Bounds{0, 4}, Bounds{0, 120});
    names.redim(Bounds{0, 8});
    names(kFirstLayer) = "Plume_V1";
  }

  // Layer p: nx x ny cells of the given area and density, path element dl.
  void layer(Long p, Long nx, Long ny, float dl, float area, float density) {
    cells.set(p, 0, 0, headerfield::Nx, static_cast<float>(nx));
    cells.set(p, 0, 0, headerfield::Ny, static_cast<float>(ny));
    cells.set(p, 0, 0, headerfield::Step2, dl);
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        cells.set(p, i, j, cf::Area, area);
        cells.set(p, i, j, cf::Density, density);
      }
  }

  Text run(Long lastLayer) {
    Text report = "stale";
    VolumeDensityAverages(env, cells, names, kThruster, kPi, kFirstLayer, lastLayer, report);
    return report;
  }
  // The text as written, blanks in place of the no-break spaces.
  Text plain(Long lastLayer) {
    Text r = run(lastLayer);
    std::replace(r.begin(), r.end(), '\xA0', ' ');
    return r;
  }
  Text F(double v) { return FormatSig(env, v, 3); }

  static constexpr double kPi = 3.141592653589793;
  test::ScriptedPort port;
  LibraryState library;
  Env env;
  CellTable cells;
  VbArray<Text, 1> names;
};

// One layer of one cell, byte for byte: density 5 m-3, area 0.5 m2, dl 2 m.
TEST(VolumeDensityAverages, OneCellReportByteForByte) {
  VolumeRig rig;
  rig.layer(VolumeRig::kFirstLayer, 1, 1, 2, 0.5f, 5);
  const Text report = rig.run(VolumeRig::kFirstLayer);
  const Text expected =
      "\xA0"
      "Average\xA0#Plume\xA0=\xA0"
      "5.\xA0\xA0@\xA0\xA0"
      "0.5\xA0\xA0m\xB2"
      "\r\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
      "Average\xA0in\xA0the\xA0volume,\xA0max\xA0min\xA0\xA0\xA0\xA0"
      "K1(rd.Hz)\xA0=\xA0\xA0"
      "8.482E-06\xA0\xA0"
      "8.482E-06\xA0\xA0"
      "8.482E-06\xA0\xA0K2(rd.Hz3)\xA0=\xA0\xA0"
      "2.576E-03\xA0\xA0"
      "2.576E-03\xA0\xA0"
      "2.576E-03\xA0"
      "\r\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0Phase\xA0shift\xA0"
      "for\xA0"
      "Freq=10GHz\xA0\xA0"
      "48.6E-15\xA0\xA0"
      "deg\xA0\xA0(max\xA0\xA0"
      "48.6E-15\xA0\xA0"
      "deg\xA0)."
      "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
      "Average\xA0\xA0integral(density.dl)\xA0\xA0"
      "10.\xA0\xA0(m-2)";
  EXPECT_EQ(report, expected);
  EXPECT_EQ(rig.cells(VolumeRig::kFirstLayer, 1, 0, 24), 10);
  EXPECT_EQ(rig.cells(VolumeRig::kFirstLayer, 1, 0, 25), 50);
  EXPECT_EQ(rig.cells.header(VolumeRig::kFirstLayer, 24), 10);
  EXPECT_EQ(rig.cells.header(VolumeRig::kFirstLayer, 25), 50);
}

TEST(VolumeDensityAverages, NameWithoutItsLastThreeCharacters) {
  struct Case {
    const char* name;
    const char* shown;
  };
  for (const Case& c : {Case{"Plume_V1", "Plume"}, Case{"abcd", "a"}, Case{"abc", ""}, Case{"ab", ""}, Case{"", ""}}) {
    VolumeRig rig;
    rig.names(VolumeRig::kFirstLayer) = c.name;
    rig.layer(VolumeRig::kFirstLayer, 1, 1, 2, 0.5f, 5);
    EXPECT_EQ(rig.plain(VolumeRig::kFirstLayer).rfind(" Average #" + Text(c.shown) + " = 5. ", 0), 0u) << c.name;
  }
}

// Two layers of equal first-cell area, the thruster's primitive between
// them left out: the average integral is the plain mean of the layers' means.
TEST(VolumeDensityAverages, LayersColumnsAndTheirMeans) {
  VolumeRig rig;
  rig.layer(2, 2, 3, 0.5f, 1, 4);
  rig.cells.set(2, 2, 1, cf::Density, 10);
  rig.layer(3, 1, 2, 2, 1, 1);
  rig.layer(4, 0, 0, 0, 0, 0);
  rig.cells.set(4, 1, 1, cf::Area, 1);  // a first cell beyond the counts still weighs
  const Text report = rig.plain(4);
  // Layer 2: columns 4 x 3 x 0.5 = 6 and (10 + 4 + 4) x 0.5 = 9; layer 3: 2 x 1 x 2 = 4.
  EXPECT_EQ(rig.cells(2, 1, 0, 24), 6);
  EXPECT_EQ(rig.cells(2, 2, 0, 24), 9);
  EXPECT_EQ(rig.cells(2, 2, 0, 25), (100 + 16 + 16) * 0.5f);
  EXPECT_EQ(rig.cells.header(2, 24), 7.5f);
  EXPECT_EQ(rig.cells.header(3, 24), 4);
  EXPECT_EQ(rig.cells.header(4, 24), 0);
  // Area 6 + 2, density x area 4 x 5 + 10 + 2 x 1.
  EXPECT_NE(report.find(" =" + rig.F(32.0 / 8) + " @ " + rig.F(8) + " m\xB2"), Text::npos) << report;
  const double K1 = 81 * VolumeRig::kPi / 3E+8;
  EXPECT_NE(report.find("K1(rd.Hz) = " + rig.F(K1 * (7.5 + 4 + 0) / 3) + rig.F(K1 * 9) + rig.F(K1 * 4) + " K2"),
            Text::npos)
      << report;
  EXPECT_NE(report.find("integral(density.dl) " + rig.F((7.5 + 4 + 0) / 3) + " (m-2)"), Text::npos) << report;
}

// Nothing to average over gives 0 instead of an error; the extremes of all
// zero densities are 0.
TEST(VolumeDensityAverages, ZeroAreasAndDensitiesGiveZero) {
  struct Case {
    float area, density;
  };
  for (const Case& c : {Case{0, 5}, Case{0.5f, 0}, Case{0, 0}}) {
    VolumeRig rig;
    rig.layer(VolumeRig::kFirstLayer, 2, 2, 1, c.area, c.density);
    const Text report = rig.plain(VolumeRig::kFirstLayer);
    const auto label = ::testing::Message() << "area " << c.area << " density " << c.density;
    if (c.area == 0) {
      EXPECT_EQ(report.rfind(" Average #Plume = 0.  @  0.  m\xB2", 0), 0u) << label << report;
      EXPECT_NE(report.find("integral(density.dl)  0.  (m-2)"), Text::npos) << label << report;
    }
    if (c.density == 0) {
      EXPECT_NE(report.find("K1(rd.Hz) =  0.  0.  0.  K2(rd.Hz3) =  0.  0.  0. "), Text::npos) << label << report;
      EXPECT_NE(report.find("Freq=10GHz  0.  deg  (max  0.  deg )."), Text::npos) << label << report;
    }
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

}  // namespace
}  // namespace qel
