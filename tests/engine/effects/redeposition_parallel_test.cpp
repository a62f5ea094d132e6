// Receivers computed in parallel, with the emitters out of reach skipped,
// give to the bit what the plain loop gives: the fields, the live memory,
// the extremes and the received materials.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/effects/redeposition.h"
#include "engine/geometry/builder_rig.h"
#include "engine/plume/plume_record_fixture.h"
#include "mixed_model.h"

namespace qel {
namespace {

namespace cf = cellfield;
// Number of rotation steps of the turning array; the rotation tables are sized 0..kSteps and rows
// 1..kSteps of rotTable are filled.
constexpr Long kSteps = 4;

// The mixed model with a turning array; every primitive sputters at random
// rates with random emission exponents, of Al, Cu, or Al|Cu for the
// two-sided rectangles.
struct RedepRun {
  test::BuilderRig rig;
  MaterialTables materials;
  VbArray<Text, 1> modelMatList{Bounds{0, 2}};
  RotationTables rotation;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  VbArray<double, 2> emitRate;
  // Declared after rig, whose port it shares; members are built in declaration order, so rig must
  // come first.
  ProcedureHandler handler{rig.port,
                           ProcedureHandler::Options{.subscriptText = "Error ", .title = "Error", .perCell = true}};
  RedepositionState state{rig.port};
  // Holds references to rig.cells, rotation, modelMatList and rotTable, so it must stay declared
  // after all of them.
  RedepositionModel model{rig.cells, rotation, modelMatList, rotTable, test::kPhysics};
  MaterialData material;
  std::mt19937 random;

  // Every box is answered OK, so no answers need scripting and both runs take the same path
  // through any prompt.
  RedepRun(const std::vector<const char*>& lines, unsigned seed) : rig(lines, 24, 24), random(seed) {
    rig.port.answerRepeatedly(MsgAnswer::OK);
    materials.nMat = 2;
    materials.matName.redim(Bounds{1, 2});
    materials.matProp.redim(Bounds{1, 2}, Bounds{1, 80});
    materials.matName(1) = "Al";
    materials.matProp(1, 2) = 2700.0;
    materials.matProp(1, 3) = 26.98;
    materials.matName(2) = "Cu";
    materials.matProp(2, 2) = 8960.0;
    materials.matProp(2, 3) = 63.55;
    // Slot 0 holds the material count as text and slots 1..2 the names.
    modelMatList(0) = "2";
    modelMatList(1) = "Al";
    modelMatList(2) = "Cu";
    rotation.rotCellResults.redim(Bounds{0, kSteps}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 7});
    rotation.redepLive.redim(Bounds{0, kSteps}, Bounds{0, 32}, Bounds{0, 32}, Bounds{0, 15}, Bounds{0, 40});
    rotation.redepStep.redim(Bounds{-1, kSteps}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
    // Row 1 of each step's extremes is the minimum, seeded at 1e31f so the first received value
    // replaces it.
    for (Long k = 0; k <= kSteps; ++k)
      for (Long s = 1; s <= 15; ++s)
        for (Long p = 1; p <= 40; ++p) rotation.redepStep(k, 1, s, p) = 1e31f;
    // Step k turns the array by 90 (k - 1) degrees (0, 90, 180, 270) with weight 0.1 k (0.1 to
    // 0.4).
    for (Long k = 1; k <= kSteps; ++k) {
      rotTable(k, 1) = 90.0 * (k - 1);
      rotTable(k, 2) = 0.1 * k;
    }
    emitRate.redim(Bounds{0, 24}, Bounds{0, 24});
  }

  Text materialOf(Long p) const {
    // The floor makes any type code from 15 up to below 16 count as a two-sided rectangle.
    if (std::floor(rig.cells(p, 0, 0, headerfield::TypeCode)) == 15) return "Al|Cu";
    return p % 2 == 0 ? "Al" : "Cu";
  }

  // Random rates (a fifth of the cells at 0) and exponents for p's cells.
  void sputter(Long p) {
    std::uniform_real_distribution<double> rate(1e-11, 1e-10), beta(0.5, 3), chance(0, 1);
    // The whole table is cleared first so a smaller primitive does not inherit rates left by a
    // larger one.
    for (Long i = 0; i <= 24; ++i)
      for (Long j = 0; j <= 24; ++j) emitRate(i, j) = 0;
    const Long nx = static_cast<Long>(rig.cells(p, 0, 0, 1)), ny = static_cast<Long>(rig.cells(p, 0, 0, 2));
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        // Both runs draw in the same order from the same seed, so the plain and parallel passes
        // see identical rates and exponents.
        emitRate(i, j) = chance(random) < 0.2 ? 0 : rate(random);
        rig.cells.set(p, i, j, cf::BetaEmission, static_cast<float>(beta(random)));
      }
  }

  void emit(Long p, Long k, bool atNominal, bool plainLoop) {
    // The material data must be set before the emission, since the redeposition reads it.
    MaterialStep(rig.port, handler, materials, materialOf(p), material);
    sputter(p);
    RedepositionEmitter emitter{p, k, atNominal, emitRate};
    RedepositFromPrimitive(rig.port, handler, model, emitter, material, state, RedepositionOptions{plainLoop});
  }

  // As the pass runs it: the turning array first, emitting at each step
  // and stored; then every other primitive at rest, the array received at
  // its steps.
  void pass(bool plainLoop) {
    rig.build();
    const Long rot = rig.rotation.rotPrimIndex;
    // The mixed model must contain a turning array; without one the rotation steps below have
    // nothing to move.
    ASSERT_GT(rot, 0);
    model.nPrimSurf = rig.nPrimSurf;
    model.thrPrim = 1;
    model.rotPrimIndex = rot;
    model.rotFirst = true;
    // At each step the array is rebuilt at its angle, its size and cell fields 1..7 are copied
    // into step k of the rotation results, then it emits at that step, off nominal.
    for (Long k = 1; k <= kSteps; ++k) {
      rig.rebuild(rotTable(k, 1).toDouble());
      const Long nx = static_cast<Long>(rig.cells(rot, 0, 0, 1)), ny = static_cast<Long>(rig.cells(rot, 0, 0, 2));
      rotation.rotCellResults.set(0, 0, 0, 1, static_cast<float>(nx));
      rotation.rotCellResults.set(0, 0, 0, 2, static_cast<float>(ny));
      for (Long i = 1; i <= nx; ++i)
        for (Long j = 1; j <= ny; ++j)
          for (int f = 1; f <= 7; ++f) rotation.rotCellResults.set(k, i, j, f, rig.cells(rot, i, j, f));
      emit(rot, k, false, plainLoop);
    }
    rig.rebuild(0);
    model.rotSteps = kSteps;
    for (Long n = 1; n <= rig.nPrimSurf; ++n) {
      // Primitive 1, the thruster, and the turning array are both skipped; every other primitive
      // emits once at rest, step 0.
      const Long p = n == 1 ? rot : n == rot ? 1 : n;
      if (p == 1 || p == rot) continue;
      emit(p, 0, true, plainLoop);
    }
  }
};

// Compares bit patterns, so a NaN matches itself and -0 differs from +0, unlike ==.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RedepositionParallel, ReceiversInParallelMatchThePlainLoopToTheBit) {
  for (unsigned seed : {3u, 11u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // 17 x 17 and 20 x 20 cells: every receiver is cut into more than one
    // piece of work, the last one short.
    const std::vector<std::string> lines = test::MixedModelLines(seed, 10, 17, 20);
    std::vector<const char*> texts;
    // The pointers stay valid only while lines lives, which covers both runs.
    for (const std::string& line : lines) texts.push_back(line.c_str());
    auto plain = std::make_unique<RedepRun>(texts, seed);
    auto parallel = std::make_unique<RedepRun>(texts, seed);
    // The two runs are independent and built from the same lines and seed, so any difference comes
    // from the loop choice.
    plain->pass(true);
    parallel->pass(false);
    const Long n = plain->rig.nPrimSurf;
    ASSERT_EQ(n, parallel->rig.nPrimSurf);
    EXPECT_EQ(plain->rig.port.boxTexts(), parallel->rig.port.boxTexts());
    EXPECT_EQ(plain->rig.port.warnings, parallel->rig.port.warnings);
    Long mismatches = 0;
    Long received[2] = {0, 0};
    bool twoSided = false;
    for (Long p = 1; p <= n; ++p) {
      twoSided = twoSided || plain->materialOf(p) == "Al|Cu";
      // All 25 x 25 places, headers included, over the five redeposition fields, are compared.
      for (Long i = 0; i <= 24; ++i)
        for (Long j = 0; j <= 24; ++j)
          for (int f = cf::Redeposition; f < cf::Redeposition + 5; ++f) {
            const float a = plain->rig.cells(p, i, j, f), b = parallel->rig.cells(p, i, j, f);
            if (!SameBits(a, b)) ++mismatches;
            // Only the first two fields are counted, one per material, to check both were actually
            // received.
            if (f < cf::Redeposition + 2 && a > 0) ++received[f - cf::Redeposition];
          }
      EXPECT_EQ(plain->state.received.count(p), parallel->state.received.count(p));
      for (Long m = 1; m <= plain->state.received.count(p); ++m)
        EXPECT_EQ(plain->state.received.name(p, m), parallel->state.received.name(p, m));
    }
    EXPECT_TRUE(twoSided);
    EXPECT_EQ(0, mismatches);
    // More than 200 receiving cells per material keeps the bitwise comparison from passing on
    // empty fields.
    EXPECT_GT(received[0], 200);
    EXPECT_GT(received[1], 200);
    const RotationTables& a = plain->rotation;
    const RotationTables& b = parallel->rotation;
    long liveMismatches = 0;
    for (Long k = 0; k <= a.redepLive.ubound(1); ++k)
      for (Long i = 0; i <= a.redepLive.ubound(2); ++i)
        for (Long j = 0; j <= a.redepLive.ubound(3); ++j)
          for (Long s = 0; s <= a.redepLive.ubound(4); ++s)
            for (Long q = 0; q <= a.redepLive.ubound(5); ++q)
              if (!SameBits(a.redepLive(k, i, j, s, q), b.redepLive(k, i, j, s, q))) ++liveMismatches;
    EXPECT_EQ(0, liveMismatches);
    // The step extremes are compared as raw storage in one memcmp.
    EXPECT_EQ(0, std::memcmp(a.redepStep.data(), b.redepStep.data(), a.redepStep.size() * sizeof(float)));
    // The turning array received at each of its steps.
    const Long rot = plain->model.rotPrimIndex;
    for (Long k = 1; k <= kSteps; ++k) {
      float largest = 0;
      // The turning array has 20 x 20 cells; slots 1 and 2 are Al and Cu, and each step must have
      // received something.
      for (Long i = 1; i <= 20; ++i)
        for (Long j = 1; j <= 20; ++j)
          largest = std::max(largest, a.redepLive(k, i, j, 1, rot) + a.redepLive(k, i, j, 2, rot));
      EXPECT_GT(largest, 0) << "step " << k;
    }
  }
}

}  // namespace
}  // namespace qel
