// The cells of a primitive swept in parallel (the rectangle's cell writer,
// the placement terms, the reference copy, the numbering) give, to the bit,
// what one thread gives, for a full build and for a rebuild at a rotation
// step, on every primitive type.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "builder_rig.h"

namespace qel::test {
namespace {

// One line of each type, marked for rotation and moved by further terms; the
// last two go beyond the reference copy's 64 x 64 cells. They are built
// together, as a model, and all rebuilt at a step.
const char* const kLines[] = {
    "Rect rect 2 1 cells 12 9 A R X R Y 30 T 1 2 3",
    "Free rectfree 0 3 1 2 cells 11 7 R Z 20 A R Y T 0 0 1",
    "Oriented rectOriented 0 0 0 2 0 0 2 1 0 0 1 0 cells 9 6 A R Z T 1 0 0",
    "Plate rect2sides 0 2 0 1 1.2 1.1 0.1 cells 10 12 A R X R Y 45",
    "Nozzle con 0.5 1 1 cells 14 5 A R Y T 0 1 0",
    "Funnel con2 0.5 1 1 20 cells 12 5 A R X",
    "Lid disc 1 0.5 1 cells 12 5 R X 10 A R Z",
    "Ball sph 1 2 1 cells 12 8 A R X T 0 0 2",
    "Egg elli 1 1.5 1 2 cells 12 8 A R Y",
    "Dish par 1 0.5 1 cells 12 8 A R Z R X 5",
    "Engine thr 0.5 1 cells 12 5 A R X T 0 0 -1",
    "Tube cyl 1 2 1 cells 12 5 A R Y",
    "Oval cylellipse 1 2 1 0.5 cells 12 5 A R X",
    "Shell cylshape 0.1 2 0.5 cells 16 5 A R Z",
    "ShellB cylscreenb 0.1 2 0.5 cells 16 5 A R X",
    "Trench cylshape44 0.0001125 0.001 0.5 cells 20 5 A R Y",
    "Plates cylshape4 0.1 2 0.5 cells 14 5 A R Z",
    "PlatesB cylshape4b 0.1 2 0.5 cells 14 5 A R X",
    "Arcs cylshapeX6 0.1 2 0.5 cells 28 5 A R Y",
    "ArcsB cylshapeX6b 0.1 2 0.5 -1 0 1 2 3 4 5 cells 28 5 A R Z",
    "Wide rect 4 1 cells 70 6 A R X T 0 0 3",
    "Tall rect 1 4 cells 5 70 A R Y",
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Cells beyond the counts are never written: the comparison stops one past them.
Long Mismatches(const CellTable& a, const CellTable& b, Long p, Long nx, Long ny) {
  Long n = 0;
  for (Long i = 0; i <= std::min(a.ubound(2), nx + 1); ++i)
    for (Long j = 0; j <= std::min(a.ubound(3), ny + 1); ++j)
      for (Long f = 0; f <= a.ubound(4); ++f) n += !SameBits(a(p, i, j, f), b(p, i, j, f));
  return n;
}

// Primitives 1..lastPrim (the model's lines when 0).
void ExpectSameBits(const BuilderRig& plain, const BuilderRig& parallel, Long lastPrim = 0) {
  ASSERT_EQ(plain.nPrim, parallel.nPrim);
  if (lastPrim == 0) lastPrim = plain.nPrim;
  EXPECT_EQ(plain.port.prompts.size(), parallel.port.prompts.size());
  EXPECT_EQ(plain.port.warnings, parallel.port.warnings);
  for (Long p = 1; p <= lastPrim; ++p) {
    const auto nx = static_cast<Long>(plain.header(p, headerfield::Nx));
    const auto ny = static_cast<Long>(plain.header(p, headerfield::Ny));
    EXPECT_GT(nx, 1) << p;
    EXPECT_EQ(0, Mismatches(plain.cells, parallel.cells, p, nx, ny)) << "cells of " << plain.model(p, 2);
    EXPECT_EQ(0, Mismatches(plain.corners, parallel.corners, p, nx, ny)) << "corners of " << plain.model(p, 2);
  }
  EXPECT_EQ(0, std::memcmp(plain.outline.data(), parallel.outline.data(), plain.outline.size() * sizeof(float)));
  const VbArray<float, 4>& ra = plain.state.refGeometry;
  EXPECT_EQ(0, std::memcmp(ra.data(), parallel.state.refGeometry.data(), ra.size() * sizeof(float)));
}

TEST(GeometryParallelSweep, EveryTypeBuildsAndRebuildsToTheBitOfOneThread) {
  ASSERT_GT(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism), 1u)
      << "the parallel sweep needs more than one thread";
  const std::vector<const char*> lines(std::begin(kLines), std::end(kLines));
  BuilderRig plain(lines, 72, 72), parallel(lines, 72, 72);
  plain.port.answerRepeatedly(MsgAnswer::OK);
  parallel.port.answerRepeatedly(MsgAnswer::OK);
  {
    const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    plain.build();
  }
  parallel.build();
  {
    SCOPED_TRACE("built");
    ExpectSameBits(plain, parallel);
  }
  ASSERT_EQ(static_cast<Long>(std::size(kLines)), plain.state.autoRotationList(0));
  {
    const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    plain.rebuild(37.5);
  }
  parallel.rebuild(37.5);
  SCOPED_TRACE("rebuilt");
  ExpectSameBits(plain, parallel);
}

// The placement's sweeps of a line run in one region after the line is
// read: a term that aborts the line still leaves the terms before it applied
// and the cells unnumbered, and the layers of a cylinder, placed one after
// the other, are each placed as on one thread.
TEST(GeometryParallelSweep, HeldSweepsLeaveWhatOneThreadLeaves) {
  struct Case {
    const char* line;
    bool aborts;
  };
  for (const Case& c : {Case{"Rect rect 2 1 cells 12 9 R X 30 T 1 2 3 Q T 0 0 1", true},
                        Case{"Tank cyl 3 1.5 3 cells 12 5 R X 30 T 0 0 1", false}}) {
    SCOPED_TRACE(c.line);
    BuilderRig plain({c.line}, 72, 72), parallel({c.line}, 72, 72);
    plain.port.answerRepeatedly(MsgAnswer::Abort);
    parallel.port.answerRepeatedly(MsgAnswer::Abort);
    {
      const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
      if (c.aborts) {
        EXPECT_THROW(plain.build(), AbortRequested);
      } else {
        plain.build();
      }
    }
    if (c.aborts) {
      EXPECT_THROW(parallel.build(), AbortRequested);
    } else {
      parallel.build();
      EXPECT_EQ(3, parallel.tables.genCount) << "three layers";
    }
    ExpectSameBits(plain, parallel, c.aborts ? 1 : 3);
    EXPECT_EQ(c.aborts ? 0 : 1, parallel.cells(1, 1, 1, cellfield::Column)) << "numbered only when placed whole";
  }
}

}  // namespace
}  // namespace qel::test
