// The material sputtered off one primitive and landing on the others: the
// rate of one pair, the two-sided split, self-reception, the memory's
// bounds, the received materials, the turning receiver, and the material data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "redep_rig.h"

namespace qel {
namespace {

using test::RedepRig;
namespace cf = cellfield;

constexpr double kPi = 3.141592653589793;
const Text kImRedep1 = "Problem in ImRedep1  see tavrin";
const Text kNotConvex = "The rotating primitive is not convexe: Case not processed, see tavrin";
const Text kAbortPrompt = "Do you want to abort? See Tavrin if the error cannot be solved ";

// An emitting cell of area 1E-4 m2, normal +z, beta 1.
void ExampleEmitter(RedepRig& rig, Long p = 1) {
  rig.header(p, 1, 1);
  rig.cell(p, 1, 1, Vec3(0, 0, 0), Vec3(0, 0, 1));
}

struct PairCase {
  const char* name;
  Vec3 centre, normal;  // of the receiving cell
  double rate;          // of the emitting cell
  bool thrusterReceives;
  double expected;
};

TEST(RedepositionPair, RateOfOnePairFollowsTheCosineLawAndItsAngleTests) {
  const PairCase cases[] = {
      {"on the normal, facing", Vec3(0, 0, 1), Vec3(0, 0, -1), 1e-10, false, 1e-14 / kPi},
      {"turned away", Vec3(0, 0, 1), Vec3(0, 0, 1), 1e-10, false, 0},
      {"behind the emitter's plane", Vec3(0, 0, -1), Vec3(0, 0, 1), 1e-10, false, 0},
      {"at exactly 90 degrees", Vec3(1, 0, 0), Vec3(-1, 0, 0), 1e-10, false, 0},
      {"a cell that does not sputter", Vec3(0, 0, 1), Vec3(0, 0, -1), 0, false, 0},
      {"the thruster", Vec3(0, 0, 1), Vec3(0, 0, -1), 1e-10, true, 0},
  };
  for (const PairCase& c : cases) {
    // Whatever the material: its atomic volume divides and multiplies.
    for (const char* material : {"Al", "Cu"}) {
      SCOPED_TRACE(std::string(c.name) + " " + material);
      RedepRig rig(2, 2, 1);
      ExampleEmitter(rig);
      rig.header(2, 1, 1);
      rig.cell(2, 1, 1, c.centre, c.normal);
      if (c.thrusterReceives) rig.model.thrPrim = 2;
      rig.emitAll(1, c.rate);
      rig.redeposit(1, material);
      const Long slot = Text(material) == "Al" ? 1 : 2;
      const float field = rig.f(2, 1, 1, cf::Redeposition + static_cast<int>(slot) - 1);
      EXPECT_NEAR(field, c.expected, 1e-6 * c.expected);
      EXPECT_EQ(rig.live(0, 1, 1, slot, 2), field);
      if (c.expected > 0) {
        EXPECT_NEAR(field, 3.183E-15, 0.0005E-15);
      }
      EXPECT_TRUE(rig.port.prompts.empty());
    }
  }
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Receivers grazing the emitter's plane, or seeing the emitter at a grazing
// angle, near the angle tests' limit: the parallel loop, which computes the
// angle only near 90 degrees, decides as the plain loop.
TEST(RedepositionPair, GrazingPairsAreDecidedAsThePlainLoopDecidesThem) {
  for (double cosine : {-1e-9, 1e-17, 1e-12, 1e-7, 9.9e-7, 1e-6, 1.1e-6, 1e-3}) {
    for (bool grazingReceiver : {false, true}) {
      SCOPED_TRACE(testing::Message() << cosine << (grazingReceiver ? " at the receiver" : " at the emitter"));
      const double sine = std::sqrt(1 - cosine * cosine);
      float field[2] = {0, 0};
      for (bool plainLoop : {false, true}) {
        RedepRig rig(2, 1, 1);
        ExampleEmitter(rig);
        rig.header(2, 1, 1);
        if (grazingReceiver)
          rig.cell(2, 1, 1, Vec3(0, 0, 1), Vec3(sine, 0, -cosine));
        else
          rig.cell(2, 1, 1, Vec3(sine, 0, cosine), Vec3(-sine, 0, -cosine));
        rig.options.plainLoop = plainLoop;
        rig.emitAll(1, 1e-10);
        rig.redeposit(1, "Al");
        field[plainLoop] = rig.f(2, 1, 1, cf::Redeposition);
      }
      EXPECT_TRUE(SameBits(field[0], field[1])) << field[0] << " " << field[1];
      if (cosine >= 1e-6) {
        EXPECT_GT(field[0], 0);
      }
      if (cosine <= 0) {
        EXPECT_EQ(field[0], 0);
      }
    }
  }
}

struct SplitCase {
  const char* name;
  double type;
  std::vector<Long> emittingRows;  // rows j of the 1 x 6 emitter that sputter
  bool receivesA, receivesB;
};

// Two materials a|b: the type-15 rectangle's cells j > Ny / 2 emit b; any
// other type emits a from every cell and never looks b up.
TEST(RedepositionSplit, TwoSidedRectangleEmitsItsSecondMaterialFromItsUpperHalf) {
  const SplitCase cases[] = {
      {"type 15, lower half", 15, {1, 2, 3}, true, false},  {"type 15, upper half", 15, {4, 5, 6}, false, true},
      {"type 15.5, both halves", 15.5, {3, 4}, true, true}, {"type 16, both halves", 16, {1, 6}, true, false},
      {"type 1, upper half", 1, {4, 5, 6}, true, false},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RedepRig rig(2, 6, 1);
    rig.setMaterials({{"a", 2700, 26.98}, {"b", 8960, 63.55}});
    rig.setModelMaterials({"a", "b"});
    rig.header(1, 1, 6, c.type);
    for (Long j = 1; j <= 6; ++j) rig.cell(1, 1, j, Vec3(0, 0.01 * j, 0), Vec3(0, 0, 1));
    rig.header(2, 1, 1);
    rig.cell(2, 1, 1, Vec3(0, 0.035, 1), Vec3(0, 0, -1));
    rig.emitAll(1, 0);
    for (Long j : c.emittingRows) rig.emitRate(1, j) = 1e-10;
    rig.redeposit(1, "a|b");
    EXPECT_EQ(rig.f(2, 1, 1, cf::Redeposition) > 0, c.receivesA);
    EXPECT_EQ(rig.f(2, 1, 1, cf::Redeposition + 1) > 0, c.receivesB);
    // The second material's values in use go back to the first's.
    EXPECT_EQ(rig.material.molarMassUsed, 26.98);
    EXPECT_EQ(rig.material.matDensityUsed, 2700);
  }
}

TEST(RedepositionSplit, OtherTypesDoNotLookTheSecondMaterialUp) {
  RedepRig rig(2, 6, 1);
  rig.setMaterials({{"a", 2700, 26.98}, {"b", 8960, 63.55}});
  rig.setModelMaterials({"a"});  // b is not a model material
  rig.header(1, 1, 6, 1);
  for (Long j = 1; j <= 6; ++j) rig.cell(1, 1, j, Vec3(0, 0.01 * j, 0), Vec3(0, 0, 1));
  rig.header(2, 1, 1);
  rig.cell(2, 1, 1, Vec3(0, 0.035, 1), Vec3(0, 0, -1));
  rig.emitAll(1, 1e-10);
  rig.redeposit(1, "a|b");
  EXPECT_GT(rig.f(2, 1, 1, cf::Redeposition), 0);
  EXPECT_TRUE(rig.port.prompts.empty());
}

struct SelfCase {
  double type;
  bool receivesItsOwn;
};

// Two cells of one primitive facing each other, and each cell paired with
// itself (distance 0, skipped).
TEST(RedepositionSelf, OnlyConesSpheresEllipsoidsAndParaboloidsReceiveTheirOwnMaterial) {
  for (const SelfCase& c : {SelfCase{1, false}, SelfCase{4, true}, SelfCase{5, true}, SelfCase{7, false},
                            SelfCase{15, false}, SelfCase{4.5, false}}) {
    SCOPED_TRACE(c.type);
    RedepRig rig(1, 2, 1);
    rig.header(1, 2, 1, c.type);
    rig.cell(1, 1, 1, Vec3(0, 0, 0), Vec3(1, 0, 0));
    rig.cell(1, 2, 1, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    rig.emitAll(1, 1e-10);
    rig.redeposit(1, "Al");
    for (Long i = 1; i <= 2; ++i) {
      const float v = rig.f(1, i, 1, cf::Redeposition);
      EXPECT_FALSE(std::isnan(v));
      if (c.receivesItsOwn)
        EXPECT_NEAR(v, 1e-14 / kPi, 1e-20);
      else
        EXPECT_EQ(v, 0);
    }
  }
}

// The rotating primitive cannot receive its own material: one box and one
// prompt in the pass's call, later emitters and steps only logged.
TEST(RedepositionSelf, RotatingConeIsReportedOncePerPassCall) {
  RedepRig rig(1, 2, 2);
  rig.model.rotPrimIndex = 1;
  rig.model.rotSteps = 2;
  rig.header(1, 2, 1, 4);
  rig.cell(1, 1, 1, Vec3(0, 0, 0), Vec3(1, 0, 0));
  rig.cell(1, 2, 1, Vec3(1, 0, 0), Vec3(-1, 0, 0));
  rig.emitAll(1, 1e-10);
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.redeposit(1, "Al", 1, false);
  rig.redepositAgain(1, 2, false);
  ASSERT_EQ(rig.port.boxTexts(), (std::vector<Text>{kNotConvex, kAbortPrompt}));
  EXPECT_EQ(rig.port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(rig.port.warnings, std::vector<Text>{"_" + kNotConvex});
  EXPECT_EQ(rig.f(1, 1, 1, cf::Redeposition), 0);
  EXPECT_EQ(rig.f(1, 2, 1, cf::Redeposition), 0);
}

// A receiver of 40 x 10 cells, one at index 41 and a model of seven
// materials: the live memory keeps cells 1..32, primitives 1..40 and
// materials 1..5; the fields take every cell and primitive.
TEST(RedepositionBounds, LiveMemoryKeepsCells32Primitives40AndMaterials5) {
  struct Case {
    const char* name;
    Long receiver, nx;
    const char* material;
    bool fields, live;
  };
  const Case cases[] = {
      {"40 x 10 cells", 2, 40, "Al", true, true},
      {"primitive 41", 41, 4, "Al", true, false},
      {"sixth material", 2, 4, "F", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RedepRig rig(41, 40, 1);
    rig.setMaterials({{"A", 1, 1}, {"B", 1, 1}, {"C", 1, 1}, {"D", 1, 1}, {"Al", 2700, 26.98}, {"F", 2, 3}});
    rig.setModelMaterials({"A", "B", "C", "D", "Al", "F", "G"});
    ExampleEmitter(rig);
    for (Long p = 2; p <= 40; ++p) rig.header(p, 0, 0);
    rig.plate(c.receiver, c.nx, 2, -0.5, -0.5, 1, 0.01, -1);
    rig.emitAll(1, 1e-10);
    rig.redeposit(1, c.material);
    const Long slot = Text(c.material) == "Al" ? 5 : 6;
    const Long last = std::min<Long>(c.nx, 40);
    float fieldSum = 0;
    for (int f = cf::Redeposition; f <= cf::Redeposition + 4; ++f)
      fieldSum += rig.f(c.receiver, last, 1, f) + rig.f(c.receiver, 1, 1, f);
    fieldSum += rig.f(c.receiver, 1, 1, cf::Cleaning);
    EXPECT_EQ(fieldSum > 0, c.fields);
    // The memory holds cells 1..32 of primitives 1..40 (here 40 has no cells).
    const Long q = std::min<Long>(c.receiver, 40);
    EXPECT_EQ(rig.live(0, std::min<Long>(c.nx, 32), 1, std::min<Long>(slot, 5), q) > 0, c.live);
    EXPECT_EQ(rig.live(0, 1, 1, 6, q), 0);  // the first material's cleaning slot
  }
}

// Received materials in the order first received, once each; a primitive
// that got nothing lists nothing; the extremes of the step follow.
TEST(RedepositionReceived, MaterialsAreListedInTheOrderFirstReceived) {
  RedepRig rig(4, 2, 1);
  rig.setMaterials({{"Al", 2700, 26.98}, {"Cu", 8960, 63.55}, {"Ag", 10490, 107.87}});
  rig.setModelMaterials({"Al", "Cu", "Ag"});
  rig.state.received.add(3, "Al");  // an earlier emitter
  for (Long p = 1; p <= 4; ++p) rig.rotation.redepStep(0, 1, 1, p) = 1e31f;
  for (Long p = 1; p <= 4; ++p)
    for (Long s = 2; s <= 3; ++s) rig.rotation.redepStep(0, 1, s, p) = 1e31f;
  rig.plate(1, 2, 2, -0.01, -0.01, 0, 0.01, 1);   // emits upwards onto 3
  rig.plate(2, 2, 2, -0.01, -0.01, 2, 0.01, -1);  // emits downwards onto 3 and 1
  rig.plate(3, 2, 2, -0.01, -0.01, 1, 0.01,
            -1);                           // faces down: receives from 1 only
  rig.plate(4, 2, 2, 5, 5, -3, 0.01, -1);  // out of everyone's reach
  // The extremes of a step over the receiver's cells.
  const auto range = [&](Long q) {
    float lo = 1e31f, hi = 0;
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) {
        lo = std::min(lo, rig.live(0, i, j, 3, q));
        hi = std::max(hi, rig.live(0, i, j, 3, q));
      }
    return std::array<float, 2>{lo, hi};
  };
  rig.emitAll(1, 1e-10);
  rig.redeposit(1, "Ag");
  const float lo = range(3)[0];
  rig.emitAll(2, 1e-10);
  rig.redeposit(2, "Cu");
  rig.emitAll(1, 1e-10);
  rig.redeposit(1, "Ag");
  const float hi = range(3)[1];
  const auto list = [&](Long p) {
    std::vector<Text> names;
    for (Long n = 1; n <= rig.state.received.count(p); ++n) names.push_back(rig.state.received.name(p, n));
    return names;
  };
  EXPECT_EQ(list(3), (std::vector<Text>{"Al", "Ag"}));
  EXPECT_EQ(list(1), (std::vector<Text>{"Cu"}));
  EXPECT_EQ(list(2), (std::vector<Text>{"Ag"}));
  EXPECT_TRUE(list(4).empty());
  // The minimum falls from the seed to the first call's smallest value and
  // stays there; the maximum rises with every call.
  EXPECT_GT(lo, 0);
  EXPECT_EQ(rig.rotation.redepStep(0, 1, 3, 3), lo);
  EXPECT_EQ(rig.rotation.redepStep(0, 2, 3, 3), hi);
  EXPECT_EQ(rig.rotation.redepStep(0, 1, 3, 4), 0);
  EXPECT_EQ(rig.rotation.redepStep(0, 2, 3, 4), 0);
}

// A turning receiver at two steps of weights w1, w2: the field holds
// w1 D1 + w2 D2, each step its own share, step 0 the field.
TEST(RedepositionTurning, TurningReceiverSumsItsWeightedSteps) {
  RedepRig rig(2, 1, 2);
  rig.model.rotPrimIndex = 2;
  rig.model.rotSteps = 2;
  rig.model.rotFirst = true;
  rig.rotTable(1, 2) = 0.25;
  rig.rotTable(2, 2) = 0.75;
  ExampleEmitter(rig);
  rig.header(2, 1, 1);
  // Step 1 on the emitter's normal at 1 m, step 2 at 2 m.
  const double heights[] = {1, 2};
  for (Long k = 1; k <= 2; ++k) {
    rig.rotation.rotCellResults.set(k, 1, 1, 3, static_cast<float>(heights[k - 1]));
    rig.rotation.rotCellResults.set(k, 1, 1, 7, -1);
  }
  rig.rotation.rotCellResults.set(0, 0, 0, 1, 1);
  rig.rotation.rotCellResults.set(0, 0, 0, 2, 1);
  rig.emitAll(1, 1e-10);
  rig.redeposit(1, "Al");
  const double D1 = 1e-14 / kPi, D2 = D1 / 4;
  EXPECT_NEAR(rig.live(1, 1, 1, 1, 2), 0.25 * D1, 1e-6 * D1);
  EXPECT_NEAR(rig.live(2, 1, 1, 1, 2), 0.75 * D2, 1e-6 * D1);
  const float field = rig.f(2, 1, 1, cf::Redeposition);
  EXPECT_NEAR(field, 0.25 * D1 + 0.75 * D2, 1e-6 * D1);
  EXPECT_EQ(rig.live(0, 1, 1, 1, 2), field);
}

// A material without density or molar mass deposits nothing, noted once in
// the log per pass call.
TEST(RedepositionMaterial, ZeroDensityDepositsNothingWithOneLoggedWarning) {
  RedepRig rig(2, 1, 1);
  rig.setMaterials({{"Al", 0, 26.98}, {"Cu", 8960, 0}});
  ExampleEmitter(rig);
  rig.header(2, 1, 1);
  rig.cell(2, 1, 1, Vec3(0, 0, 1), Vec3(0, 0, -1));
  rig.emitAll(1, 1e-10);
  rig.redeposit(1, "Al");
  rig.redeposit(1, "Al");
  rig.redeposit(1, "Cu");
  EXPECT_EQ(rig.f(2, 1, 1, cf::Redeposition), 0);
  EXPECT_EQ(rig.f(2, 1, 1, cf::Redeposition + 1), 0);
  EXPECT_EQ(rig.port.warnings.size(), 2u);
  EXPECT_TRUE(rig.port.prompts.empty());
}

// A material the model's list lacks: its box and the prompt once in the
// pass's call, repeats logged; nothing deposited.
TEST(RedepositionMaterial, EmitterMaterialMissingFromTheModelListIsReportedOnce) {
  RedepRig rig(2, 1, 1);
  rig.setModelMaterials({"Cu"});
  ExampleEmitter(rig);
  rig.header(2, 1, 1);
  rig.cell(2, 1, 1, Vec3(0, 0, 1), Vec3(0, 0, -1));
  rig.emitAll(1, 1e-10);
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  rig.redeposit(1, "Al");
  rig.redeposit(1, "Al");
  ASSERT_EQ(rig.port.boxTexts(), (std::vector<Text>{kImRedep1, kAbortPrompt}));
  EXPECT_EQ(rig.port.prompts[0].title, "Error");
  EXPECT_EQ(rig.port.warnings, std::vector<Text>{"_" + kImRedep1});
  for (int f = cf::Redeposition; f <= cf::Redeposition + 4; ++f) EXPECT_EQ(rig.f(2, 1, 1, f), 0);
}

// The material data: names, densities, molar masses and yield tables of one
// or two materials; the tables hold the larger row count of either.
TEST(RedepositionMaterial, MaterialStepReadsBothMaterialsTables) {
  RedepRig rig;
  rig.setMaterials({{"Al", 2700, 26.98}, {"Cu", 8960, 63.55}});
  VbArray<Variant, 2>& prop = rig.materials.matProp;
  prop(1, 8) = 1.0;  // Al: one row for gas 1, tables-in-cell for gas 2
  prop(1, 48) = -1.0;
  prop(2, 8) = 3.0;  // Cu: three rows for gas 1, two for gas 2
  prop(2, 48) = 2.0;
  for (int c = 9; c <= 80; ++c) {
    if (c == 48) continue;
    prop(1, c) = 1000.0 + c;
    prop(2, c) = 2000.0 + c;
  }
  MaterialData& d = rig.material;
  MaterialStep(rig.port, rig.handler, rig.materials, " Al | Cu ", d);
  EXPECT_EQ(d.matText, "Al");
  EXPECT_EQ(d.matText2, "Cu");
  EXPECT_EQ(d.matIndex1, 1);
  EXPECT_EQ(d.matIndex2, 2);
  EXPECT_EQ(d.matDensity1, 2700);
  EXPECT_EQ(d.molarMass1, 26.98);
  EXPECT_EQ(d.matDensity2, 8960);
  EXPECT_EQ(d.molarMass2, 63.55);
  EXPECT_EQ(d.matDensityUsed, 2700);
  EXPECT_EQ(d.molarMassUsed, 26.98);
  EXPECT_EQ(d.yieldTable1.ubound(2), 3);
  EXPECT_EQ(d.yieldTable2.ubound(2), 3);
  struct Cell {
    int table, g, r, c;
    double expected;  // 0: left empty
  };
  for (const Cell& x : {Cell{1, 1, 1, 1, 1009}, Cell{1, 1, 1, 5, 1013}, Cell{1, 2, 1, 3, 1051}, Cell{1, 1, 2, 1, 0},
                        Cell{1, 2, 2, 1, 0}, Cell{2, 1, 3, 5, 2023}, Cell{2, 2, 2, 5, 2058}, Cell{2, 2, 3, 1, 0}}) {
    const VbArray<Variant, 3>& t = x.table == 1 ? d.yieldTable1 : d.yieldTable2;
    EXPECT_EQ(t(x.g, x.r, x.c).toDouble(), x.expected) << x.table << " " << x.g << " " << x.r << " " << x.c;
  }
  // One material: no second, its row counts kept from the last second material.
  MaterialStep(rig.port, rig.handler, rig.materials, "Cu", d);
  EXPECT_EQ(d.matText, "Cu");
  EXPECT_EQ(d.matText2, "");
  EXPECT_EQ(d.matDensity2, 0);
  EXPECT_EQ(d.molarMass2, 0);
  EXPECT_EQ(d.yieldRows2(1).toDouble(), 3.0);
  EXPECT_EQ(d.yieldRows2(2).toDouble(), 2.0);
  EXPECT_EQ(d.yieldTable2(1, 1, 1).toDouble(), 0);
  EXPECT_EQ(d.yieldTable1(1, 3, 5).toDouble(), 2023);
  EXPECT_TRUE(rig.port.prompts.empty());
}

}  // namespace
}  // namespace qel
