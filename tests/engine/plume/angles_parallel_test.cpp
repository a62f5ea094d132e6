// The thruster geometry computed in parallel gives, to the bit, what the
// plain loop (one thread) gives, messages and error boxes included.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <utility>

#include "engine/plume/angles_thrusters.h"
#include "support/scripted_port.h"
#include "thruster_cells_fixture.h"

namespace qel {
namespace {

using test::CellTables;
using test::FramedThruster;
using test::ScriptedPort;

constexpr Long kPrims = 4, kMax = 30;

struct Scene {
  ScriptedPort port;
  CellTables t{kPrims, kMax, kMax};
};

// Primitives 1, 3 and 4 are plates of jittered cells round the thruster
// (primitive 2, at the origin); edit then marks the cases of the scene.
std::unique_ptr<Scene> Build(unsigned seed, const std::function<void(CellTables&)>& edit) {
  auto s = std::make_unique<Scene>();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.02, 0.02), tilt(-0.3, 0.3);
  const Long sizes[][2] = {{25, 20}, {0, 0}, {17, 30}, {30, 9}};
  for (Long p : {1, 3, 4}) {
    const Long nx = sizes[p - 1][0], ny = sizes[p - 1][1];
    const double height = p == 4 ? -1.5 : 1.0 + 0.25 * static_cast<double>(p);
    s->t.plate(p, nx, ny, -1.2, -1.1, height, 0.1);
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) {
        // One draw per statement: the order of a call's arguments is the
        // compiler's choice, and the scene must be the same under every one.
        const Vec3 centre = s->t.cells.centre(p, i, j);
        const double cx = centre(1) + jitter(rng);
        const double cy = centre(2) + jitter(rng);
        const double cz = centre(3) + jitter(rng);
        const double nx1 = tilt(rng);
        const double ny1 = tilt(rng);
        const double area = 0.01 + jitter(rng) / 10;
        s->t.cell(p, i, j, Vec3(cx, cy, cz), test::Unit(Vec3(nx1, ny1, height > 0 ? -1 : 1)), area);
        for (int k = 1; k <= 4; ++k) {
          const Vec3 q = s->t.corners.corner(p, i, j, k);
          const double qx = q(1) + jitter(rng);
          const double qy = q(2) + jitter(rng);
          s->t.corner(p, i, j, k, Vec3(qx, qy, q(3)));
        }
      }
  }
  s->t.header(2, 1, 1);
  s->t.cell(2, 1, 1, {0, 0, 0}, {0, 0, 1}, 0);
  edit(s->t);
  return s;
}

// onlyPrim 0 computes every line; another the cells of that primitive alone
// (every primitive's patches still), as a turning step does.
std::unique_ptr<Scene> RunAngles(unsigned seed, const std::function<void(CellTables&)>& edit, bool plain,
                                 double compat, Long onlyPrim) {
  auto s = Build(seed, edit);
  s->port.answerRepeatedly(MsgAnswer::Ignore);
  const ThrusterSetup thruster = FramedThruster({0, 0, 0}, {0.1, 0.2, 1});
  const PassScope scope = PassScope::OnlyPrimitive(kPrims, 2, onlyPrim);
  if (plain) {
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    aSpaceApplicationAnglesThrusters(s->port, s->t.model, thruster, scope, compat);
  } else {
    aSpaceApplicationAnglesThrusters(s->port, s->t.model, thruster, scope, compat);
  }
  return s;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Long Mismatches(const CellTable& a, const CellTable& b) {
  Long n = 0;
  for (Long p = a.lbound(1); p <= a.ubound(1); ++p)
    for (Long i = a.lbound(2); i <= a.ubound(2); ++i)
      for (Long j = a.lbound(3); j <= a.ubound(3); ++j)
        for (Long f = a.lbound(4); f <= a.ubound(4); ++f) n += !SameBits(a(p, i, j, f), b(p, i, j, f));
  return n;
}

// The two runs' cells, corners and outline to the bit, and the same boxes
// and log lines.
void ExpectSameRun(const Scene& plain, const Scene& parallel) {
  EXPECT_EQ(0, Mismatches(plain.t.cells, parallel.t.cells));
  EXPECT_EQ(0, Mismatches(plain.t.corners, parallel.t.corners));
  const VbArray<float, 3>& oa = plain.t.outline;
  const VbArray<float, 3>& ob = parallel.t.outline;
  ASSERT_EQ(oa.size(), ob.size());
  EXPECT_EQ(0, std::memcmp(oa.data(), ob.data(), oa.size() * sizeof(float)));
  ASSERT_EQ(plain.port.prompts.size(), parallel.port.prompts.size());
  for (std::size_t k = 0; k < plain.port.prompts.size(); ++k) {
    EXPECT_EQ(plain.port.prompts[k].prompt, parallel.port.prompts[k].prompt);
    EXPECT_EQ(plain.port.prompts[k].title, parallel.port.prompts[k].title);
  }
  EXPECT_EQ(plain.port.warnings, parallel.port.warnings);
}

// The corner at the source point sits where a run of cells starts (cell 128
// of primitive 1, 20 cells a column), inside a run, and at the first cell of
// a primitive, so that the direction it keeps comes from before.
void CornersAtTheSource(CellTables& t) {
  t.corner(1, 7, 9, 1, {0, 0, 0});
  t.corner(1, 7, 9, 2, {0, 0, 0});
  t.corner(1, 12, 3, 3, {0, 0, 0});
  t.corner(3, 1, 1, 1, {0, 0, 0});
  t.corner(4, 1, 1, 1, {0, 0, 0});
}

struct ParallelCase {
  const char* what;
  std::function<void(CellTables&)> edit;
  std::size_t prompts, warnings;  // what the plain loop gives, for a check the case does what it says
};

TEST(AnglesThrustersParallel, MatchesThePlainLoopToTheBit) {
  const ParallelCase cases[] = {
      {"jittered plates", [](CellTables&) {}, 0, 0},
      {"corners at the source point", CornersAtTheSource, 0, 0},
      {"a cell centre at the source point",
       [](CellTables& t) {
         CornersAtTheSource(t);
         t.cell(3, 5, 7, {0, 0, 0}, {0, 0, -1}, 0.01);
       },
       0, 1},
      // The cells beyond the plate read as centres at the source point.
      {"a primitive beyond the table, then a cell at the source point",
       [](CellTables& t) {
         t.header(3, kMax + 5, 4);
         t.cell(4, 2, 2, {0, 0, 0}, {0, 0, 1}, 0.01);
       },
       2, 13 * 4 + 1},
      {"a corner table too small for the last primitive",
       [](CellTables& t) {
         t.corners.redim(Bounds{0, 3}, Bounds{0, kMax}, Bounds{0, kMax}, Bounds{0, 120});
         for (Long p : {1, 3}) t.plate(p, p == 1 ? 25 : 17, p == 1 ? 20 : 30, -1.0, -1.0, 1.0, 0.1);
         t.corner(1, 7, 9, 1, {0, 0, 0});
         t.corner(3, 1, 1, 1, {0, 0, 0});
       },
       2, 1},
  };
  for (unsigned seed : {3u, 11u}) {
    for (double compat : {70064.0, 30.0}) {
      for (const ParallelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed << ", release " << compat);
        const auto plain = RunAngles(seed, c.edit, true, compat, 0);
        const auto parallel = RunAngles(seed, c.edit, false, compat, 0);
        ASSERT_EQ(c.prompts, plain->port.prompts.size());
        EXPECT_EQ(c.warnings, plain->port.warnings.size());
        ExpectSameRun(*plain, *parallel);
      }
    }
  }
}

// The cells of one primitive alone: the other primitives' patches are taken
// while its cells are computed, with the same values, boxes and log lines.
TEST(AnglesThrustersParallel, OnePrimitiveMatchesThePlainLoopToTheBit) {
  for (const auto& [what, edit] : std::initializer_list<std::pair<const char*, std::function<void(CellTables&)>>>{
           {"jittered plates", [](CellTables&) {}},
           {"corners at the source point", CornersAtTheSource},
           {"a primitive beyond the table", [](CellTables& t) { t.header(4, kMax + 5, 4); }}}) {
    for (Long onlyPrim : {1, 3}) {
      SCOPED_TRACE(testing::Message() << what << ", primitive " << onlyPrim);
      const auto plain = RunAngles(5, edit, true, 70064.0, onlyPrim);
      const auto parallel = RunAngles(5, edit, false, 70064.0, onlyPrim);
      ExpectSameRun(*plain, *parallel);
    }
  }
}

}  // namespace
}  // namespace qel
