#include "view/data/view_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/data/handover_fixture.h"

namespace qel::view {
namespace {

using test::HandOverFixture;

// One primitive of one row of cells holding `values` in field 13.
void OneRow(HandOverFixture& f, const std::vector<Single>& values, Long p = 1, Long field = 13) {
  f.AddPrim(p, 1, static_cast<Long>(values.size()), 1, field, [&](Long, Long j) { return values[j - 1]; });
}

struct RangeCase {
  const char* name;
  std::vector<Single> values;
  double logScale;
  double min, max;
  double legendLogFlag;
  std::vector<Single> shown;
};

class ValueRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ValueRange, RangeAndNormalisedValues) {
  const RangeCase& c = GetParam();
  HandOverFixture f;
  OneRow(f, c.values);
  f.logScale = c.logScale;
  f.view.legendLogFlag = -7;  // left alone by the linear scale
  f.Run();
  // Logarithms of Singles: near the decimal exponents.
  EXPECT_NEAR(f.view.scaleMin, c.min, 1e-6);
  EXPECT_NEAR(f.view.scaleMax, c.max, 1e-6);
  EXPECT_EQ(f.view.scaleMin2, f.view.scaleMin);
  EXPECT_EQ(f.view.scaleMax2, f.view.scaleMax);
  EXPECT_EQ(f.view.legendLogFlag, c.legendLogFlag);
  for (std::size_t r = 0; r < c.shown.size(); ++r)
    EXPECT_NEAR(f.view.plotPoints(r, 0), c.shown[r], 1e-6) << "row " << r;
  EXPECT_NE(f.dataTitle.find(c.logScale >= 1 ? " M Log Field13" : " M  Field13"), Text::npos) << f.dataTitle;
  EXPECT_TRUE(f.dataTitle.ends_with(" Scale " + FormatSigVar(f.env, f.view.scaleMin, 3) + " -> " +
                                    FormatSigVar(f.env, f.view.scaleMax, 3)))
      << f.dataTitle;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ValueRange,
    ::testing::Values(RangeCase{"Linear", {0, 0.01f, 10, 1000}, 0, 0, 1000, -7, {0, 0.01f / 1000, 0.01f, 1}},
                      RangeCase{"LinearNegative", {-4, -2, 0, 2}, 0, -4, 2, -7, {0, 1.0f / 3, 2.0f / 3, 1}},
                      // Scale 1 lowers the floor by a thirty-second of the log range: -2 - 5/32.
                      RangeCase{"LogOneFloorLowered",
                                {0, 0.01f, 10, 1000},
                                1,
                                -2.15625,
                                3,
                                1,
                                {0, 0.15625f / 5.15625f, 3.15625f / 5.15625f, 1}},
                      RangeCase{"LogTwoFloorKept", {0, 0.01f, 10, 1000}, 2, -2, 3, 1, {0, 0, 0.6f, 1}},
                      RangeCase{"LogAllPositive", {0.1f, 1, 10, 100}, 1, -1, 2, 0, {0, 1.0f / 3, 2.0f / 3, 1}},
                      // Nothing positive: the floor is 0, every row 0, no normalisation.
                      RangeCase{"LogNothingPositive", {0, -1, -2, 0}, 1, 0, 0, 1, {0, 0, 0, 0}},
                      RangeCase{"AllEqual", {5, 5, 5, 5}, 0, 5, 5, -7, {5, 5, 5, 5}}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return i.param.name; });

struct ThrusterCase {
  const char* name;
  Long thrPrim;
  Single thrCellCount;
  double min, max;
  bool thrusterRowsAtOne;
};

class ThrusterRowsTable : public ::testing::TestWithParam<ThrusterCase> {};

// Primitive 1 holds 1e6 and -5, primitive 2 the values 1..4.
TEST_P(ThrusterRowsTable, ThrusterLeftOutOfTheRange) {
  const ThrusterCase& c = GetParam();
  HandOverFixture f;
  f.primCount = f.nPrimSurf = 2;
  OneRow(f, {1e6f, -5}, 1);
  OneRow(f, {1, 2, 3, 4}, 2);
  f.thrPrim = c.thrPrim;
  f.thrCellCount = c.thrCellCount;
  f.Run();
  EXPECT_EQ(f.view.scaleMin, c.min);
  EXPECT_EQ(f.view.scaleMax, c.max);
  const double span = c.max - c.min;
  for (Long r = 0; r < 2; ++r) {
    const Single v = r == 0 ? 1e6f : -5;
    EXPECT_FLOAT_EQ(f.view.plotPoints(r, 0), c.thrusterRowsAtOne ? 1 : static_cast<Single>((v - c.min) / span));
  }
  for (Long r = 2; r < 6; ++r) EXPECT_FLOAT_EQ(f.view.plotPoints(r, 0), static_cast<Single>((r - 1 - c.min) / span));
}

INSTANTIATE_TEST_SUITE_P(Thruster, ThrusterRowsTable,
                         ::testing::Values(ThrusterCase{"ThrusterPrimitive", 1, 2, 1, 4, true},
                                           // No thruster: primitive 1 stood in for it in the driver, and its
                                           // count comes along; no row is left out.
                                           ThrusterCase{"NoThruster", 0, 2, -5, 1e6, false}),
                         [](const ::testing::TestParamInfo<ThrusterCase>& i) { return i.param.name; });

TEST(ValueRangeThruster, ThrusterAfterOtherPrimitives) {
  HandOverFixture f;
  f.primCount = f.nPrimSurf = 2;
  OneRow(f, {1, 2, 3, 4}, 1);
  OneRow(f, {1e6f, -5}, 2);
  f.thrPrim = 2;
  f.thrCellCount = 2;
  f.Run();
  EXPECT_EQ(f.view.scaleMin, 1);
  EXPECT_EQ(f.view.scaleMax, 4);
  EXPECT_EQ(f.view.plotPoints(4, 0), 1);
  EXPECT_EQ(f.view.plotPoints(5, 0), 1);
}

TEST(ValueRange, PlotZeroShowsTheDensity) {
  HandOverFixture f;
  OneRow(f, {3, 6});
  f.indexPlotArg = 0;
  f.Run();
  EXPECT_EQ(f.indexPlotArg, 13);
  EXPECT_EQ(f.view.plotPoints(0, 0), 0);
  EXPECT_EQ(f.view.plotPoints(1, 0), 1);
  EXPECT_NE(f.dataTitle.find("Field13"), Text::npos);
}

// The turning primitive (2 x 2 cells) over steps 0..3.
struct StepFixture : HandOverFixture {
  StepFixture() {
    AddPrim(1, 2, 2, 1, 19, [](Long i, Long j) { return static_cast<Single>(2 * (i - 1) + j); });  // 1..4
    SetSteps(2, 2, {{5, 6, 7, 8}, {0.5f, 1, 2, 9}, {2000, 3000, 1500, 1200}, {-1, -2, -3, -4}});
    record.rotPrim = 1;
    indexPlotArg = 19;
  }
};

TEST(StepRanges, PerStepMinimumAndMaximum) {
  StepFixture f;
  f.Run();
  // Started at 1000 and 0: step 2 has nothing below 1000, step 3 nothing above 0.
  const Single expected[][2] = {{5, 8}, {0.5f, 9}, {1000, 3000}, {-4, 0}};
  for (Long k = 0; k <= 3; ++k) {
    EXPECT_EQ(f.rotation.rotStepMinMax(k, 1), expected[k][0]) << "step " << k;
    EXPECT_EQ(f.rotation.rotStepMinMax(k, 2), expected[k][1]) << "step " << k;
    EXPECT_EQ(f.view.rotStepMinMax(k, 1), expected[k][0]) << "step " << k;
    EXPECT_EQ(f.view.rotStepMinMax(k, 2), expected[k][1]) << "step " << k;
  }
  // Not shown per step: the range is the cells', the view's step values as computed.
  EXPECT_EQ(f.view.scaleMin, 1);
  EXPECT_EQ(f.view.scaleMax, 4);
  EXPECT_EQ(f.view.rotStepValues(2, 1, 2), 3000);
  EXPECT_TRUE(f.StepsAsSet());
}

TEST(StepRanges, ShownPerStepWidensAndNormalisesTheViewsCopyOnly) {
  StepFixture f;
  f.request.dataMode = 1;
  f.Run();
  // Steps 1..3 widen the range (step 0 does not).
  EXPECT_EQ(f.view.scaleMin, -4);
  EXPECT_EQ(f.view.scaleMax, 3000);
  EXPECT_FLOAT_EQ(f.view.plotPoints(0, 0), 5.0f / 3004);
  EXPECT_FLOAT_EQ(f.view.rotStepValues(1, 2, 2), 13.0f / 3004);
  EXPECT_FLOAT_EQ(f.view.rotStepValues(3, 2, 2), 0);
  const VbArray<Single, 3> first = f.view.rotStepValues;

  // A second re-plot finds the pass's values again, not normalised ones.
  f.fullRun = false;
  f.Run();
  for (std::size_t n = 0; n < first.size(); ++n) ASSERT_EQ(f.view.rotStepValues.data()[n], first.data()[n]);
  EXPECT_TRUE(f.StepsAsSet());
}

TEST(StepRanges, LogScaleTransformsTheStepValuesToo) {
  HandOverFixture f;
  f.AddPrim(1, 2, 2, 1, 19,
            [](Long i, Long j) { return static_cast<Single>(i == 1 ? (j == 1 ? 1 : 10) : (j == 1 ? 100 : 1000)); });
  f.SetSteps(2, 2, {{1, 1, 1, 1}, {0.1f, 1, 10, 10000}});
  f.record.rotPrim = 1;
  f.request.dataMode = 1;
  f.indexPlotArg = 19;
  f.logScale = 2;
  f.Run();
  // The engine keeps the linear extremes; the view's are exponents.
  EXPECT_FLOAT_EQ(f.rotation.rotStepMinMax(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(f.rotation.rotStepMinMax(1, 2), 10000);
  EXPECT_NEAR(f.view.rotStepMinMax(1, 1), -1, 1e-6);
  EXPECT_NEAR(f.view.rotStepMinMax(1, 2), 4, 1e-6);
  EXPECT_NEAR(f.view.scaleMin, -1, 1e-6);
  EXPECT_NEAR(f.view.scaleMax, 4, 1e-6);
  const Single shown[] = {0, 0.2f, 0.4f, 1};  // exponents -1, 0, 1, 4 over -1..4
  for (Long n = 0; n < 4; ++n) EXPECT_NEAR(f.view.rotStepValues(1, 1 + n / 2, 1 + n % 2), shown[n], 1e-6) << n;
  EXPECT_NEAR(f.view.plotPoints(3, 0), 0.8, 1e-6);  // 1000: exponent 3
}

TEST(StepRanges, OtherPlotsHaveNoSteps) {
  StepFixture f;
  f.indexPlotArg = 13;
  f.Run();
  EXPECT_FALSE(f.view.rotStepValues.dimensioned());
  EXPECT_EQ(f.rotation.rotStepMinMax(1, 1), 0);
}

TEST(StepRanges, MissingStepTablesReportedThenTheRangeGoesOn) {
  HandOverFixture f;
  f.AddPrim(1, 1, 2, 1, 19, [](Long, Long j) { return static_cast<Single>(j); });
  f.record.rotPrim = 1;
  f.request.dataMode = 1;
  f.indexPlotArg = 19;
  f.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  f.Run();
  ASSERT_EQ(f.port.prompts.size(), 2u);
  EXPECT_EQ(f.port.prompts[0].prompt, "error fautea_SpaceVECTOROpenGL");
  EXPECT_EQ(f.port.prompts[1].title, "Error fautea_SpaceVECTOROpenGL");
  EXPECT_EQ(f.view.scaleMin, 1);
  EXPECT_EQ(f.view.scaleMax, 2);

  HandOverFixture g;
  g.AddPrim(1, 1, 2, 1, 19, [](Long, Long j) { return static_cast<Single>(j); });
  g.record.rotPrim = 1;
  g.indexPlotArg = 19;
  g.port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(g.Run(), AbortRequested);
}

// The range the scene shows a rotation step on: the plot's per-step
// extremes, and for a redeposition plot those of the shown material on the
// turning primitive, none where that step received nothing of it.
TEST(StepRanges, TurningStepRangeLeavesOutAStepThatReceivedNothing) {
  StepFixture f;
  f.Run();
  const StepRange plot19 = TurningStepRange(f.Case(), 19, 1).value();
  EXPECT_EQ(plot19.min, 0.5f);
  EXPECT_EQ(plot19.max, 9);

  f.rotation.redepStep.redim(Bounds{-1, 3}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
  const Long slot = 2, p = 1;
  f.rotation.redepStep(1, 1, slot, p) = 1e-14f;
  f.rotation.redepStep(1, 2, slot, p) = 3e-13f;
  f.rotation.redepStep(2, 1, slot, p) = NoRedepExtreme();
  f.rotation.redepStep(2, 2, slot, p) = NoRedepExtreme();
  const StepRange first = TurningStepRange(f.Case(), 91, 1).value();
  EXPECT_EQ(first.min, 1e-14f);
  EXPECT_EQ(first.max, 3e-13f);
  EXPECT_FALSE(TurningStepRange(f.Case(), 91, 2).has_value());
  // Step 3 received nothing but had its extremes taken over zeros.
  const StepRange third = TurningStepRange(f.Case(), 91, 3).value();
  EXPECT_EQ(third.min, 0);
  EXPECT_EQ(third.max, 0);
}


// What the scene takes over of the turning primitive: each step's values on
// the points' scale (not normalised, step 0 the mean), the step's extremes,
// the cell centres per step (step 0 where the cell rows stand), and the
// automatically rotating primitives' centres per step.
TEST(TurningTables, StepValuesCentresAndRotatingPrimitivesTakenOver) {
  StepFixture f;
  f.request.dataMode = 1;
  f.primCount = f.nPrimSurf = 2;
  f.AddPrim(2, 1, 2);
  auto& r = f.rotation.rotCellResults;
  for (Long k = 1; k <= 3; ++k)
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j)
        for (int a = 1; a <= 3; ++a) r.set(k, i, j, a, static_cast<Single>(1000 * k + 100 * i + 10 * j + a));
  f.autoRotationList(0) = 1;
  f.autoRotationList(1) = 2;
  auto& vec = f.rotation.rotCellVec;
  vec.redim(Bounds{0, 3}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 3}, Bounds{0, 20});
  vec.set(0, 0, 0, 1, 1, 1.0f);
  vec.set(0, 0, 0, 2, 1, 2.0f);
  for (Long k = 1; k <= 3; ++k)
    for (Long b = 1; b <= 2; ++b)
      for (int a = 1; a <= 3; ++a) vec.set(k, 1, b, a, 1, static_cast<Single>(-(100 * k + 10 * b + a)));
  f.Run();

  const ViewState::TurningSteps& t = f.view.turning;
  ASSERT_TRUE(t.shown());
  EXPECT_EQ(t.prim, 1);
  EXPECT_EQ(t.firstRow, 0);
  EXPECT_EQ(t.rowCount, 4);
  EXPECT_EQ(t.steps, 3);
  EXPECT_EQ(t.values(0, 2, 1), 7);
  EXPECT_EQ(t.values(2, 1, 2), 3000);  // as the pass wrote it, whatever the legend's range
  EXPECT_EQ(t.extremes(1, 1), 0.5f);
  EXPECT_EQ(t.extremes(1, 2), 9);
  EXPECT_EQ(t.centres(2, 1, 2, 3), 2123);
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(t.centres(0, 2, 1, a), static_cast<Single>(test::CentreOf(1, 2, 1)(a))) << a;

  ASSERT_EQ(f.view.autoRotated.size(), 1u);
  const ViewState::AutoRotated& q = f.view.autoRotated[0];
  EXPECT_EQ(q.firstRow, 4);
  EXPECT_EQ(q.nx, 1);
  EXPECT_EQ(q.ny, 2);
  EXPECT_EQ(q.centres(3, 1, 2, 1), -321);
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(q.centres(0, 1, 2, a), static_cast<Single>(test::CentreOf(2, 1, 2)(a))) << a;

  // Another quantity has no steps to show.
  f.indexPlotArg = 13;
  f.Run();
  EXPECT_FALSE(f.view.turning.shown());
  EXPECT_TRUE(f.view.autoRotated.empty());
}

// A redeposition plot shows the material's own values and extremes; a step
// at which the primitive received none of it has no extremes and is left
// out of the legend's range.
TEST(TurningTables, RedepositionStepThatReceivedNothingStaysOutOfTheRange) {
  HandOverFixture f;
  f.AddPrim(1, 1, 2, 1, 91, [](Long, Long j) { return static_cast<Single>(j); });  // 1, 2
  f.SetSteps(1, 2, {{0, 0}, {5000, 6000}, {7000, 8000}});                            // plot 19's, not shown
  f.record.rotPrim = 1;
  f.request.dataMode = 1;
  f.indexPlotArg = 91;
  const Long slot = 2, p = 1;
  f.rotation.redepStep.redim(Bounds{-1, 2}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
  f.rotation.redepLive.redim(Bounds{0, 2}, Bounds{0, 32}, Bounds{0, 32}, Bounds{0, 15}, Bounds{0, 40});
  f.rotation.redepStep(0, 1, slot, p) = 0.5f;
  f.rotation.redepStep(0, 2, slot, p) = 1.5f;
  f.rotation.redepStep(1, 1, slot, p) = 0.25f;
  f.rotation.redepStep(1, 2, slot, p) = 4;
  f.rotation.redepStep(2, 1, slot, p) = NoRedepExtreme();
  f.rotation.redepStep(2, 2, slot, p) = NoRedepExtreme();
  f.rotation.redepLive.set(1, 1, 1, slot, p, 0.25f);
  f.rotation.redepLive.set(1, 1, 2, slot, p, 4.0f);
  f.Run();

  EXPECT_EQ(f.view.scaleMin, 0.25);
  EXPECT_EQ(f.view.scaleMax, 4);
  const ViewState::TurningSteps& t = f.view.turning;
  EXPECT_EQ(t.values(1, 1, 2), 4);
  EXPECT_EQ(t.values(2, 1, 2), 0);
  EXPECT_TRUE(t.hasExtremes(1));
  EXPECT_FALSE(t.hasExtremes(2));
}

}  // namespace
}  // namespace qel::view
