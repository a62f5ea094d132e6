// The sputtering pass with redeposition: the extremes' seeds and the fix-up
// of the minima, the cleaning pass replayed from the first pass's steps, the
// net redeposition over the steps stored, and the parallel pass against the
// plain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cell_fields.h"
#include "sputtering_pass_rig.h"

namespace qel {
namespace {

namespace cf = cellfield;
using test::SputterPassRig;

constexpr Long kBox = 2, kPanel = 3;

// A plate leaning towards the axis and the thruster, then a panel above the thruster turning
// about X; both of aluminium, the model's materials aluminium and copper.
std::unique_ptr<SputterPassRig> TwoPlates(const char* panel = "Panel rect 1 1 cells 3 3 A R X T 0 0 2", Long maxN = 8) {
  auto r = std::make_unique<SputterPassRig>(
      std::vector<const char*>{"Box rect 1 1 cells 2 2 R Y -120 T 1.2 0 2", panel}, maxN, maxN);
  r->setModelMaterials({"Al", "Cu"});
  return r;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

float LiveMax(const SputterPassRig& r, Long k, Long s, Long p, Long n) {
  float v = 0;
  for (Long i = 1; i <= n; ++i)
    for (Long j = 1; j <= n; ++j) v = std::max(v, r.rotationTables.redepLive(k, i, j, s, p));
  return v;
}

TEST(SputteringPassRedeposition, SeedsAndTheFixUpOfTheMinima) {
  struct Case {
    double plot;
    // Without a cleaning pass the cleaning slots met no value: with
    // redeposition they have no extremes (not the seed), without it 0.
    bool cleaningExtremes;
  } cases[] = {{19, true}, {90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot);
    auto r = TwoPlates();
    r->evenTurn(0, 90);
    r->prepare();
    r->plot(c.plot);
    r->sputter();
    const RotationTables& t = r->rotationTables;
    for (Long k = 0; k <= 4; ++k)
      for (Long p : {kBox, kPanel}) {
        // Copper reached no primitive: its minima are 0, not the seed.
        EXPECT_EQ(0, t.redepStep(k, 1, 2, p)) << k << " " << p;
        EXPECT_EQ(c.cleaningExtremes, HasRedepExtremes(t.redepStep(k, 1, 6, p), t.redepStep(k, 2, 6, p)))
            << k << " " << p;
        if (c.cleaningExtremes) {
          EXPECT_EQ(0, t.redepStep(k, 1, 6, p));
        }
        EXPECT_EQ(0, t.redepStep(k, 2, 2, p));
      }
    if (c.plot < 90) {
      EXPECT_EQ(0, LiveMax(*r, 0, 1, kBox, 2));
      continue;
    }
    // Aluminium: the extremes of what the panel holds at each step, the
    // plate's deposit at the nominal position among them.
    const float received = LiveMax(*r, 0, 1, kPanel, 3);
    ASSERT_GT(received, 0);
    EXPECT_EQ(received, t.redepStep(0, 2, 1, kPanel));
    float lowest = 1E+31f;
    for (Long i = 1; i <= 3; ++i)
      for (Long j = 1; j <= 3; ++j) lowest = std::min(lowest, t.redepLive(0, i, j, 1, kPanel));
    EXPECT_EQ(lowest, t.redepStep(0, 1, 1, kPanel));
    for (Long k = 1; k <= 4; ++k) EXPECT_EQ(LiveMax(*r, k, 1, kPanel, 3), t.redepStep(k, 2, 1, kPanel)) << k;
  }
}

// The box receives copper only from the turning panel, at its rotation
// steps: at the nominal position (step 0) it received none, and that step
// has no extremes rather than the minimum's seed; the steps that received
// copper keep the extremes of what they hold.
TEST(SputteringPassRedeposition, AStepThatReceivedNothingHasNoExtremes) {
  auto r = TwoPlates();
  r->rig.model(kPanel, 1) = "Cu";
  r->evenTurn(0, 90);
  r->prepare();
  r->plot(90);
  r->sputter();
  const RotationTables& t = r->rotationTables;
  const Long cu = 2;
  EXPECT_EQ(0, LiveMax(*r, 0, cu, kBox, 2));
  EXPECT_FALSE(HasRedepExtremes(t.redepStep(0, 1, cu, kBox), t.redepStep(0, 2, cu, kBox)))
      << t.redepStep(0, 1, cu, kBox) << " " << t.redepStep(0, 2, cu, kBox);
  Long received = 0;
  for (Long k = 1; k <= 4; ++k) {
    const float hi = LiveMax(*r, k, cu, kBox, 2);
    if (hi == 0) continue;
    ++received;
    float lo = 1E+31f;
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) lo = std::min(lo, t.redepLive(k, i, j, cu, kBox));
    EXPECT_EQ(lo, t.redepStep(k, 1, cu, kBox)) << k;
    EXPECT_EQ(hi, t.redepStep(k, 2, cu, kBox)) << k;
  }
  EXPECT_GT(received, 0) << "the panel's copper reaches the box at some step";
  // No minimum anywhere is left at the seed.
  for (Long k = 0; k <= 4; ++k)
    for (Long s = 1; s <= 15; ++s)
      for (Long p : {kBox, kPanel}) EXPECT_NE(1E+31f, t.redepStep(k, 1, s, p)) << k << " " << s << " " << p;
}

// With a rotating primitive shown (RotFirst) the panel is turned before the
// plate emits, so the plate's material lands on it at each of its steps;
// otherwise the plate emits before any step is stored, and the panel's
// memory gets nothing of it.
TEST(SputteringPassRedeposition, RotatingPrimitiveFirst) {
  struct Case {
    bool rotFirst;
    bool receivedAtTheSteps;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotFirst);
    auto r = TwoPlates();
    r->evenTurn(0, 90);
    r->prepare();
    r->plot(90);
    if (!c.rotFirst) r->options.rotPrim = 0;
    r->sputter();
    float received = 0;
    for (Long k = 1; k <= 4; ++k) received = std::max(received, LiveMax(*r, k, 1, kPanel, 3));
    EXPECT_EQ(c.receivedAtTheSteps, received > 0);
    EXPECT_EQ(c.receivedAtTheSteps, LiveMax(*r, 0, 1, kPanel, 3) > 0);
    EXPECT_EQ(4, r->rotationTables.rotCellResults(0, 0, 0, 3));
  }
}

// The cleaning pass sputters the deposited aluminium off again with the cell
// fields of each step restored: on the aluminium panel it erodes per step as
// the first pass did; the net redeposition is never below 0.
TEST(SputteringPassRedeposition, CleaningPassAndNetRedeposition) {
  auto r = TwoPlates();
  r->evenTurn(0, 90);
  r->prepare();
  r->plot(95);
  r->sputter();
  EXPECT_EQ(1, r->options.cleaningPass);
  EXPECT_EQ(1, r->options.redepOn);
  const RotationTables& t = r->rotationTables;
  ASSERT_GT(LiveMax(*r, 1, 1, kPanel, 3) + LiveMax(*r, 2, 1, kPanel, 3), 0);
  for (Long k = 1; k <= 4; ++k)
    for (Long i = 1; i <= 3; ++i)
      for (Long j = 1; j <= 3; ++j) {
        SCOPED_TRACE(testing::Message() << k << ": " << i << "," << j);
        EXPECT_FLOAT_EQ(t.rotCellResults(k, i, j, 0), t.redepLive(k, i, j, 6, kPanel));
        const float net = t.redepLive(k, i, j, 1, kPanel) - t.redepLive(k, i, j, 6, kPanel);
        EXPECT_EQ(net < 0 ? 0 : net, t.redepLive(k, i, j, 11, kPanel));
      }
  EXPECT_FLOAT_EQ(r->f(kPanel, 2, 2, cf::Sputtering), r->f(kPanel, 2, 2, cf::Cleaning));
  for (Long p : {kBox, kPanel})
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) {
        const float net = r->f(p, i, j, cf::Redeposition) - r->f(p, i, j, cf::Cleaning);
        EXPECT_EQ(net < 0 ? 0 : net, r->f(p, i, j, cf::NetRedeposition));
        EXPECT_GE(r->f(p, i, j, cf::NetRedeposition), 0);
      }
  // Copper was never redeposited: not cleaned, no net.
  EXPECT_EQ(0, r->f(kBox, 1, 1, cf::Cleaning + 1));
}

// A Rot% table from 5 degrees: the net redeposition and the rotating
// receiver's extremes reach the last step stored.
TEST(SputteringPassRedeposition, NetAndExtremesOverTheStepsStored) {
  auto r = TwoPlates();
  r->evenTurn(5, 90);
  r->prepare();
  r->plot(95);
  r->sputter();
  const RotationTables& t = r->rotationTables;
  EXPECT_EQ(4, t.rotCellResults(0, 0, 0, 3));
  EXPECT_EQ(275.0f, t.rotCellResults(4, 0, 0, 0));
  EXPECT_NE(1E+31f, t.redepStep(4, 1, 1, kPanel));
  EXPECT_EQ(LiveMax(*r, 4, 11, kPanel, 3), t.redepStep(4, 2, 11, kPanel));
  EXPECT_NE(1E+31f, t.redepStep(4, 1, 11, kPanel));
}

// The parallel pass gives every cell field and every step memory the plain
// loop gives, to the bit: a seeded model of two materials with a rotating
// array, redeposition and cleaning.
TEST(SputteringPassRedeposition, ParallelPassMatchesThePlainLoop) {
  std::unique_ptr<SputterPassRig> runs[2];
  for (int n = 0; n < 2; ++n) {
    auto& r = runs[n];
    r = TwoPlates("Panel rect 1.2 0.8 cells 16 12 A R X T 0.1 0 1.8", 16);
    r->rig.model(kBox, 1) = "Al|Cu";
    r->setModelMaterials({"Al", "Cu", "Ag"});
    r->rig.model(kPanel, 1) = "Ag";
    r->evenTurn(0, 30);
    r->prepare();
    r->plot(95);
    r->options.plainLoop = n == 0;
    r->sputter();
  }
  const SputterPassRig &plain = *runs[0], &parallel = *runs[1];
  long mismatches = 0, eroded = 0;
  for (Long p = 1; p <= 3; ++p)
    for (Long i = 0; i <= 16; ++i)
      for (Long j = 0; j <= 16; ++j)
        for (int f = 0; f <= cf::Last; ++f) {
          if (!SameBits(plain.f(p, i, j, f), parallel.f(p, i, j, f))) ++mismatches;
          if (f == cf::Sputtering && plain.f(p, i, j, f) > 0) ++eroded;
        }
  const RotationTables &a = plain.rotationTables, &b = parallel.rotationTables;
  for (Long k = 0; k <= a.nRot; ++k) {
    for (Long i = 0; i <= 72; ++i)
      for (Long j = 0; j <= 72; ++j) {
        for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 15, 16, 20, 61})
          if (!SameBits(a.rotCellResults(k, i, j, f), b.rotCellResults(k, i, j, f))) ++mismatches;
        for (int c = 0; c <= 3; ++c)
          if (!SameBits(a.rotCellVec(k, i, j, c, 1), b.rotCellVec(k, i, j, c, 1))) ++mismatches;
      }
    for (Long i = 0; i <= 32; ++i)
      for (Long j = 0; j <= 32; ++j)
        for (Long s = 0; s <= 15; ++s)
          for (Long q = 0; q <= 3; ++q)
            if (!SameBits(a.redepLive(k, i, j, s, q), b.redepLive(k, i, j, s, q))) ++mismatches;
    for (Long w = 1; w <= 2; ++w)
      for (Long s = 0; s <= 15; ++s)
        for (Long q = 0; q <= 3; ++q)
          if (!SameBits(a.redepStep(k, w, s, q), b.redepStep(k, w, s, q))) ++mismatches;
  }
  EXPECT_EQ(0, mismatches);
  EXPECT_GT(eroded, 100);
  EXPECT_EQ(plain.processText, parallel.processText);
}

// The per-step stores run over the cells in parallel: on plot 19 (the first
// pass only) and plot 95 (redeposition and cleaning), each step memory holds
// the plain loop's values to the bit, keeps the same planes (the same bytes)
// and the boxes are the same; the second case stores beyond the Rot% table's
// steps, whose subscript errors come once, on this thread, as in the plain
// loop.
TEST(SputteringPassRedeposition, ParallelStepStoresMatchThePlainLoop) {
  struct Case {
    double plot;
    Long nRot;  // -1: every step has its row
  };
  for (const Case c : {Case{19, -1}, Case{95, -1}, Case{19, 5}}) {
    SCOPED_TRACE(testing::Message() << "plot " << c.plot << ", nRot " << c.nRot);
    std::unique_ptr<SputterPassRig> runs[2];
    for (int n = 0; n < 2; ++n) {
      auto& r = runs[n];
      r = TwoPlates("Panel rect 1.2 0.8 cells 40 36 A R X T 0.1 0 1.8", 40);
      r->evenTurn(0, 45, c.nRot);
      r->prepare();
      r->plot(c.plot);
      if (c.plot >= 90) r->rig.port.answer(MsgAnswer::OK);  // the 32-element truncation
      if (c.nRot >= 0) {
        r->rig.port.answer(MsgAnswer::OK);      // the step's subscript box
        r->rig.port.answer(MsgAnswer::Ignore);  // its error box, then silenced
        r->rig.port.answer(MsgAnswer::OK);      // "Error nb rotation steps"
        r->rig.port.answer(MsgAnswer::Retry);   // the abort prompt
      }
      r->options.plainLoop = n == 0;
      r->sputter();
    }
    const SputterPassRig &plain = *runs[0], &parallel = *runs[1];
    const RotationTables &a = plain.rotationTables, &b = parallel.rotationTables;
    long mismatches = 0, stored = 0;
    for (Long k = 0; k <= a.nRot; ++k)
      for (Long i = 0; i <= 72; ++i)
        for (Long j = 0; j <= 72; ++j) {
          for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 15, 16, 20, 61}) {
            if (!SameBits(a.rotCellResults(k, i, j, f), b.rotCellResults(k, i, j, f))) ++mismatches;
            if (a.rotCellResults(k, i, j, f) != 0) ++stored;
          }
          for (int v = 0; v <= 3; ++v)
            if (!SameBits(a.rotCellVec(k, i, j, v, 1), b.rotCellVec(k, i, j, v, 1))) ++mismatches;
          if (i <= 32 && j <= 32)
            for (Long s = 0; s <= 15; ++s)
              for (Long q = 0; q <= 3; ++q)
                if (!SameBits(a.redepLive(k, i, j, s, q), b.redepLive(k, i, j, s, q))) ++mismatches;
        }
    for (Long p = 1; p <= 3; ++p)
      for (Long i = 0; i <= 40; ++i)
        for (Long j = 0; j <= 40; ++j)
          for (int f = 0; f <= cf::Last; ++f)
            if (!SameBits(plain.f(p, i, j, f), parallel.f(p, i, j, f))) ++mismatches;
    EXPECT_EQ(0, mismatches);
    EXPECT_GT(stored, 40 * 36 * 5);
    EXPECT_EQ(a.rotCellResults.storedBytes(), b.rotCellResults.storedBytes());
    EXPECT_EQ(a.rotCellVec.storedBytes(), b.rotCellVec.storedBytes());
    EXPECT_EQ(a.redepLive.storedBytes(), b.redepLive.storedBytes());
    const auto& pa = plain.rig.port.prompts;
    const auto& pb = parallel.rig.port.prompts;
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t n = 0; n < pa.size(); ++n) {
      EXPECT_EQ(pa[n].prompt, pb[n].prompt);
      EXPECT_EQ(pa[n].title, pb[n].title);
    }
    EXPECT_EQ(plain.rig.port.warnings, parallel.rig.port.warnings);
    EXPECT_EQ(c.nRot >= 0 || c.plot >= 90, !pa.empty());
  }
}

// A rotating panel of more cells a side than the redeposition memory holds:
// the cleaning pass stores its step rates for the first 32 cells a side only
// (no error, the truncation box once), and still averages every cell.
TEST(SputteringPassRedeposition, CleaningPassKeepsTheLiveMemoryTo32Cells) {
  auto r = TwoPlates("Panel rect 1 1 cells 34 33 A R X T 0 0 2", 34);
  r->rotPercent({0, 180}, {0.5, 0.5});
  r->prepare(false);
  r->plot(95);
  r->rig.port.answer(MsgAnswer::OK);
  r->sputter();
  const auto& prompts = r->rig.port.prompts;
  ASSERT_EQ(1u, prompts.size());
  EXPECT_EQ("Wish good luck to see if any", prompts[0].title);
  const RotationTables& t = r->rotationTables;
  float cleaned = 0;
  for (Long k = 1; k <= 2; ++k)
    for (Long i = 1; i <= 32; ++i)
      for (Long j = 1; j <= 32; ++j) {
        EXPECT_FLOAT_EQ(t.rotCellResults(k, i, j, 0), t.redepLive(k, i, j, 6, kPanel));
        cleaned = std::max(cleaned, t.redepLive(k, i, j, 6, kPanel));
      }
  EXPECT_GT(cleaned, 0);
  EXPECT_EQ(32, t.redepLive.ubound(2));
  EXPECT_EQ(32, t.redepLive.ubound(3));
  EXPECT_GT(r->f(kPanel, 34, 33, cf::Cleaning), 0);
}

// The step memories store only what a pass writes: a 1-degree Rot% table, a
// 72 x 72 rotating array and three materials with redeposition and cleaning
// stay far below the dense tables' 2.5 GiB.
TEST(SputteringPassRedeposition, StepMemoriesAfterAOneDegreeTurn) {
  auto r = TwoPlates("Panel rect 1.2 1.2 cells 72 72 A R X T 0.1 0 1.8", 72);
  r->rig.model(kBox, 1) = "Al|Cu";
  r->setModelMaterials({"Al", "Cu", "Ag"});
  r->rig.model(kPanel, 1) = "Ag";
  r->evenTurn(0, 1);
  ASSERT_EQ(360, r->rotationTables.nRot);
  r->prepare(false);
  r->plot(95);
  r->rig.port.answer(MsgAnswer::OK);  // the 32-element truncation
  r->sputter();
  EXPECT_EQ(1u, r->rig.port.prompts.size());
  const RotationTables& t = r->rotationTables;
  EXPECT_EQ(360, t.rotCellResults(0, 0, 0, 3));
  EXPECT_GT(LiveMax(*r, 0, 1, kPanel, 32), 0);
  const std::size_t bytes = t.storedBytes();
  RecordProperty("storedBytes", std::to_string(bytes));
  EXPECT_LT(bytes, std::size_t{512} << 20);
}

}  // namespace
}  // namespace qel
