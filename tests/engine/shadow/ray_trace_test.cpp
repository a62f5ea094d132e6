#include "engine/shadow/ray_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/shadow/shadow_walk.h"
#include "shadow_scene.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

// Both tracers, so every case below holds for the fast one and the reference.
enum class Tracer { Indexed, Reference };

void PrintTo(Tracer t, std::ostream* os) { *os << (t == Tracer::Indexed ? "Indexed" : "Reference"); }

class RayTrace : public ::testing::TestWithParam<Tracer> {
 protected:
  void trace(ShadowScene& s, double plumeMaxAngle = 180, double notHidden = 0, Long primOnly = 0) {
    auto fn = GetParam() == Tracer::Indexed ? aSpaceApplicationRayTrac : RayTraceReference;
    fn(port, memory, s.model, PassScope::OnlyPrimitive(s.nPrim, s.thrPrim, primOnly), PlumeOutputs{plumeMaxAngle},
       notHidden, processText);
  }
  ScriptedPort port;
  ShadowMemory memory;
  Text processText = "unchanged";
};

INSTANTIATE_TEST_SUITE_P(BothTracers, RayTrace, ::testing::Values(Tracer::Indexed, Tracer::Reference),
                         [](const auto& info) { return info.param == Tracer::Indexed ? "Indexed" : "Reference"; });

// The thruster (primitive 1) at the origin firing along +z.
ShadowScene Fired(Long primitives, Long maxNx = 12, Long maxNy = 4) {
  ShadowScene s(primitives, maxNx, maxNy);
  s.thruster(1, Vec3(0, 0, 0), Vec3(0, 0, 1));
  return s;
}

float Hidden(const ShadowScene& s, Long p, Long i, Long j) { return s.field(p, i, j, cellfield::Hidden); }
float Zbuffer(const ShadowScene& s, Long p, Long i, Long j) { return s.field(p, i, j, cellfield::Zbuffer); }
float Distance(const ShadowScene& s, Long p, Long i, Long j) { return s.field(p, i, j, 8); }

// Field 18 as the tracer writes it for a crossing at parameter t.
float ZbufferAt(const ShadowScene& s, Long p, Long i, Long j, double t) {
  const Vec3 d(s.field(p, i, j, 1), s.field(p, i, j, 2), s.field(p, i, j, 3));
  return static_cast<float>(t * std::pow(Dot(d, d), 0.5));
}

TEST(ShadowHitCode, PatchOverAThousandWithTheMarkOfTens) {
  struct Case {
    Long q, s;
    float code;
  } cases[] = {{5, 3, 5.003f}, {4, 1, 4.001f}, {4, 10, 4.010111f}, {5, 20, 5.020111f}, {2, 11, 2.011f}};
  for (const Case& c : cases) EXPECT_EQ(c.code, ShadowHitCode(c.q, c.s)) << c.q << " " << c.s;
}

TEST(ShadowCandidateList, RecordHoldersOnTopInTheOrderMet) {
  // Patch counts of primitives 1..7: 3 sets the first record, 5 a new one, 2
  // is too few, 4 is below the record, the second 5 equals it, 1 is ordinary.
  const std::vector<Long> patches{0, 3, 5, 2, 4, 5, 1, 0};
  const std::vector<Long> list = ShadowCandidateList(patches, 7);
  EXPECT_EQ((std::vector<Long>{0, 3, 4, 6, 7, 1, 2, 5}), list);
}

TEST_P(RayTrace, LitOutsideTheConeAndHidden) {
  // Cells at z = 2, x = -2.5, -0.5, 0.5 (51, 14, 14 degrees off the axis);
  // a two-column plate at z = 1 over 0 <= x <= 1.
  ShadowScene s = Fired(3);
  s.plate(2, Vec3(-3, -0.5, 2), Vec3(4, 0, 0), Vec3(0, 1, 0), 4, 1);
  s.plate(3, Vec3(0, -1, 1), Vec3(1, 0, 0), Vec3(0, 2, 0), 2, 1);
  s.angles();
  trace(s, 45);
  EXPECT_EQ(0.5f, Hidden(s, 2, 1, 1));
  EXPECT_EQ(Distance(s, 2, 1, 1), Zbuffer(s, 2, 1, 1));
  EXPECT_EQ(0.0f, Hidden(s, 2, 3, 1));
  EXPECT_EQ(Distance(s, 2, 3, 1), Zbuffer(s, 2, 3, 1));
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 2, 4, 1));
  EXPECT_EQ(ZbufferAt(s, 2, 4, 1, 0.5), Zbuffer(s, 2, 4, 1));
  EXPECT_LT(Zbuffer(s, 2, 4, 1), Distance(s, 2, 4, 1));
  EXPECT_EQ(" Process: With shadow", processText);
}

// One single-patch obstacle (primitive 3) and one cell (primitive 2, at c).
struct CrossingCase {
  const char* what;
  Vec3 p1, p2, p3, p4;
  Vec3 cell;
  bool hidden;
  double t;
};

TEST_P(RayTrace, SegmentEndsMissEdgesAndDiagonalHit) {
  const CrossingCase cases[] = {
      {"square at z = 1, ray through its middle (the diagonal)",
       {-1, -1, 1},
       {1, -1, 1},
       {1, 1, 1},
       {-1, 1, 1},
       {0, 0, 2},
       true,
       0.5},
      {"ray through an edge", {0, -1, 1}, {1, -1, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 2}, true, 0.5},
      {"ray through a corner", {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {2, 2, 2}, true, 0.5},
      {"ray just beside an edge", {0, -1, 1}, {1, -1, 1}, {1, 1, 1}, {0, 1, 1}, {-0.001, 0, 2}, false, 0},
      {"obstacle through the cell's centre (t = 1)",
       {-1, -1, 2},
       {1, -1, 2},
       {1, 1, 2},
       {-1, 1, 2},
       {0, 0, 2},
       false,
       0},
      {"obstacle through the source (t = 0)", {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}, false, 0},
      {"ray along the obstacle's plane", {-1, 0, 1}, {1, 0, 1}, {1, 0, 3}, {-1, 0, 3}, {0, 0, 2}, false, 0},
  };
  for (const CrossingCase& c : cases) {
    ShadowScene s = Fired(3);
    s.header(2, 1, 1);
    s.setCentre(2, 1, 1, c.cell);
    s.model.primOutline(2, 0, 0) = 0;
    s.patch(3, 1, c.p1, c.p2, c.p3, c.p4);
    s.model.primOutline(3, 0, 0) = 1;
    s.angles();
    trace(s);
    if (c.hidden) {
      EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 2, 1, 1)) << c.what;
      EXPECT_EQ(ZbufferAt(s, 2, 1, 1, c.t), Zbuffer(s, 2, 1, 1)) << c.what;
    } else {
      EXPECT_EQ(0.0f, Hidden(s, 2, 1, 1)) << c.what;
      EXPECT_EQ(Distance(s, 2, 1, 1), Zbuffer(s, 2, 1, 1)) << c.what;
    }
  }
}

TEST_P(RayTrace, PatchTenCarriesTheMarkOfTens) {
  // A 12-column plate over 0 <= x <= 12 at z = 1; the ray to (19, 0, 2)
  // crosses it at x = 9.5, in column 10.
  ShadowScene s = Fired(3, 12, 1);
  s.plate(2, Vec3(0, -1, 1), Vec3(12, 0, 0), Vec3(0, 2, 0), 12, 1);
  s.header(3, 1, 1);
  s.setCentre(3, 1, 1, Vec3(19, 0, 2));
  s.angles();
  trace(s);
  EXPECT_EQ(2.010111f, Hidden(s, 3, 1, 1));
}

TEST_P(RayTrace, OwnColumnNeverHidesItsCell) {
  // Primitive 2 is two patches at z = 1 (x from -1 to 0, 0 to 1) with its
  // cells behind them at z = 2: the ray of cell (1, 1) crosses patch 2,
  // that of cell (2, 1) its own column's patch 2.
  ShadowScene s = Fired(2, 2, 1);
  s.header(2, 2, 1);
  s.setCentre(2, 1, 1, Vec3(0.5, 0, 2));
  s.setCentre(2, 2, 1, Vec3(0.6, 0, 2));
  s.patch(2, 1, Vec3(-1, -1, 1), Vec3(0, -1, 1), Vec3(0, 1, 1), Vec3(-1, 1, 1));
  s.patch(2, 2, Vec3(0, -1, 1), Vec3(1, -1, 1), Vec3(1, 1, 1), Vec3(0, 1, 1));
  s.model.primOutline(2, 0, 0) = 2;
  s.angles();
  trace(s);
  EXPECT_EQ(ShadowHitCode(2, 2), Hidden(s, 2, 1, 1));
  EXPECT_EQ(0.0f, Hidden(s, 2, 2, 1));

  // The same primitive as one patch over both: it never hides its own cells.
  s.patch(2, 1, Vec3(-1, -1, 1), Vec3(1, -1, 1), Vec3(1, 1, 1), Vec3(-1, 1, 1));
  s.model.primOutline(2, 0, 0) = 1;
  trace(s);
  EXPECT_EQ(0.0f, Hidden(s, 2, 1, 1));
  EXPECT_EQ(0.0f, Hidden(s, 2, 2, 1));
}

TEST_P(RayTrace, TwoSidedPlateFarSheetHiddenByTheNearOne) {
  // A 6 x 8 two-sided plate across the axis: rows 1 to 4 at z = 2, rows 5 to
  // 8 at z = 1.9. Its patches are its sheets, not its columns: a cell is
  // never hidden by its own sheet, and every cell of the far sheet, in every
  // column, is hidden by the near one, from either side.
  struct Case {
    Vec3 source, towards;
    Long farFirst, nearPatch;  // first row of the far sheet; the near sheet's patch
  } cases[] = {{Vec3(0, 0, 0), Vec3(0, 0, 1), 1, 2}, {Vec3(0, 0, 4), Vec3(0, 0, -1), 5, 1}};
  for (const Case& c : cases) {
    ShadowScene s(2, 6, 8);
    s.thruster(1, c.source, c.towards);
    s.twoSheets(2, Vec3(-1.5, -2, 2), Vec3(3, 0, 0), Vec3(0, 4, 0), Vec3(0, 0, -0.1), 6, 4);
    s.angles();
    trace(s);
    for (Long i = 1; i <= 6; ++i)
      for (Long j = 1; j <= 8; ++j) {
        if (j >= c.farFirst && j < c.farFirst + 4) {
          EXPECT_EQ(ShadowHitCode(2, c.nearPatch), Hidden(s, 2, i, j)) << c.nearPatch << ": " << i << "," << j;
          EXPECT_LT(Zbuffer(s, 2, i, j), Distance(s, 2, i, j)) << c.nearPatch << ": " << i << "," << j;
        } else {
          EXPECT_EQ(0.0f, Hidden(s, 2, i, j)) << c.nearPatch << ": " << i << "," << j;
          EXPECT_EQ(Distance(s, 2, i, j), Zbuffer(s, 2, i, j)) << c.nearPatch << ": " << i << "," << j;
        }
      }
  }
}

TEST_P(RayTrace, CylinderBackHiddenByItsFront) {
  // A cylinder lying across the thruster's axis at 3 m: a cell facing the
  // thruster is lit; a cell at the back is hidden by a front patch of its
  // own primitive, though the ray also crosses its own column's flat patch
  // just before reaching it.
  ShadowScene s = Fired(2, 8, 2);
  s.cylinder(2, Vec3(0, -1, 3), Vec3(0, 2, 0), 0.5, 8, 2);
  s.angles();
  trace(s);
  Long front = 0, back = 0;
  for (Long i = 1; i <= 8; ++i) {
    if (s.field(2, i, 1, 3) < 2.7) front = i;
    if (s.field(2, i, 1, 3) > 3.3) back = i;
  }
  ASSERT_NE(0, front);
  ASSERT_NE(0, back);
  EXPECT_EQ(0.0f, Hidden(s, 2, front, 1));
  const float code = Hidden(s, 2, back, 1);
  EXPECT_EQ(2, std::floor(code));
  EXPECT_NE(ShadowHitCode(2, back), code);
  EXPECT_LT(Zbuffer(s, 2, back, 1), 3);
}

TEST_P(RayTrace, CandidateOutsideTheConeByOneColumnStillHides) {
  // Primitive 2's first column lies 63 degrees off the axis, beyond the
  // plume's 45; its second column is on the axis and stands in front of the
  // cell.
  ShadowScene s = Fired(3);
  s.plate(2, Vec3(-3, -1, 1), Vec3(4, 0, 0), Vec3(0, 2, 0), 2, 1);
  s.header(3, 1, 1);
  s.setCentre(3, 1, 1, Vec3(0.5, 0, 2));
  s.angles();
  ASSERT_GT(s.field(2, 1, 1, 10), 45);
  trace(s, 45);
  EXPECT_EQ(ShadowHitCode(2, 2), Hidden(s, 3, 1, 1));
}

TEST_P(RayTrace, TwoCellsBehindOnePlateRecordTheSameOccluder) {
  // Plate 2 at z = 1 covers only the second cell's ray, plate 3 at z = 1.5
  // both. The first cell is hidden by 3, so the search for the second starts
  // at 3 and records it, although 2 is nearer and comes first by number.
  ShadowScene s = Fired(4);
  s.plate(2, Vec3(0.5, -1, 1), Vec3(1.5, 0, 0), Vec3(0, 2, 0), 1, 1);
  s.plate(3, Vec3(-2, -1, 1.5), Vec3(4, 0, 0), Vec3(0, 2, 0), 1, 1);
  s.header(4, 2, 1);
  s.setCentre(4, 1, 1, Vec3(0, 0, 2));
  s.setCentre(4, 2, 1, Vec3(1.5, 0, 2));
  s.angles();
  trace(s);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 4, 1, 1));
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 4, 2, 1));
  EXPECT_EQ(ZbufferAt(s, 4, 2, 1, 0.75), Zbuffer(s, 4, 2, 1));

  // Traced alone, the second cell meets plate 2 first.
  s.header(4, 1, 1);
  s.setCentre(4, 1, 1, Vec3(1.5, 0, 2));
  s.angles();
  trace(s);
  EXPECT_EQ(ShadowHitCode(2, 1), Hidden(s, 4, 1, 1));
}

TEST_P(RayTrace, SearchWithinACandidateStartsBeforeTheLastPatch) {
  // Primitive 2 is four patches: 1 and 2 at z = 1 over x from 1 to 2 and 2
  // to 3, 3 and 4 at z = 1.5 over 0 to 2 and 2 to 4. A ray to x at z = 2
  // crosses z = 1 at x / 2 and z = 1.5 at 0.75 x.
  ShadowScene s = Fired(3, 4, 1);
  s.patch(2, 1, Vec3(1, -1, 1), Vec3(2, -1, 1), Vec3(2, 1, 1), Vec3(1, 1, 1));
  s.patch(2, 2, Vec3(2, -1, 1), Vec3(3, -1, 1), Vec3(3, 1, 1), Vec3(2, 1, 1));
  s.patch(2, 3, Vec3(0, -1, 1.5), Vec3(2, -1, 1.5), Vec3(2, 1, 1.5), Vec3(0, 1, 1.5));
  s.patch(2, 4, Vec3(2, -1, 1.5), Vec3(4, -1, 1.5), Vec3(4, 1, 1.5), Vec3(2, 1, 1.5));
  s.model.primOutline(2, 0, 0) = 4;
  s.header(3, 4, 1);
  s.setCentre(3, 1, 1, Vec3(1.2, 0, 2));  // patch 3 only
  s.setCentre(3, 2, 1, Vec3(2.4, 0, 2));  // patches 1 and 3
  s.setCentre(3, 3, 1, Vec3(3.2, 0, 2));  // patches 1 and 4
  s.setCentre(3, 4, 1, Vec3(2.4, 0, 2));  // patches 1 and 3
  s.angles();
  trace(s);
  EXPECT_EQ(ShadowHitCode(2, 3), Hidden(s, 3, 1, 1));
  // From patch 2: 2, 3, 4, 1.
  EXPECT_EQ(ShadowHitCode(2, 3), Hidden(s, 3, 2, 1));
  EXPECT_EQ(ShadowHitCode(2, 4), Hidden(s, 3, 3, 1));
  // From patch 3: 3, 4, 1, 2.
  EXPECT_EQ(ShadowHitCode(2, 3), Hidden(s, 3, 4, 1));
  EXPECT_EQ(ZbufferAt(s, 3, 4, 1, 0.75), Zbuffer(s, 3, 4, 1));
}

// Primitive 2 a plate behind plate 3; the thruster's own cell and every
// shadow field start at 7 so that what is written shows.
ShadowScene Marked() {
  ShadowScene s = Fired(3, 2, 2);
  s.plate(2, Vec3(0, -1, 2), Vec3(1, 0, 0), Vec3(0, 2, 0), 2, 2);
  s.plate(3, Vec3(-1, -1, 1), Vec3(2, 0, 0), Vec3(0, 2, 0), 1, 1);
  s.angles();
  for (Long p = 1; p <= 3; ++p)
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) {
        s.model.cellTable.set(p, i, j, cellfield::Zbuffer, 7);
        s.model.cellTable.set(p, i, j, cellfield::Hidden, 7);
      }
  return s;
}

TEST_P(RayTrace, FullTracingLeavesTheThrusterAlone) {
  ShadowScene s = Marked();
  trace(s);
  EXPECT_EQ(7.0f, Hidden(s, 1, 1, 1));
  EXPECT_EQ(7.0f, Zbuffer(s, 1, 1, 1));
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 2, 1, 1));
}

TEST_P(RayTrace, NoShadowClearsEveryCellOfTheRange) {
  ShadowScene s = Marked();
  trace(s, 180, 1);
  EXPECT_EQ(" Process: No shadow", processText);
  for (Long p = 1; p <= 3; ++p) {
    EXPECT_EQ(0.0f, Hidden(s, p, 1, 1)) << p;
    EXPECT_EQ(Distance(s, p, 1, 1), Zbuffer(s, p, 1, 1)) << p;
  }
  ShadowScene only = Marked();
  trace(only, 180, 1, 3);
  EXPECT_EQ(7.0f, Hidden(only, 2, 1, 1));
  EXPECT_EQ(0.0f, Hidden(only, 3, 1, 1));
}

TEST_P(RayTrace, OnePrimitiveTracedAgainstAllTheOthers) {
  ShadowScene s = Marked();
  trace(s, 180, 0, 2);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 2, 2, 2));
  EXPECT_EQ(7.0f, Hidden(s, 3, 1, 1));
  EXPECT_EQ(7.0f, Zbuffer(s, 3, 1, 1));
}

TEST_P(RayTrace, ReusedFlagsOnlyWhenTheyExistAndFit) {
  // No full tracing yet: mode 2 traces, its text unchanged.
  ShadowScene first = Marked();
  trace(first, 180, 2);
  EXPECT_EQ("unchanged", processText);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(first, 2, 1, 1));

  // A later case with the same counts gets the kept fields back.
  ShadowScene later = Marked();
  trace(later, 180, 2);
  EXPECT_EQ("WARNING: Process with shadow flags from the previous run", processText);
  for (Long p = 2; p <= 3; ++p)
    for (Long i = 1; i <= later.field(p, 0, 0, 1); ++i)
      for (Long j = 1; j <= later.field(p, 0, 0, 2); ++j) {
        EXPECT_EQ(Hidden(first, p, i, j), Hidden(later, p, i, j));
        EXPECT_EQ(Zbuffer(first, p, i, j), Zbuffer(later, p, i, j));
      }

  // Other cell counts: nothing fits, so it traces again.
  processText = "unchanged";
  ShadowScene other = Marked();
  other.plate(2, Vec3(0, -1, 2), Vec3(1, 0, 0), Vec3(0, 2, 0), 2, 1);
  other.angles();
  trace(other, 180, 2);
  EXPECT_EQ("unchanged", processText);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(other, 2, 1, 1));

  // A value other than 0, 1 and 2 traces and leaves the text alone.
  ShadowScene odd = Marked();
  trace(odd, 180, 3);
  EXPECT_EQ("unchanged", processText);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(odd, 2, 1, 1));
}

// A tracing of one primitive keeps the fields of every primitive, the
// others as they stand, for a later case to take back whole.
TEST_P(RayTrace, OnePrimitiveTracingKeepsEveryPrimitive) {
  ShadowScene first = Marked();
  trace(first, 180, 0, 2);
  ASSERT_EQ(ShadowHitCode(3, 1), Hidden(first, 2, 1, 1));

  ShadowScene later = Marked();
  for (Long p = 1; p <= 3; ++p)
    for (Long i = 1; i <= 2; ++i)
      for (Long j = 1; j <= 2; ++j) {
        later.model.cellTable.set(p, i, j, cellfield::Zbuffer, 5);
        later.model.cellTable.set(p, i, j, cellfield::Hidden, 5);
      }
  trace(later, 180, 2);
  EXPECT_EQ("WARNING: Process with shadow flags from the previous run", processText);
  for (Long p = 1; p <= 3; ++p)
    for (Long i = 1; i <= later.field(p, 0, 0, 1); ++i)
      for (Long j = 1; j <= later.field(p, 0, 0, 2); ++j) {
        EXPECT_EQ(Hidden(first, p, i, j), Hidden(later, p, i, j)) << p << " " << i << " " << j;
        EXPECT_EQ(Zbuffer(first, p, i, j), Zbuffer(later, p, i, j)) << p << " " << i << " " << j;
      }
}

TEST_P(RayTrace, NoShadowKeepsNothingToReuse) {
  ShadowScene s = Marked();
  trace(s, 180, 1);
  ShadowScene later = Marked();
  processText = "unchanged";
  trace(later, 180, 2);
  EXPECT_EQ("unchanged", processText);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(later, 2, 1, 1));
}

TEST_P(RayTrace, CountsBeyondTheTableReportedOnceAndCut) {
  // Primitive 2 claims 5 columns in a table of 2.
  ShadowScene s = Marked();
  s.header(2, 5, 2);
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  trace(s);
  ASSERT_EQ(2u, port.prompts.size());
  EXPECT_EQ("error fautea_SpaceApplicationRayTrac", port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Information, port.prompts[0].icon);
  EXPECT_EQ("Subscript out of range", port.prompts[1].prompt);
  EXPECT_EQ("Error fautea_SpaceApplicationRayTrac", port.prompts[1].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, port.prompts[1].buttons);
  EXPECT_EQ(ShadowHitCode(3, 1), Hidden(s, 2, 2, 2));
}

}  // namespace
}  // namespace qel::test
