/*
 * Tests the plotkind predicates and helpers against plot numbers. Each family predicate is
 * compared, over a fixed sample of plot numbers, with a list of closed ranges that states its
 * members. Material plots are checked for their numbers in the redeposition, cleaning and net
 * families and for the slot each one maps back to. The no-data rules are checked for pairs of
 * shown and last computed plots.
 */
#include "engine/core/plot_kind.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qel {
namespace {

// Plot numbers as closed ranges.
using Ranges = std::vector<std::pair<double, double>>;

// Both ends count: plot 13 is in the range {13, 13}.
bool InRanges(const Ranges& ranges, double plot) {
  for (const auto& [lo, hi] : ranges)
    if (plot >= lo && plot <= hi) return true;
  return false;
}

// Larger than any sampled plot number (the largest is 125), so {x, kPast} means x and everything
// above it.
constexpr double kPast = 1e9;  // "and above"

// Every plot number from -1 to 125, and a few between whole ones at the
// families' edges.
std::vector<double> PlotNumbers() {
  // The half values sit between whole numbers at family edges, so a fractional range end is tested
  // from both sides. For example, {0.25, kPast} excludes 0 but includes 0.5.
  std::vector<double> n;
  for (int i = -1; i <= 125; ++i) n.push_back(i);
  for (double x : {-0.5, 0.5, 10.5, 12.5, 13.5, 18.5, 19.5, 21.5, 25.5, 28.5, 35.5, 56.5, 63.5, 81.5, 89.5, 94.5, 99.5})
    n.push_back(x);
  return n;
}

// A wrong predicate shows up at the first sample where it disagrees with InRanges.
TEST(PlotKind, EveryPlotNumbersFamilies) {
  const struct {
    const char* family;
    std::function<bool(double)> test;
    Ranges members;
  } families[] = {
      {"names a plot", plotkind::NamesAPlot, {{0.25, kPast}}},
      {"geometry", plotkind::IsGeometryPlot, {{-kPast, 10}}},
      {"covers volume layers", plotkind::CoversVolumeLayers, {{13, 13}}},
      {"sputtering", plotkind::IsSputteringPlot, {{19, 19}}},
      {"before the materials' families", [](double q) { return q < plotkind::kFirstMaterialPlot; },
       {{-kPast, 89.75}}},
      {"redeposition", plotkind::IsRedepositionPlot, {{90, kPast}}},
      {"cleaning", plotkind::IsCleaningPlot, {{95, kPast}}},
      {"sputter cleaning", plotkind::IsSputterCleaningPlot, {{95, 99.75}}},
      {"rotation", plotkind::IsRotationPlot, {{19, 19}, {90, kPast}}},
      {"heat flux", plotkind::IsHeatFluxPlot, {{22, 28}, {36, 56}, {64, 81}}},
      {"heat-flux rotation", plotkind::IsHeatFluxRotationPlot, {{22, 28}, {36, 56}}},
      {"max column", plotkind::HasMaxColumn, {{13, 13}, {19, 19}, {22, 22}}},
      {"force min and max", plotkind::HasForceMinMaxColumns, {{-kPast, 25.75}}},
      {"moment envelope", plotkind::HasMomentEnvelopeColumns, {{36, kPast}}},
      {"worst cases 7 nearer", [](double q) { return plotkind::WorstCaseShift(q) == 7; }, {{28.25, kPast}}},
  };
  // Each failure names the family and the plot number.
  for (const auto& f : families)
    for (double plot : PlotNumbers())
      EXPECT_EQ(f.test(plot), InRanges(f.members, plot)) << f.family << " " << plot;
}

// Each material's plot in the three families, and where the redeposition
// keeps it: the families' slots follow each other, five materials each.
TEST(PlotKind, EachMaterialsPlotInItsFamilyAndItsSlot) {
  const struct {
    int material, redeposition, cleaning, net;
  } cases[] = {{1, 90, 95, 100}, {2, 91, 96, 101}, {3, 92, 97, 102}, {5, 94, 99, 104}};
  for (const auto& c : cases) {
    const std::string what = "material " + std::to_string(c.material);
    EXPECT_EQ(plotkind::RedepositionPlot(c.material), c.redeposition) << what;
    EXPECT_EQ(plotkind::CleaningPlot(c.material), c.cleaning) << what;
    EXPECT_EQ(plotkind::NetRedepositionPlot(c.material), c.net) << what;
    EXPECT_TRUE(plotkind::IsRedepositionPlot(c.redeposition) && !plotkind::IsCleaningPlot(c.redeposition)) << what;
    EXPECT_TRUE(plotkind::IsSputterCleaningPlot(c.cleaning)) << what;
    EXPECT_TRUE(plotkind::IsCleaningPlot(c.net) && !plotkind::IsSputterCleaningPlot(c.net)) << what;
    EXPECT_EQ(plotkind::MaterialPlotSlot(c.redeposition), c.material) << what;
    EXPECT_EQ(plotkind::MaterialPlotSlot(c.cleaning), c.material + 5) << what;
    EXPECT_EQ(plotkind::MaterialPlotSlot(c.net), c.material + 10) << what;
  }
}

// The rows show that redeposition data is lacking when shown is 90 or more and computed is below
// 90. Cleaning data is lacking when shown is 95 or more and computed is below 95, as in 95 after
// 92. Rotation steps are lacking for shown 19 when computed is neither 19 nor 90 or above.
TEST(PlotKind, TheNoDataRuleAgainstTheLastComputation) {
  const struct {
    double shown, computed;
    bool redeposition, cleaning, rotationSteps;
  } cases[] = {
      {13, 0, false, false, false},   {89, 13, false, false, false},  {90, 13, true, false, false},
      {90, 89, true, false, false},   {90, 90, false, false, false},  {94, 90, false, false, false},
      {95, 13, true, true, false},    {95, 92, false, true, false},   {97, 94, false, true, false},
      {95, 95, false, false, false},  {104, 100, false, false, false}, {92, 97, false, false, false},
      {19, 13, false, false, true},   {19, 0, false, false, true},    {19, 19, false, false, false},
      {19, 89, false, false, true},   {19, 90, false, false, false},  {19, 104, false, false, false},
      {22, 13, false, false, false},  {0, 0, false, false, false},
  };
  for (const auto& k : cases) {
    const std::string what = std::to_string(k.shown) + " after " + std::to_string(k.computed);
    EXPECT_EQ(plotkind::LacksRedepositionData(k.shown, k.computed), k.redeposition) << what;
    EXPECT_EQ(plotkind::LacksCleaningData(k.shown, k.computed), k.cleaning) << what;
    // LacksData is checked as the or of the two data rules, never of rotation steps.
    EXPECT_EQ(plotkind::LacksData(k.shown, k.computed), k.redeposition || k.cleaning) << what;
    EXPECT_EQ(plotkind::LacksRotationSteps(k.shown, k.computed), k.rotationSteps) << what;
  }
  // The default plot is 13, and 0 means no plot.
  EXPECT_EQ(plotkind::kDefaultPlot, 13);
  EXPECT_EQ(plotkind::kNoPlot, 0);
}

}  // namespace
}  // namespace qel
