// The full demo workbook (data/demo-full.xlsx) end to end: read through the
// workbook link, computed by the driver behind the link's interface, with
// its result files in a folder of their own. Its thruster has a tabulated
// plume, its +Y wing surface potentials, a mast stands beside the thruster
// and a column of plume ends the model in volume layers; its second case
// runs the spectrum over the plume table's angular bins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_runner.h"
#include "app/driver_adapter.h"
#include "engine/core/cell_fields.h"
#include "engine/driver/driver_rig.h"
#include "numerics/vb_text.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace qel::test {
namespace {

constexpr Long kLines = 13;
constexpr Long kWing = 7, kRadiator = 10, kMast = 11, kThruster = 12, kColumn = 13;
constexpr Long kSpectrumKeywordRow = 21;  // the second case's keyword cell, B21

// The plume tables of the thruster row, as data/make_demo.py writes them:
// (angle from the axis in degrees, value).
using Table = std::vector<std::pair<double, double>>;
const Table kDensity{{0, 1.9},   {10, 1.5},   {20, 0.75}, {30, 0.3},   {40, 0.12},
                     {50, 0.06}, {60, 0.035}, {70, 0.02}, {80, 0.012}, {90, 0.006}};
const Table kEnergy{{0, 300}, {20, 290}, {40, 260}, {60, 200}, {75, 140}, {90, 80}};
const Table kXePlusShare{{0, 0.8}, {30, 0.85}, {60, 0.9}, {90, 0.95}};

// Straight lines between the rows, the end values held outside.
double Interpolate(const Table& t, double x) {
  if (x <= t.front().first) return t.front().second;
  for (std::size_t k = 1; k < t.size(); ++k)
    if (x <= t[k].first)
      return t[k - 1].second + (t[k].second - t[k - 1].second) * (x - t[k - 1].first) / (t[k].first - t[k - 1].first);
  return t.back().second;
}

class FullDemo : public ::testing::Test, public DemoRunner {
 protected:
  FullDemo() : DemoRunner(FolderWithCopyOf(QEL_DEMO_FULL_WORKBOOK, "qel_demo_full"), "demo-full.xlsx") {}

  std::string Body(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  void ExpectNoPromptOrWarning() const {
    for (const RecordedPrompt& p : link.port.prompts) ADD_FAILURE() << "prompt: " << FromCp1252(p.prompt);
    for (const Text& w : link.port.warnings) ADD_FAILURE() << "warning: " << FromCp1252(w);
  }

  Long Nx(Long p) const { return static_cast<Long>(run.model.cellTable.header(p, headerfield::Nx)); }
  Long Ny(Long p) const { return static_cast<Long>(run.model.cellTable.header(p, headerfield::Ny)); }
};

// The engine's text with its no-break spaces as blanks.
std::string Plain(const Text& text) {
  std::string s = FromCp1252(text);
  for (std::size_t k = s.find("\xC2\xA0"); k != std::string::npos; k = s.find("\xC2\xA0")) s.replace(k, 2, " ");
  return s;
}

// Plot 13 turns nothing: every cell as the model lines place it.
TEST_F(FullDemo, OneComputationReachesEveryPartOfTheModel) {
  Compute(13);
  ExpectNoPromptOrWarning();
  EXPECT_EQ(Trim(link.out.ModelName).rfind("Full demo spacecraft GEO telecom", 0), 0u) << link.out.ModelName;
  EXPECT_EQ(run.thruster.thrPrim, kThruster);
  EXPECT_EQ(run.thruster.record().coefficient(24), 1000);

  // The last line's three layers: the outer shell a surface, the two inner
  // ones volume primitives after the model lines.
  ASSERT_EQ(run.model.nPrimSurf, kLines);
  EXPECT_EQ(run.model.primNames(kColumn), "PlumeColumn__1");
  EXPECT_EQ(run.model.primNames(kColumn + 1), "PlumeColumn__1__2");
  EXPECT_EQ(run.model.primNames(kColumn + 2), "PlumeColumn__1__3");

  // The surfaces the plume reaches, lit cells on each.
  std::set<Long> lit;
  for (Long p = 1; p <= kLines; ++p)
    for (Long i = 1; i <= Nx(p); ++i)
      for (Long j = 1; j <= Ny(p); ++j)
        if (p != kThruster && F(p, i, j, cellfield::Density) > 0 && F(p, i, j, cellfield::Hidden) == 0) lit.insert(p);
  EXPECT_EQ(lit, (std::set<Long>{kWing, kRadiator, kMast, kColumn}));

  // The wing's potentials, +10 V at its root row to +100 V at its tip row,
  // the same across it; no other primitive has any.
  for (Long p = 1; p <= kColumn + 2; ++p)
    EXPECT_EQ(run.model.cellTable.header(p, headerfield::PotentialSet), p == kWing ? 1 : 0) << p;
  for (Long i = 1; i <= Nx(kWing); ++i) {
    EXPECT_NEAR(F(kWing, i, 1, cellfield::Potential), 10, 1e-4);
    EXPECT_NEAR(F(kWing, i, Ny(kWing), cellfield::Potential), 100, 1e-4);
    for (Long j = 2; j <= Ny(kWing); ++j)
      EXPECT_GT(F(kWing, i, j, cellfield::Potential), F(kWing, i, j - 1, cellfield::Potential)) << i << "," << j;
  }

  // Every cell of every primitive against the plume tables, worked by hand:
  // within 90 degrees of the axis the current density is the density
  // table's value times I = 5 / 2 A over r^2, the energy the energy table's
  // less the cell's potential, and the singly charged ions' share of the
  // current follows from their share of the density (charges 1 and 2).
  int inside = 0;
  for (Long p = 1; p <= kColumn + 2; ++p) {
    if (p == kThruster) continue;
    for (Long i = 1; i <= Nx(p); ++i)
      for (Long j = 1; j <= Ny(p); ++j) {
        SCOPED_TRACE(FromCp1252(run.model.primNames(p)) + " " + std::to_string(i) + "," + std::to_string(j));
        const double angle = F(p, i, j, cellfield::AxisAngle);
        if (angle > 90) {
          EXPECT_EQ(F(p, i, j, cellfield::Density), 0);
          EXPECT_EQ(F(p, i, j, cellfield::Energy), 0);
          continue;
        }
        ++inside;
        const double r = F(p, i, j, cellfield::Distance);
        const double N = Interpolate(kDensity, angle);
        EXPECT_NEAR(F(p, i, j, cellfield::NormCurrent), N, 1e-6 * N);
        EXPECT_NEAR(F(p, i, j, cellfield::Current), N * 2.5 / (r * r), 1e-5 * N * 2.5 / (r * r));
        const double energy = std::max(Interpolate(kEnergy, angle) - F(p, i, j, cellfield::Potential), 0.0);
        EXPECT_NEAR(F(p, i, j, cellfield::Energy), energy, 1e-4);
        const double R = Interpolate(kXePlusShare, angle);
        EXPECT_NEAR(F(p, i, j, cellfield::RelCurrent), R / (R + (1 - R) * std::pow(2.0, 1.5)), 1e-6);
        EXPECT_GT(F(p, i, j, cellfield::Density), 0);
      }
  }
  EXPECT_GT(inside, 300);

  // The volume report, on the view's title and in the plot file's header.
  const std::string report = Plain(run.volumeReport);
  EXPECT_EQ(report.rfind(" Average #PlumeColumn = ", 0), 0u) << report;
  EXPECT_NE(report.find("Phase shift for Freq=10GHz"), std::string::npos) << report;
  EXPECT_EQ(Plain(view.dataTitle).find(report), Plain(view.dataTitle).size() - report.size());
  const std::vector<std::string> plot = Files("plot13");
  ASSERT_EQ(plot.size(), 1u);
  EXPECT_NE(Plain(Body(plot[0])).find(report.substr(0, 40)), std::string::npos);
}

// A sputtering plot turns the wing with its potentials through the turn;
// the surfaces in the plume erode.
TEST_F(FullDemo, SputteringPlotErodesTheSurfacesInThePlume) {
  Compute(19);
  ExpectNoPromptOrWarning();
  for (Long p : {kWing, kRadiator, kMast, kColumn}) {
    float most = 0;
    for (Long i = 1; i <= Nx(p); ++i)
      for (Long j = 1; j <= Ny(p); ++j) most = std::max(most, F(p, i, j, cellfield::Sputtering));
    EXPECT_GT(most, 0) << FromCp1252(run.model.primNames(p));
  }
  const std::vector<std::string> plot = Files("plot19");
  ASSERT_EQ(plot.size(), 1u);
  EXPECT_NE(Body(plot[0]).find("SputerringSpeed(m/s)"), std::string::npos);
}

// The second case, under B21: the person selects its keyword cell (here in
// the workbook held in memory) and the read takes that model, whose option
// line asks for the spectrum.
TEST_F(FullDemo, SpectrumCaseStepsThroughThePlumeTableBins) {
  link.layer.Attach().Cells(kSpectrumKeywordRow, 2).Activate();
  link.port.answer(MsgAnswer::OK);
  Compute(19);
  ASSERT_EQ(link.port.prompts.size(), 1u);
  EXPECT_EQ(link.port.prompts[0].title, "Warning for special case");
  EXPECT_EQ(link.port.prompts[0].prompt,
            "Warning for special case:  Spectrum computations only Do you want to continue?");
  EXPECT_TRUE(link.port.warnings.empty());
  EXPECT_EQ(Trim(link.out.ModelName).rfind("Full demo spectrum GEO telecom", 0), 0u) << link.out.ModelName;

  // The density table's ten rows give the bins from 80 degrees in, then -1
  // twice, which ends the spectrum. The wing's lit cells lie between 63
  // and 69 degrees from the axis: its erosion shows in the 60-degree bin,
  // and in none beyond 80 or below 50 degrees.
  const std::vector<std::string> names = Files("QelSpectrum");
  ASSERT_EQ(names.size(), 1u);
  std::istringstream in(Body(names[0]));
  std::vector<std::string> steps;
  std::set<std::string> wingSteps;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('\r'));
    if (line.rfind("SPECTRUM", 0) == 0) steps.push_back(line);
    if (line.find("WingPlusY") != std::string::npos && !steps.empty()) wingSteps.insert(steps.back());
  }
  const std::vector<std::string> expected{
      "SPECTRUM for angle  80  deg", "SPECTRUM for angle  70  deg", "SPECTRUM for angle  60  deg",
      "SPECTRUM for angle  50  deg", "SPECTRUM for angle  40  deg", "SPECTRUM for angle  30  deg",
      "SPECTRUM for angle  20  deg", "SPECTRUM for angle  10  deg", "SPECTRUM for angle  0  deg",
      "SPECTRUM for angle -1  deg",  "SPECTRUM for angle -1  deg",  "SPECTRUM completed at angle -1  deg"};
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(wingSteps.count("SPECTRUM for angle  60  deg"));
  for (const char* none : {"SPECTRUM for angle  80  deg", "SPECTRUM for angle  40  deg", "SPECTRUM for angle  0  deg",
                           "SPECTRUM for angle -1  deg"})
    EXPECT_FALSE(wingSteps.count(none)) << none;
  EXPECT_EQ(Files("plot19").size(), 1u);
}

}  // namespace
}  // namespace qel::test
