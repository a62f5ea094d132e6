// The plume computed in parallel gives, to the bit, what the plain loop (one
// thread) gives, with the same boxes and log lines in the same order.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "plume_record_fixture.h"

namespace qel {
namespace {

using test::CellTables;
using test::ScriptedPort;

// Primitive 2 is a single cell and is passed as the thruster line of the scope.
constexpr Long kPrims = 4, kThruster = 2, kMax = 30;

struct Scene {
  ScriptedPort port;
  CellTables t{kPrims, kMax, kMax};
  ThrusterSetup thruster;
  // Both runs start from -7, so the plumeMaxAngle check passes only if both runs write the same
  // value or neither writes it.
  PlumeOutputs out{.plumeMaxAngle = -7, .spectrumAngle = -7};
};

// Primitives 1, 3 and 4 of cells at seeded distances and angles, cell (2, 3)
// of primitive 1 at the source point, primitive 3 charged (some cells at
// exactly 0 V); edit then sets the case.
std::unique_ptr<Scene> RunPlume(unsigned seed, double code, const std::function<void(Scene&)>& edit, bool plain) {
  auto s = std::make_unique<Scene>();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> distance(0.2, 3), angle(0, 100), volts(-50, 400);
  const Long sizes[][2] = {{25, 20}, {1, 1}, {17, 30}, {30, 9}};
  for (Long p = 1; p <= kPrims; ++p) {
    s->t.header(p, sizes[p - 1][0], sizes[p - 1][1]);
    for (Long i = 1; i <= sizes[p - 1][0]; ++i)
      for (Long j = 1; j <= sizes[p - 1][1]; ++j) {
        // Each draw is its own statement, so both runs of a seed build the same scene. volts is
        // drawn only for cells not set to 0, because the conditional evaluates just one branch.
        s->t.cells.set(p, i, j, 8, static_cast<float>(distance(rng)));
        s->t.cells.set(p, i, j, 10, static_cast<float>(angle(rng)));
        if (p == 3) s->t.cells.set(p, i, j, 63, (i + j) % 7 == 0 ? 0.0f : static_cast<float>(volts(rng)));
      }
  }
  // Distance 0 puts this cell at the source point.
  s->t.cells.set(1, 2, 3, 8, 0);
  // Header flag 1 in field 63 makes primitive 3 carry the potentials set above.
  s->t.cells.set(3, 0, 0, 63, 1);
  VbArray<Variant, 1>& TD = s->thruster.td;
  TD = test::XenonRecord(code);
  const double c[] = {1.0, 2.0, 0.05, 70.0, 0.2, 300.0, 4.0, 60.0, 250.0, 900.0, 30.0, 45.0};
  // c[0] to c[11] go to TD(12) to TD(23), and TD(24) keeps the law code.
  for (Long k = 12; k <= 23; ++k) TD(k) = c[k - 12];
  edit(*s);
  // Every box is answered Ignore, so no case stops midway and both runs meet the same boxes.
  s->port.answerRepeatedly(MsgAnswer::Ignore);
  const PassScope scope = PassScope::AllLines(kPrims, kThruster);
  if (plain) {
    // Caps TBB at one thread until the block ends, so this call runs as the plain loop.
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    aSpaceApplicationThrusterPLUME(s->port, s->t.model, s->thruster, scope, s->out, test::kPhysics);
  } else {
    aSpaceApplicationThrusterPLUME(s->port, s->t.model, s->thruster, scope, s->out, test::kPhysics);
  }
  return s;
}

// Compares bits, not values. Here 0 and -0 differ, and a NaN matches an identical NaN, where ==
// would answer otherwise in both cases.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct PlumeCase {
  const char* what;
  double code;
  std::function<void(Scene&)> edit;
  std::size_t prompts;  // what the plain loop shows, for a check the case does what it says
};

TEST(ThrusterPlumeParallel, MatchesThePlainLoopToTheBit) {
  const auto none = [](Scene&) {};
  const PlumeCase cases[] = {
      {"cosine law 0", 0, none, 0},
      {"angular law 1", 1, none, 0},
      {"cosine law 2", 2, none, 0},
      {"cosine law 3", 3, none, 0},
      {"exponential law 100", 100, none, 0},
      {"tabulated law without tables: the plain loop speaks", 1000, none, 2},
      {"code without a law", 7, none, 2},
      {"no current: every cell of law 1 divides by it", 1, [](Scene& s) { s.thruster.td(10) = 0.0; }, 1},
      {"a primitive beyond the table", 0, [](Scene& s) { s.t.header(3, kMax + 5, 30); }, 2},
  };
  for (unsigned seed : {5u, 13u}) {
    for (const PlumeCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      const auto plain = RunPlume(seed, c.code, c.edit, true);
      const auto parallel = RunPlume(seed, c.code, c.edit, false);
      const CellTable& a = plain->t.cells;
      const CellTable& b = parallel->t.cells;
      Long mismatches = 0, lit = 0;
      for (Long p = a.lbound(1); p <= a.ubound(1); ++p)
        for (Long i = a.lbound(2); i <= a.ubound(2); ++i)
          for (Long j = a.lbound(3); j <= a.ubound(3); ++j)
            for (Long f = a.lbound(4); f <= a.ubound(4); ++f) {
              mismatches += !SameBits(a(p, i, j, f), b(p, i, j, f));
              // lit counts nonzero fields 14 and 16 in the plain run, so two runs that leave
              // everything zero cannot pass as a match. Code 1000, which has no tables, is exempt.
              lit += (f == 14 || f == 16) && a(p, i, j, f) != 0;
            }
      EXPECT_EQ(0, mismatches);
      if (c.code != 1000) {
        EXPECT_GT(lit, 100);
      }
      EXPECT_EQ(plain->out.plumeMaxAngle, parallel->out.plumeMaxAngle);
      ASSERT_EQ(c.prompts, plain->port.prompts.size());
      // These asserts stop the test before the loop could index past either run's prompts.
      ASSERT_EQ(plain->port.prompts.size(), parallel->port.prompts.size());
      for (std::size_t k = 0; k < c.prompts; ++k) {
        EXPECT_EQ(plain->port.prompts[k].prompt, parallel->port.prompts[k].prompt);
        EXPECT_EQ(plain->port.prompts[k].title, parallel->port.prompts[k].title);
      }
      // Whole vectors are compared, so the log lines must also come in the same order.
      EXPECT_EQ(plain->port.warnings, parallel->port.warnings);
    }
  }
}

}  // namespace
}  // namespace qel
