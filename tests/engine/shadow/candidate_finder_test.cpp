// The indexed tracer's candidate finder against the plain loop over every
// patch: the patch test prepared from the source gives RayHitsQuad's answer
// and crossing to the bit, the direction grid lists every box a segment
// from its source reaches into, and on seeded random scenes every crossing
// the plain loop finds (with its parameter) is found through the index, and
// no other.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/procedure_handler.h"
#include "engine/shadow/direction_grid.h"
#include "engine/shadow/obstacles.h"
#include "engine/shadow/prepared_quad.h"
#include "engine/shadow/shadow_walk.h"
#include "numerics/ray_tests.h"
#include "shadow_scene.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Targets that put the rounding to work: the corners, points on the edges
// and the diagonal, points just off them and beyond the patch.
std::vector<Vec3> AwkwardTargets(const Vec3& o, const Vec3 (&c)[4], SceneRandom& r) {
  std::vector<Vec3> out;
  for (int k = 0; k < 4; ++k) {
    const Vec3 &a = c[k], &b = c[(k + 1) % 4];
    out.push_back(a);
    out.push_back(0.5 * (a + b));
    out.push_back(a + r.uniform(0, 1) * (b - a));
  }
  const Vec3 diagonal = c[0] + r.uniform(0, 1) * (c[2] - c[0]);
  out.push_back(diagonal);
  for (const double beyond : {1.0, 2.0, 0.5, 1e-9, 1 + 1e-12}) {
    out.push_back(o + beyond * (diagonal - o));
    out.push_back(o + beyond * (0.5 * (c[1] + c[2]) - o));
  }
  return out;
}

TEST(PreparedQuad, SameAnswerAndCrossingAsRayHitsQuad) {
  SceneRandom r(11);
  long tried = 0, hits = 0;
  for (int quad = 0; quad < 3000; ++quad) {
    const Vec3 o(r.uniform(-1, 1), r.uniform(-1, 1), r.uniform(-1, 1));
    Vec3 c[4];
    const Vec3 at = o + r.uniform(0.5, 4) * r.direction();
    const Vec3 u = r.uniform(0.1, 2) * r.direction(), v = r.uniform(0.1, 2) * r.direction();
    c[0] = at;
    c[1] = at + u;
    c[2] = at + u + v;
    c[3] = at + v;
    switch (quad % 5) {
      case 1:  // not flat
        c[2] = c[2] + 0.3 * r.direction();
        break;
      case 2:  // a collapsed corner
        c[1] = c[0];
        break;
      case 3:  // a plane through the source: rays along it
        c[0] = o + 2.0 * u;
        c[1] = o + 3.0 * u;
        c[2] = o + 3.0 * u + v;
        c[3] = o + 2.0 * u + v;
        break;
      case 4:  // corners as Singles hold them
        for (Vec3& p : c)
          for (int k = 1; k <= 3; ++k) p(k) = static_cast<float>(p(k));
        break;
      default:
        break;
    }
    const PreparedQuad prepared = PrepareQuad(o, c[0], c[1], c[2], c[3]);
    std::vector<Vec3> targets = AwkwardTargets(o, c, r);
    for (int k = 0; k < 10; ++k) targets.push_back(o + r.uniform(0, 8) * r.direction());
    for (const Vec3& target : targets) {
      const Vec3 d = target - o;
      double x = -7, y = -7;
      const Long plain = RayHitsQuad(d, o, c[0], c[1], c[2], c[3], x);
      const bool fast = PreparedQuadHit(d, prepared, y);
      ++tried;
      ASSERT_EQ(plain == 1, fast) << "quad " << quad;
      if (fast) {
        ++hits;
        ASSERT_EQ(Bits(x), Bits(y)) << "quad " << quad;
      }
    }
  }
  EXPECT_GT(hits, tried / 10);
}

// Boxes at random round a source, one to three per item, some holding the
// source; every segment from the source to a point inside a box must list
// that box's item, and a segment of no direction lists every item.
TEST(DirectionGrid, ListsEveryBoxASegmentReaches) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SceneRandom r(seed);
    const std::array<double, 3> source{r.uniform(-2, 2), r.uniform(-2, 2), r.uniform(-2, 2)};
    const Vec3 S(source[0], source[1], source[2]);
    std::vector<Box3> boxes;
    std::vector<std::int32_t> firstBox{0};
    const int items = 300;
    for (int k = 0; k < items; ++k) {
      const int n = static_cast<int>(r.integer(1, 3));
      for (int b = 0; b < n; ++b) {
        // Mostly small and thin, some long, some flat against a plane
        // through the source, a few holding it.
        const Vec3 centre = k % 50 == 0 ? S : S + r.uniform(0.01, 6) * r.direction();
        Box3 box;
        for (std::size_t a = 0; a < 3; ++a) {
          const double half = k % 7 == 0 ? r.uniform(0, 3) : r.uniform(0, 0.2);
          box.lo[a] = centre.v[a] - half;
          box.hi[a] = centre.v[a] + (k % 11 == 0 && a == 2 ? 0 : half);
        }
        if (k % 13 == 0) box.lo[1] = box.hi[1] = source[1];
        boxes.push_back(box);
      }
      firstBox.push_back(static_cast<std::int32_t>(boxes.size()));
    }
    for (const int side : {1, 7, 64}) {
      const DirectionGrid grid(source, boxes, {}, firstBox, 1e-9, side);
      for (int k = 0; k < items; ++k)
        for (std::int32_t b = firstBox[static_cast<std::size_t>(k)]; b < firstBox[static_cast<std::size_t>(k) + 1];
             ++b) {
          const Box3& box = boxes[static_cast<std::size_t>(b)];
          for (int t = 0; t < 12; ++t) {
            // Inside the box, on its faces and edges, or at its corners.
            std::array<double, 3> d;
            for (std::size_t a = 0; a < 3; ++a) {
              const int mode = static_cast<int>(r.integer(0, 3));
              const double f = mode == 0 ? 0 : (mode == 1 ? 1 : r.uniform(0, 1));
              d[a] = (box.lo[a] + f * (box.hi[a] - box.lo[a])) - source[a];
            }
            std::set<std::int32_t> listed;
            grid.forEachCandidate(d, [&](std::int32_t item) { EXPECT_TRUE(listed.insert(item).second) << item; });
            ASSERT_EQ(1u, listed.count(k)) << "seed " << seed << ", side " << side << ", item " << k;
          }
        }
      for (const std::array<double, 3>& none :
           {std::array<double, 3>{0, 0, 0}, std::array<double, 3>{NAN, 1, 0}, std::array<double, 3>{0, INFINITY, 1}}) {
        int listed = 0;
        grid.forEachCandidate(none, [&](std::int32_t) { ++listed; });
        EXPECT_EQ(items, listed);
      }
    }
  }
}

// A scene of plates and cylinders round the thruster, a face through the
// source, a fan with collapsed corners and a plate far away.
ShadowScene CandidateScene(std::uint32_t seed, Long prims) {
  SceneRandom r(seed);
  ShadowScene s(prims, 16, 12);
  const Vec3 src(r.uniform(-0.3, 0.3), r.uniform(-0.3, 0.3), r.uniform(-0.3, 0.3));
  const Vec3 axis = r.direction();
  s.thruster(1, src, axis);
  const Vec3 a = UnitOf(Cross(axis, std::fabs(axis(1)) > 0.9 ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
  const Vec3 b = Cross(axis, a);
  s.plate(2, src - 1.5 * a - 1.5 * b, 3.0 * a, 3.0 * b, 8, 8);
  {
    const Vec3 centre = src + 2.0 * axis;
    const Long nx = 10;
    s.header(3, nx, 2);
    for (Long i = 1; i <= nx; ++i) {
      auto rim = [&](double k) {
        const double phi = 2 * 3.141592653589793 * k / nx;
        return centre + 0.8 * std::cos(phi) * a + 0.8 * std::sin(phi) * axis;
      };
      s.patch(3, i, centre, centre, rim(i), rim(i - 1));
      for (Long j = 1; j <= 2; ++j) s.setCentre(3, i, j, centre + (j / 3.0) * (rim(i - 0.5) - centre));
    }
    s.model.primOutline(3, 0, 0) = static_cast<float>(nx);
  }
  s.plate(4, src + 400.0 * axis, 30.0 * a, 30.0 * b, 16, 4);
  for (Long p = 5; p <= prims; ++p) {
    const Vec3 at = src + r.uniform(0.5, 6.0) * r.direction();
    if (p % 3 != 0) {
      const Vec3 u = r.uniform(0.3, 3.0) * r.direction(), v = r.uniform(0.3, 3.0) * r.direction();
      s.plate(p, at - 0.5 * u - 0.5 * v, u, v, r.integer(1, 16), r.integer(1, 12), r.uniform(0, 1) < 0.1);
    } else {
      const Vec3 along = r.uniform(0.5, 3.0) * r.direction();
      s.cylinder(p, at - 0.5 * along, along, r.uniform(0.1, 0.8), r.integer(3, 16), r.integer(1, 12));
    }
  }
  s.angles();
  return s;
}

// Every crossing of the segment from the source along d, by patch: the
// plain loop over every patch of every primitive but the thruster.
using Crossings = std::map<std::pair<Long, Long>, std::uint64_t>;

Crossings PlainCrossings(const ShadowWalk& walk, const ShadowScene& s, const Vec3& d) {
  Crossings out;
  for (Long q = 1; q <= walk.nPrims; ++q) {
    if (q == walk.thrPrim) continue;
    for (Long k = 1; k <= walk.patches[static_cast<std::size_t>(q)]; ++k) {
      double x = 0;
      if (RayHitsQuad(d, walk.source, PatchCorner(s.model.primOutline, q, k, 1),
                      PatchCorner(s.model.primOutline, q, k, 2), PatchCorner(s.model.primOutline, q, k, 3),
                      PatchCorner(s.model.primOutline, q, k, 4), x) == 1)
        out[{q, k}] = Bits(x);
    }
  }
  return out;
}

Crossings IndexedCrossings(const CallObstacles& obstacles, const Vec3& d) {
  Crossings out;
  for (const PatchLookup* lookup : {&obstacles.untraced(), &obstacles.traced}) {
    const auto test = [&](std::int32_t id) {
      const PatchTest& pt = lookup->tests[static_cast<std::size_t>(id)];
      double x = 0;
      if (PreparedQuadHit(d, pt.quad, x)) {
        EXPECT_TRUE(out.emplace(std::pair{pt.prim, pt.patch}, Bits(x)).second);
      }
    };
    lookup->index.forEachCandidate(d.v, test);
    for (const std::int32_t id : lookup->everyCell) test(id);
  }
  return out;
}

std::string Describe(const Crossings& c) {
  std::ostringstream out;
  for (const auto& [key, x] : c) out << "(" << key.first << ", " << key.second << ": " << std::bit_cast<double>(x) << ") ";
  return out.str();
}

TEST(CandidateFinder, FindsEveryCrossingOfThePlainLoop) {
  constexpr Long kPrims = 30;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const ShadowScene s = CandidateScene(seed, kPrims);
    ScriptedPort port;
    ProcedureHandler handler(port, ProcedureHandler::Options{.subscriptText = "x", .title = "x"});
    ObstacleCache cache;
    // Every primitive traced, then one alone twice (the others kept and
    // then reused).
    for (const Long only : {Long{0}, Long{7}, Long{7}}) {
      const ShadowWalk walk =
          PrepareShadowWalk(handler, s.model, PassScope::OnlyPrimitive(kPrims, s.thrPrim, only), 180);
      // Longer than any ray below (twice the far plate's distance).
      const CallObstacles obstacles = ReadObstacles(handler, walk, s.model.primOutline, 2000, cache);
      SceneRandom r(seed + 100);
      std::vector<Vec3> targets;
      for (Long p = 2; p <= kPrims; ++p) {
        for (Long i = 1; i <= walk.nx[static_cast<std::size_t>(p)]; ++i)
          for (Long j = 1; j <= walk.ny[static_cast<std::size_t>(p)]; ++j) targets.push_back(s.model.cellTable.centre(p, i, j));
        for (Long k = 1; k <= walk.patches[static_cast<std::size_t>(p)]; ++k) {
          const Vec3 c[4] = {PatchCorner(s.model.primOutline, p, k, 1), PatchCorner(s.model.primOutline, p, k, 2),
                             PatchCorner(s.model.primOutline, p, k, 3), PatchCorner(s.model.primOutline, p, k, 4)};
          for (const Vec3& t : AwkwardTargets(walk.source, c, r)) targets.push_back(t);
        }
      }
      long crossings = 0;
      for (const Vec3& target : targets) {
        const Vec3 d = target - walk.source;
        const Crossings plain = PlainCrossings(walk, s, d);
        const Crossings indexed = IndexedCrossings(obstacles, d);
        crossings += static_cast<long>(plain.size());
        ASSERT_EQ(Describe(plain), Describe(indexed)) << "seed " << seed << ", traced " << only;
        ASSERT_EQ(plain, indexed) << "seed " << seed << ", traced " << only;
      }
      EXPECT_GT(crossings, static_cast<long>(targets.size()) / 4) << "seed " << seed;
    }
    EXPECT_EQ(1u, cache.reuses);
  }
}

}  // namespace
}  // namespace qel::test
