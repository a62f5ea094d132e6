// The sputtering pass: the nominal pass, the rotating primitive over the Rot%
// table's steps with its per-step stores and true averages, the caption, the
// redeposition memory's extremes, the cleaning pass and the net
// redeposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/effects/sputtering_one_primitive.h"
#include "numerics/number_format.h"
#include "numerics/vb_text.h"
#include "sputtering_pass_rig.h"

namespace qel {
namespace {

namespace cf = cellfield;
using test::SputterPassRig;

constexpr Long kBox = 2, kPanel = 3;

// A fixed plate beside the axis, then a panel above the thruster turning about X.
std::unique_ptr<SputterPassRig> TurningPanel(const char* panel = "Panel rect 1 1 cells 3 3 A R X T 0 0 2",
                                             Long maxN = 8) {
  auto r =
      std::make_unique<SputterPassRig>(std::vector<const char*>{"Box rect 1 1 cells 2 2 T 1.5 0 2", panel}, maxN, maxN);
  return r;
}

// The erosion of the panel's cells as the one-primitive sputtering gives it
// with the cell fields the pass kept for step k.
std::vector<float> RateFromSnapshot(const SputterPassRig& done, Long k, Long nx, Long ny) {
  auto fresh = TurningPanel();
  fresh->prepare();
  CellTable& t = fresh->rig.cells;
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j) {
      for (int f : {1, 2, 3, 4, 5, 6, 7, 9, 10, 15, 16, 20, 61})
        t.set(kPanel, i, j, f, done.rotationTables.rotCellResults(k, i, j, f));
      t.set(kPanel, i, j, cf::Sputtering, 0);
    }
  SputterMaterial al;
  al.rowCount.redim(Bounds{1, 2});
  al.table.redim(Bounds{1, 2}, Bounds{0, 2}, Bounds{1, 5});
  for (int g = 1; g <= 2; ++g) {
    al.rowCount(g) = 2;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c) al.table(g, r, c) = fresh->materials.matProp(1, 8 + c + 5 * (r - 1) + 40 * (g - 1));
  }
  al.molarMass = 26.98;
  al.density = 2700;
  SputterMaterial none;
  SputterPassContext context(fresh->rig.env, fresh->database);
  const SputterPrimitive prim{kPanel, kPanel, al, none, 0};
  a_SpaceApplicationEffectSPUTTERINGonePrimitive(context, t, ThrusterRecord(fresh->thruster.td), prim,
                                                 SputterCellOptions{}, test::kPassPhysics);
  std::vector<float> rates;
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j) rates.push_back(t(kPanel, i, j, cf::Sputtering));
  return rates;
}

TEST(SputteringPass, NominalPassComputesEveryPrimitiveButTheThruster) {
  struct Case {
    double plot;
    double rotPrim;
    Long rotPrimAfter;  // the driver's index after the call
    bool turned;
  } cases[] = {{19, 1, kPanel, true}, {22, 1, 0, false}, {13, 0, 0, false}, {19, 0, kPanel, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plot " << c.plot << " rotPrim " << c.rotPrim);
    auto r = TurningPanel();
    r->evenTurn(0, 90);
    r->prepare();
    r->options.rotPrim = c.rotPrim;
    r->plot(c.plot);
    r->rig.cells.set(SputterPassRig::kThruster, 1, 1, cf::Sputtering, 7);
    r->sputter();
    EXPECT_TRUE(r->rig.port.prompts.empty());
    EXPECT_EQ(c.rotPrimAfter, r->rig.rotPrim);
    EXPECT_EQ(7, r->f(SputterPassRig::kThruster, 1, 1, cf::Sputtering));
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) EXPECT_GT(r->f(kBox, i, j, cf::Sputtering), 0);
    EXPECT_GT(r->f(kPanel, 2, 2, cf::Sputtering), 0);
    EXPECT_EQ(c.turned ? 4 : 0, r->rotationTables.rotCellResults(0, 0, 0, 3));
  }
}

// A Rot% table of four steps: the step count, the angles, each step's
// weighted rate and snapshot, the turn's sum, and the centres of the
// automatically rotating panel.
TEST(SputteringPass, FourStepRotTable) {
  const std::vector<double> weights{0.1, 0.2, 0.3, 0.4};
  auto r = TurningPanel();
  r->rotPercent({0, 90, 180, 270}, weights);
  r->prepare();
  const Vec3 nominal = r->rig.cells.centre(kPanel, 1, 1);
  r->plot(19);
  const int pumpsBefore = r->rig.port.pumps;
  r->sputter();
  EXPECT_TRUE(r->rig.port.prompts.empty());
  EXPECT_EQ(4, r->rig.port.pumps - pumpsBefore);  // once per step
  const StepCellTable<4>& rc = r->rotationTables.rotCellResults;
  EXPECT_EQ(4, rc(0, 0, 0, 3));
  EXPECT_EQ(3, rc(0, 0, 0, 1));
  EXPECT_EQ(3, rc(0, 0, 0, 2));
  std::vector<float> sums(9, 0.0f);
  float largest = 0;
  for (Long i = 1; i <= 3; ++i)
    for (Long j = 1; j <= 3; ++j) largest = std::max(largest, r->f(kPanel, i, j, cf::Sputtering));
  ASSERT_GT(largest, 0);
  for (Long k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(90.0f * static_cast<float>(k - 1), rc(k, 0, 0, 0));
    // The panel turned about X: y and z of the first cell's centre.
    const double a = 90.0 * static_cast<double>(k - 1) * 0.017453292519943295;
    EXPECT_NEAR(nominal(2) * std::cos(a) - (nominal(3) - 2) * std::sin(a), rc(k, 1, 1, 2), 1e-5);
    EXPECT_NEAR(2 + nominal(2) * std::sin(a) + (nominal(3) - 2) * std::cos(a), rc(k, 1, 1, 3), 1e-5);
    const std::vector<float> rates = RateFromSnapshot(*r, k, 3, 3);
    std::size_t n = 0;
    for (Long i = 1; i <= 3; ++i)
      for (Long j = 1; j <= 3; ++j, ++n) {
        // The step's rate is the accumulated field less its value before the
        // step: a rate far below the sum so far is lost in it.
        EXPECT_NEAR(rates[n] * weights[static_cast<std::size_t>(k - 1)], rc(k, i, j, 0), 1e-6 * largest);
        sums[n] = sums[n] + rc(k, i, j, 0);
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(rc(k, i, j, c), r->rotationTables.rotCellVec(k, i, j, c, 1));
      }
  }
  EXPECT_EQ(3, r->rotationTables.rotCellVec(0, 0, 0, 1, 1));
  // The true average: the weighted steps summed, in field 19 and step 0.
  std::size_t n = 0;
  for (Long i = 1; i <= 3; ++i)
    for (Long j = 1; j <= 3; ++j, ++n) {
      EXPECT_EQ(sums[n], r->f(kPanel, i, j, cf::Sputtering));
      EXPECT_EQ(sums[n], rc(0, i, j, 0));
    }
  // Back at the nominal position.
  EXPECT_EQ(nominal, r->rig.cells.centre(kPanel, 1, 1));
}

// Two steps weighted 0.25 and 0.75: the average is 0.25 r1 + 0.75 r2 with no
// division, and the caption gives its range and the largest in um/h.
TEST(SputteringPass, TurnAverageAndCaption) {
  auto r = TurningPanel();
  r->rotPercent({0, 180}, {0.25, 0.75});
  r->prepare();
  r->plot(19);
  r->sputter();
  const StepCellTable<4>& rc = r->rotationTables.rotCellResults;
  double lowest = r->f(kPanel, 1, 1, cf::Sputtering), highest = 0;
  for (Long i = 1; i <= 3; ++i)
    for (Long j = 1; j <= 3; ++j) {
      const std::vector<float> r1 = RateFromSnapshot(*r, 1, 3, 3), r2 = RateFromSnapshot(*r, 2, 3, 3);
      const std::size_t n = static_cast<std::size_t>((i - 1) * 3 + (j - 1));
      const float expected = static_cast<float>(static_cast<float>(r1[n] * 0.25) + static_cast<float>(r2[n] * 0.75));
      EXPECT_FLOAT_EQ(expected, r->f(kPanel, i, j, cf::Sputtering));
      EXPECT_EQ(rc(1, i, j, 0) + rc(2, i, j, 0), r->f(kPanel, i, j, cf::Sputtering));
      const double v = r->f(kPanel, i, j, cf::Sputtering);
      if (highest < v) highest = v;
      if (lowest > v) lowest = v;
    }
  Env& env = r->rig.env;
  const Text caption = "  (Average/Rotations  R " + FormatSig(env, lowest, 3) + " to " + FormatSig(env, highest, 3) +
                       " i.e. " + FormatSig(env, highest * 1000000 * 3600, 2) + " \xB5m/h ) ";
  EXPECT_EQ(caption, r->processText.substr(0, caption.size()));
  EXPECT_NE(Text::npos, r->processText.find("shadow"));
}

// Step counts follow the real loop, floor((360 - 0.001 - start) / step) + 1;
// a memory sized otherwise is reported after the steps.
TEST(SputteringPass, StepCountsFollowTheLoop) {
  struct Case {
    double start, step;
    Long nRot;  // the memory's steps
    Long steps;
    bool reported;
  } cases[] = {{0, 10, 36, 36, false}, {5, 10, 36, 36, false}, {0, 7, 52, 52, false}, {0, 7, 51, 51, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.step << " in " << c.nRot);
    auto r = TurningPanel("Panel rect 1 1 cells 2 2 A R X T 0 0 2");
    r->evenTurn(c.start, c.step, c.nRot);
    r->prepare();
    r->plot(19);
    if (c.reported) {
      r->rig.port.answer(MsgAnswer::OK);      // the step's subscript box
      r->rig.port.answer(MsgAnswer::Ignore);  // its error box, then silenced
      r->rig.port.answer(MsgAnswer::OK);      // "Error nb rotation steps"
      r->rig.port.answer(MsgAnswer::Retry);   // the abort prompt
    }
    r->sputter();
    const Long stored = std::min(c.steps, c.nRot);
    EXPECT_EQ(static_cast<float>(c.start + c.step * static_cast<double>(stored - 1)),
              r->rotationTables.rotCellResults(stored, 0, 0, 0));
    const bool asked = !r->rig.port.prompts.empty();
    EXPECT_EQ(c.reported, asked);
    if (c.reported) {
      ASSERT_LE(3u, r->rig.port.prompts.size());
      EXPECT_EQ("Error nb rotation steps", r->rig.port.prompts[2].prompt);
    }
  }
}

// The loop's angle against the table's, with a tolerance of 1e-4 degree: one
// box per call naming the step and both angles; Ignore also silences the
// pass's error box.
TEST(SputteringPass, RotTableAngleCheck) {
  struct Case {
    double angle3;
    bool asked;
  } cases[] = {{180, false}, {180.00005, false}, {181, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle3);
    auto r = TurningPanel("Panel rect 1 1 cells 2 2 A R X T 0 0 2");
    r->rotPercent({0, 90, c.angle3, c.angle3 + 90}, {0.25, 0.25, 0.25, 0.25});
    r->prepare();
    r->plot(19);
    if (c.asked) r->rig.port.answer(MsgAnswer::Ignore);
    r->sputter();
    if (!c.asked) {
      EXPECT_TRUE(r->rig.port.prompts.empty());
      continue;
    }
    ASSERT_EQ(1u, r->rig.port.prompts.size());
    EXPECT_EQ("Error Rot% in Sputtering", r->rig.port.prompts[0].title);
    EXPECT_EQ("Rotation step 3: the Rot% table gives the angle 181, the rotation loop 180",
              r->rig.port.prompts[0].prompt);
    ASSERT_FALSE(r->rig.port.warnings.empty());
    EXPECT_EQ("_Error Rot% in Sputtering: Rotation step 4: the Rot% table gives the angle 271, the rotation loop 270",
              r->rig.port.warnings.front());
  }
}

// A rotating primitive beyond the 72 cells the memories keep per side: both
// boxes and one abort prompt, the stores clamped, and every cell's average
// formed all the same.
TEST(SputteringPass, CellsBeyondTheMemoryAreAveragedButNotStored) {
  auto r = TurningPanel("Panel rect 1 1 cells 74 73 A R X T 0 0 2", 74);
  r->rotPercent({0, 180}, {0.5, 0.5});
  r->prepare(false);
  r->plot(19);
  r->rig.port.answer(MsgAnswer::OK);
  r->rig.port.answer(MsgAnswer::OK);
  r->rig.port.answer(MsgAnswer::Retry);
  r->sputter();
  const auto& prompts = r->rig.port.prompts;
  ASSERT_EQ(3u, prompts.size());
  EXPECT_EQ(
      "The number of  elements  on X of the rotating primitive is= 74, which is higher than the limit = 72. Results "
      "will be truncated................... See Dravik for update. ",
      prompts[0].prompt);
  EXPECT_EQ(" Update required", prompts[0].title);
  EXPECT_EQ(MsgIcon::Critical, prompts[0].icon);
  EXPECT_EQ(
      "The number of  elements  on Y of the rotating primitive is= 73, which is higher than the limit = 72. Results "
      "will be truncated................... See Dravik for update",
      prompts[1].prompt);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, prompts[2].buttons);
  const StepCellTable<4>& rc = r->rotationTables.rotCellResults;
  EXPECT_EQ(72, rc(0, 0, 0, 1));
  EXPECT_EQ(72, rc(0, 0, 0, 2));
  EXPECT_GT(rc(2, 72, 72, 0), 0);  // facing the thruster at 180 degrees
  // The last cells: no step memory, the average of the turn all the same.
  const float last = r->f(kPanel, 74, 73, cf::Sputtering);
  EXPECT_GT(last, 0);
  EXPECT_NEAR(r->f(kPanel, 73, 73, cf::Sputtering), last, 0.05 * last);
}

// A header giving more cells than the cell table holds: the turn keeps to
// the table with one subscript box, repeats to the log, and the primitive
// ends at its nominal position; so it does after an Abort in a step.
TEST(SputteringPass, RotatingPrimitiveGoesBackWhateverAStepMeets) {
  {
    auto r = TurningPanel("Panel rect 1 1 cells 8 3 A R X T 0 0 2");
    r->rotPercent({0, 90, 180, 270}, {0.25, 0.25, 0.25, 0.25});
    r->prepare();
    const Vec3 nominal = r->rig.cells.centre(kPanel, 1, 1);
    // Whole cells for the other readers, one more than the table for the turn.
    r->rig.cells.set(kPanel, 0, 0, headerfield::Nx, 8.6f);
    r->plot(19);
    r->rig.port.answer(MsgAnswer::OK);
    r->rig.port.answer(MsgAnswer::Ignore);
    r->sputter();
    const auto& prompts = r->rig.port.prompts;
    ASSERT_EQ(2u, prompts.size());
    EXPECT_EQ("Error fautea_SpaceApplicationEffectSPUTTERING ", prompts[0].prompt);
    EXPECT_EQ("Subscript out of range", prompts[1].prompt);
    EXPECT_EQ("Error fautea_SpaceApplicationEffectSPUTTERING", prompts[1].title);
    EXPECT_TRUE(r->rig.port.warnings.empty());
    EXPECT_EQ(4, r->rotationTables.rotCellResults(0, 0, 0, 3));
    EXPECT_EQ(nominal, r->rig.cells.centre(kPanel, 1, 1));
  }
  {
    auto r = TurningPanel();
    r->rotPercent({0, 90, 181, 271}, {0.25, 0.25, 0.25, 0.25});
    r->prepare();
    const Vec3 nominal = r->rig.cells.centre(kPanel, 1, 1);
    r->plot(19);
    r->rig.port.answer(MsgAnswer::Abort);
    EXPECT_THROW(r->sputter(), AbortRequested);
    EXPECT_EQ(180.0f, r->rotationTables.rotCellResults(3, 0, 0, 0));
    EXPECT_EQ(nominal, r->rig.cells.centre(kPanel, 1, 1));
  }
}

// A step of 0 or less reaches no loop: one line in the log with its
// small-error box, no event pump.
TEST(SputteringPass, NoUsableStep) {
  for (double step : {0.0, -10.0}) {
    SCOPED_TRACE(step);
    auto r = TurningPanel();
    r->rotPercent({0}, {1}, 0);
    r->rotationTables.rotStep = step;
    r->prepare();
    r->plot(19);
    r->rig.port.answer(MsgAnswer::Ignore);
    const int pumpsBefore = r->rig.port.pumps;
    r->sputter();
    EXPECT_EQ(0, r->rig.port.pumps - pumpsBefore);
    ASSERT_EQ(1u, r->rig.port.prompts.size());
    EXPECT_EQ("Petite erreur", r->rig.port.prompts[0].title);
    EXPECT_EQ(0u, r->rig.port.prompts[0].prompt.find("Rot% steps not usable in Sputtering: no rotation step computed"));
    EXPECT_EQ(std::vector<Text>{"Rot% steps not usable in Sputtering: no rotation step computed"},
              r->rig.port.warnings);
    EXPECT_EQ(0, r->rotationTables.rotCellResults(0, 0, 0, 3));
  }
}

// The set-up's boxes on a redeposition plot: 45 primitives, one of 40 x 10
// cells, six model materials. The two truncation boxes come once, not at the
// next call, and again after an update is requested; the material box and
// its abort prompt come at each call, and five materials go on.
TEST(SputteringPass, SetUpBoxes) {
  std::vector<std::string> names{"Wide rect 4 1 cells 40 10 T 0 3 4"};
  for (int n = 2; n <= 44; ++n) names.push_back("P" + std::to_string(n) + " rect 0.1 0.1 cells 1 1 T " +
                                                std::to_string(0.2 * n - 4.5) + " 0 3");
  std::vector<const char*> lines;
  for (const std::string& n : names) lines.push_back(n.c_str());
  SputterPassRig r(lines, 40, 10);
  ASSERT_EQ(45, r.rig.nPrim);
  r.setMaterials({{"Al", 2700, 26.98, 2, 0.5},
                  {"Cu", 8960, 63.55, 3, 0.25},
                  {"Ag", 10490, 107.87, 4, 1},
                  {"Au", 19300, 196.97, 4, 1},
                  {"Ti", 4500, 47.87, 1, 1},
                  {"Mo", 10200, 95.95, 2, 1}});
  r.setModelMaterials({"Al", "Cu", "Ag", "Au", "Ti", "Mo"});
  r.evenTurn(0, 90);
  r.prepare(false);
  r.plot(90);
  const Text material = "too many material for the redeposition, update needed, see Tavrin";
  struct Call {
    double updateRequested;
    bool truncationShown;
  } calls[] = {{0, true}, {0, false}, {1, true}};
  for (const Call& c : calls) {
    SCOPED_TRACE(c.updateRequested);
    r.rig.port.prompts.clear();
    r.options.updateRequested = c.updateRequested;
    if (c.truncationShown) r.rig.port.answer(MsgAnswer::OK);
    r.rig.port.answer(MsgAnswer::OK);
    r.rig.port.answer(MsgAnswer::Retry);
    if (c.truncationShown) r.rig.port.answer(MsgAnswer::OK);
    r.rig.cells.set(2, 1, 1, cf::NetRedeposition + 5, 7);  // a sixth material's net field
    r.sputter();
    const auto& prompts = r.rig.port.prompts;
    ASSERT_EQ(c.truncationShown ? 4u : 2u, prompts.size());
    std::size_t n = 0;
    if (c.truncationShown) {
      EXPECT_EQ("Wish good luck to see if any", prompts[n].title);
      EXPECT_EQ("Truncation of redeposition live memory to40 primitives  instead of 45 required by the current model",
                prompts[n].prompt);
      EXPECT_EQ(MsgIcon::Information, prompts[n].icon);
      EXPECT_EQ(MsgButtons::OK, prompts[n++].buttons);
    }
    EXPECT_EQ("Can be critical", prompts[n].title);
    EXPECT_EQ(material, prompts[n].prompt);
    EXPECT_EQ(MsgIcon::Critical, prompts[n++].icon);
    EXPECT_EQ("Do you want to abort? See Tavrin if the error cannot be solved ", prompts[n].prompt);
    EXPECT_EQ(MsgButtons::AbortRetryIgnore, prompts[n++].buttons);
    if (c.truncationShown) {
      EXPECT_EQ("Wish good luck to see if any", prompts[n].title);
      EXPECT_EQ("Truncation of redeposition live memory to32 elements  instead of 40 or 10 required by the current model",
                prompts[n].prompt);
      EXPECT_EQ(MsgIcon::Information, prompts[n].icon);
    }
    // Five materials: the sixth's fields are left alone.
    EXPECT_EQ(7, r.f(2, 1, 1, cf::NetRedeposition + 5));
  }
}

// A run-time error inside the pass (a Rot% table two steps short) answered
// Abort: the empty line in the log with its small-error question, whose
// Ignore lets the pass go on; the repeats only logged, the turn completed.
TEST(SputteringPass, OwnHandlerAbortGoesOnThroughTheWarning) {
  auto r = TurningPanel();
  r->rotPercent({0, 90, 180, 270}, {0.25, 0.25, 0.25, 0.25});
  VbArray<Variant, 2> shorter{Bounds{-1, 2}, Bounds{1, 2}};
  for (Long k = -1; k <= 2; ++k)
    for (Long c = 1; c <= 2; ++c) shorter(k, c) = r->rotTable(k, c);
  r->rotTable = shorter;
  r->prepare();
  const Vec3 nominal = r->rig.cells.centre(kPanel, 1, 1);
  r->plot(19);
  r->rig.port.answer(MsgAnswer::OK);      // the subscript notice
  r->rig.port.answer(MsgAnswer::Abort);   // the error box
  r->rig.port.answer(MsgAnswer::Ignore);  // the small-error question
  r->sputter();
  const auto& prompts = r->rig.port.prompts;
  ASSERT_EQ(3u, prompts.size());
  EXPECT_EQ("Error fautea_SpaceApplicationEffectSPUTTERING ", prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Information, prompts[0].icon);
  EXPECT_EQ("Subscript out of range", prompts[1].prompt);
  EXPECT_EQ("Error fautea_SpaceApplicationEffectSPUTTERING", prompts[1].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, prompts[1].buttons);
  EXPECT_EQ("Petite erreur", prompts[2].title);
  EXPECT_EQ(0u, prompts[2].prompt.find(Text(kCrLf) + "Une petite erreur"));
  const auto& log = r->rig.port.warnings;
  ASSERT_LT(1u, log.size());
  EXPECT_EQ("", log[0]);
  for (std::size_t n = 1; n < log.size(); ++n)
    EXPECT_EQ("_Error fautea_SpaceApplicationEffectSPUTTERING Subscript out of range", log[n]);
  const StepCellTable<4>& rc = r->rotationTables.rotCellResults;
  EXPECT_EQ(4, rc(0, 0, 0, 3));
  EXPECT_EQ(270.0f, rc(4, 0, 0, 0));
  EXPECT_GT(r->f(kPanel, 2, 2, cf::Sputtering), 0);
  EXPECT_EQ(nominal, r->rig.cells.centre(kPanel, 1, 1));
}

}  // namespace
}  // namespace qel
