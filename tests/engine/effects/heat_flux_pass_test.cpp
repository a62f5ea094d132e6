// The heat-flux pass over the primitives and the rotation steps of the
// marked primitive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/cell_fields.h"
#include "heat_pass_rig.h"
#include "numerics/vb_text.h"

namespace qel {
namespace {

namespace cf = cellfield;
using test::PassRig;

constexpr Long kPanel = 2, kBox = 3;

// A panel above the thruster turning about X, and a fixed plate beside it.
PassRig TurningPanel(Long nRot = 36) {
  // The panel's "A R X" marks it as the turning primitive. nRot sets the last step rotCellResults
  // can hold, and 36 matches the rig's default table of 10-degree angles.
  return PassRig({"Panel rect 1 1 cells 3 3 A R X T 0 0 2", "Box rect 1 1 cells 2 2 T 1.5 0 2"}, 6, 8, nRot);
}

// The sums a step records, taken from the cells as they are now.
void ExpectStepRecordsTheCells(const PassRig& r, Long k) {
  // A step's record must match the panel's cells as they stand now. Only step 1 can be checked
  // after the pass, because the final computation repeats that step.
  const VbArray<float, 2>& sums = r.out.autoRotSums;
  for (int f = cf::HeatFlux; f <= cf::MomentAtRefPos + 2; ++f) {
    // Floats summed in i-then-j order and compared with EXPECT_EQ, so the pass must add the cells
    // in this same order to give the same bits.
    float sum = 0, largest = 0;
    for (Long i = 1; i <= 3; ++i)
      for (Long j = 1; j <= 3; ++j) {
        sum = sum + r.f(kPanel, i, j, f);
        largest = std::fmax(largest, r.f(kPanel, i, j, f));
      }
    // Heat flux keeps its largest cell, the corner maximum copies primMaxTable, fields
    // Column..SolidAngle stay zero, and every other field holds the plain sum.
    if (f == cf::HeatFlux)
      EXPECT_EQ(largest, sums(k, f));
    else if (f >= cf::Column && f <= cf::SolidAngle)
      EXPECT_EQ(0, sums(k, f)) << f;
    else if (f == cf::HeatFlowMaxCorner)
      EXPECT_EQ(static_cast<float>(r.out.primMaxTable(kPanel, f)), sums(k, f));
    else
      EXPECT_EQ(sum, sums(k, f)) << f;
  }
}

TEST(HeatFluxPass, DefaultRotationTakes36StepsAndEndsAtTheFirstAngle) {
  PassRig r = TurningPanel();
  r.prepare();
  ASSERT_EQ(kPanel, r.rig.rotPrim);
  const Vec3 built = r.rig.cells.centre(kPanel, 1, 1);
  r.options.indexPlotShown = 22;
  // Sized before the pass: column 0 holds the step count in row 0 and each step's angle in rows
  // 1..36.
  r.out.autoRotSums.redim(Bounds{0, 36}, Bounds{0, 120});
  r.heatFlux();
  EXPECT_TRUE(r.rig.port.prompts.empty());
  const VbArray<float, 2>& sums = r.out.autoRotSums;
  EXPECT_EQ(36, sums(0, 0));
  // Step k lies at 10*(k-1) degrees, so step 10 is at 90 and step 36 at 350; 360 itself is not a
  // step.
  for (Long k = 1; k <= 36; ++k) EXPECT_EQ(10.0f * (k - 1), sums(k, 0));
  // Step 10 (90 degrees): the panel stands edge-on to the thruster.
  EXPECT_LT(sums(10, cf::HeatFlux), 1e-3 * sums(1, cf::HeatFlux));
  EXPECT_GT(sums(1, cf::HeatFlux), 0);
  // Each step's cell centres: at 90 degrees the panel's y became z.
  EXPECT_NEAR(built(2), r.rotationTables.rotCellResults(10, 1, 1, 3) - 2, 1e-6);
  // The final computation is the first step's again, without a shift.
  EXPECT_EQ(built, r.rig.cells.centre(kPanel, 1, 1));
  ExpectStepRecordsTheCells(r, 1);
  // The fixed plate was computed once, the thruster not at all.
  EXPECT_GT(r.f(kBox, 1, 1, cf::HeatFlux), 0);
  EXPECT_EQ(0, r.f(PassRig::kThruster, 1, 1, cf::HeatFlux));
}

// Only plots 22, 28, 36 and 56 turn the panel, and only while it is marked. Setting rotPrimIndex
// to 0 unmarks it.
TEST(HeatFluxPass, OtherPlotsAndUnmarkedModelsDoNotTurn) {
  struct Case {
    double plot;
    bool marked;
    bool turns;
  } cases[] = {{22, true, true},  {28, true, true},  {36, true, true}, {56, true, true},  {57, true, false},
               {64, true, false}, {81, true, false}, {0, true, false}, {29, true, false}, {22, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plot << (c.marked ? " marked" : " unmarked"));
    PassRig r = TurningPanel();
    r.prepare();
    if (!c.marked) r.rig.rotation.rotPrimIndex = 0;
    r.options.indexPlotShown = c.plot;
    // Deliberately sized far too small: a turning pass must size it again to record its 4 steps
    // (0, 10, 20, 30 for 0..40 by 10).
    r.out.autoRotSums.redim(Bounds{0, 1}, Bounds{0, 1});
    r.options.rotation = RotationOption{0, 40, 10};
    r.heatFlux();
    if (c.turns) {
      EXPECT_EQ(4, r.out.autoRotSums(0, 0));
    } else {
      EXPECT_EQ(0, r.out.autoRotSums(0, 0));
      EXPECT_EQ(0, r.rotationTables.rotCellResults(1, 1, 1, 1));
    }
    // Turning or not, the panel itself is always computed.
    EXPECT_GT(r.f(kPanel, 2, 2, cf::HeatFlux), 0);
  }
}

TEST(HeatFluxPass, StepCountsFollowTheLoop) {
  struct Case {
    RotationOption option;
    Long steps;
    float lastAngle;
    bool reported;
  } cases[] = {
      {{0, 100, 30}, 4, 90, false}, {{0, 360, 7}, 52, 357, false},  {{0, 180, 40}, 5, 160, false},
      {{0, 360, 0}, 36, 350, true}, {{0, 360, -10}, 36, 350, true}, {{90, 90, 10}, 36, 350, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option.start << " " << c.option.end << " " << c.option.step);
    // 60 steps of room, so the 52 steps of the 7-degree case fit.
    PassRig r = TurningPanel(60);
    r.prepare();
    // The table gets each case's own angles so the angle check raises no box of its own. The
    // fallback cases use 10 degrees.
    for (Long k = 1; k <= 60; ++k) r.rotTable(k, 1) = (k - 1) * (c.reported ? 10.0 : c.option.step);
    r.options.indexPlotShown = 23;
    r.options.rotation = c.option;
    if (c.reported) r.rig.port.answer(MsgAnswer::Ignore);
    r.heatFlux();
    EXPECT_EQ(c.steps, r.out.autoRotSums(0, 0));
    // The pass sizes autoRotSums to exactly its step count.
    EXPECT_EQ(c.steps, r.out.autoRotSums.ubound(1));
    EXPECT_EQ(c.lastAngle, r.out.autoRotSums(c.steps, 0));
    if (c.reported) {
      ASSERT_EQ(1u, r.rig.port.prompts.size());
      const auto& w = r.rig.port.warnings;
      EXPECT_EQ(1, std::count(w.begin(), w.end(),
                              "Rotation option not usable in Heat Flux (start, end, step): 0 360 10 used"));
    } else {
      EXPECT_TRUE(r.rig.port.prompts.empty());
    }
  }
}

// rotTable(-1, 1) shifts every step's angle. It does not shift the recorded angle or the final
// computation, so both runs end with the same cells.
TEST(HeatFluxPass, ShiftTurnsTheStepsButNotTheFinalComputation) {
  PassRig plain = TurningPanel(), shifted = TurningPanel();
  for (PassRig* r : {&plain, &shifted}) {
    r->prepare();
    r->options.indexPlotShown = 22;
    r->options.rotation = RotationOption{0, 30, 15};
    for (Long k = 1; k <= 2; ++k) r->rotTable(k, 1) = 15.0 * (k - 1);
  }
  const Vec3 built = shifted.rig.cells.centre(kPanel, 1, 1);
  shifted.rotTable(-1, 1) = 15.0;
  plain.heatFlux();
  shifted.heatFlux();
  EXPECT_TRUE(shifted.rig.port.prompts.empty());
  // Shifted step 1 (0 + 15) is plain step 2 (15).
  for (int c = 1; c <= 3; ++c)
    EXPECT_EQ(plain.rotationTables.rotCellResults(2, 1, 1, c), shifted.rotationTables.rotCellResults(1, 1, 1, c));
  EXPECT_EQ(plain.out.autoRotSums(2, cf::Force + 2), shifted.out.autoRotSums(1, cf::Force + 2));
  // The record keeps the unshifted angle of step 1, which is 0 and not 15.
  EXPECT_EQ(0, shifted.out.autoRotSums(1, 0));
  EXPECT_EQ(built, shifted.rig.cells.centre(kPanel, 1, 1));
  for (int f = cf::HeatFlux; f <= cf::MomentAtRefPos + 2; ++f)
    EXPECT_EQ(plain.f(kPanel, 2, 3, f), shifted.f(kPanel, 2, 3, f)) << f;
}

TEST(HeatFluxPass, RotTableAnglesAreCheckedOncePerPass) {
  // 12.3 is no Single, yet no error; a table of other angles is one box.
  PassRig r = TurningPanel();
  r.prepare();
  r.options.indexPlotShown = 22;
  r.options.rotation = RotationOption{0, 40, 12.3};
  for (Long k = 1; k <= 4; ++k) r.rotTable(k, 1) = 12.3 * (k - 1);
  r.heatFlux();
  EXPECT_TRUE(r.rig.port.prompts.empty());
  EXPECT_EQ(4, r.out.autoRotSums(0, 0));

  PassRig wrong = TurningPanel();
  wrong.prepare();
  wrong.options.indexPlotShown = 22;
  wrong.options.rotation = RotationOption{0, 40, 10};  // the table holds 0, 10.. : steps 2..4 at 12.3.. differ
  for (Long k = 1; k <= 4; ++k) wrong.rotTable(k, 1) = 12.3 * (k - 1);
  // The critical box is answered OK; the second prompt is answered Ignore.
  wrong.rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  wrong.heatFlux();
  ASSERT_EQ(2u, wrong.rig.port.prompts.size());
  EXPECT_EQ("Error Rot% in Heat Flux", wrong.rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, wrong.rig.port.prompts[0].icon);
  ASSERT_EQ(3u, wrong.rig.port.warnings.size());
  EXPECT_EQ("Error Rot% in Heat Flux", wrong.rig.port.warnings[0]);
  EXPECT_EQ("_Error Rot% in Heat Flux", wrong.rig.port.warnings[2]);
  EXPECT_EQ(4, wrong.out.autoRotSums(0, 0));  // computed all the same
}

TEST(HeatFluxPass, StepsBeyondTheRotationResultsAreNotKept) {
  // rotCellResults holds steps 0..2 only, so steps 3 and 4 of 0..40 by 10 have nowhere to go. One
  // prompt answered Ignore covers both, and their sums are still recorded.
  PassRig r = TurningPanel(2);
  r.prepare();
  r.options.indexPlotShown = 22;
  r.options.rotation = RotationOption{0, 40, 10};
  r.rig.port.answer(MsgAnswer::Ignore);
  r.heatFlux();
  EXPECT_EQ(4, r.out.autoRotSums(0, 0));
  EXPECT_GT(r.out.autoRotSums(4, cf::HeatFlux), 0);
  ASSERT_EQ(1u, r.rig.port.prompts.size());
  EXPECT_EQ(0u, r.rig.port.prompts[0].prompt.rfind(
                    "Rotation step or cell beyond the rotation results table in Heat Flux: not kept", 0));
}

TEST(HeatFluxPass, CornerMaximaStartAfreshAtEveryPass) {
  PassRig r = TurningPanel();
  r.prepare();
  // Left over from an earlier pass: one row for a real primitive and one (50) past nPrim. Both
  // must be cleared.
  r.out.primMaxTable(kBox, cf::HeatFlowMaxCorner) = 1e9;
  r.out.primMaxTable(50, cf::HeatFlowMaxCorner) = 1e9;
  r.heatFlux();
  const double box = r.out.primMaxTable(kBox, cf::HeatFlowMaxCorner);
  EXPECT_GT(box, 0);
  EXPECT_LT(box, 1e9);
  EXPECT_EQ(0, r.out.primMaxTable(50, cf::HeatFlowMaxCorner));
  EXPECT_EQ(0, r.out.primMaxTable(PassRig::kThruster, cf::HeatFlowMaxCorner));
  float hottest = 0;
  for (Long i = 1; i <= 2; ++i)
    for (Long j = 1; j <= 2; ++j) hottest = std::fmax(hottest, r.f(kBox, i, j, cf::HeatFlux));
  // The corner maximum can exceed the largest cell flux, but never fall below it.
  EXPECT_GE(box, hottest);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(HeatFluxPass, GeometryRoundingBoxComesOncePerPass) {
  // A fine sphere marked for rotation: every rebuild meets the rounding check.
  test::PassRig r({"Ball sph 1 2 1 cells 60 60 A R X T 0 0 3"}, 60, 60);
  r.rig.port.answer(MsgAnswer::OK);  // the full build's box
  r.prepare();
  ASSERT_EQ(1u, r.rig.port.prompts.size());
  ASSERT_EQ("Error rounding", r.rig.port.prompts[0].title);
  // Cleared so that only the pass's own log lines are counted.
  r.rig.port.warnings.clear();
  r.options.indexPlotShown = 22;
  r.options.rotation = RotationOption{0, 40, 10};
  r.rig.port.answer(MsgAnswer::OK);
  r.heatFlux();
  // The pass adds one box, for its first rebuild.
  ASSERT_EQ(2u, r.rig.port.prompts.size());
  EXPECT_EQ("Error rounding", r.rig.port.prompts[1].title);
  // The four later rebuilds only log it.
  Long logged = 0;
  // The log names the line (the rig's thruster is line 1) as the box does.
  for (const Text& w : r.rig.port.warnings)
    logged += w.rfind("_line 2 (Ball): small error rounding in Geometry", 0) == 0;
  EXPECT_EQ(4, logged);
}

TEST(HeatFluxPass, StepsBeyondTheRotationWeightTableAreReportedOnce) {
  // 0.5 degree steps: 720 steps, the rotation-weight table ends at step 360.
  test::PassRig r({"Panel rect 1 1 cells 1 1 A R X T 0 0 2"}, 6, 8, 720);
  r.prepare();
  r.options.indexPlotShown = 22;
  r.options.rotation = RotationOption{0, 360, 0.5};
  // Only steps 1..360 get table angles. Steps 361..720 lie beyond the weight table.
  for (Long k = 1; k <= 360; ++k) r.rotTable(k, 1) = 0.5 * (k - 1);
  r.rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  r.heatFlux();
  EXPECT_EQ(720, r.out.autoRotSums(0, 0));
  EXPECT_GT(r.out.autoRotSums(720, cf::Force + 2), 0);
  ASSERT_EQ(2u, r.rig.port.prompts.size());
  EXPECT_EQ("Error fautea_SpaceApplicationEffectHEATFLUX ", r.rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Information, r.rig.port.prompts[0].icon);
  EXPECT_EQ("Error fautea_SpaceApplicationEffectHEATFLUX", r.rig.port.prompts[1].title);
  // Of the 360 steps past the table, one is boxed and the other 359 are logged.
  EXPECT_EQ(359u, r.rig.port.warnings.size());  // the other steps only logged
}

}  // namespace
}  // namespace qel
