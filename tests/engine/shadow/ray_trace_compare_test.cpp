// The parallel tracer against the plain walk, field 18 and field 20 to the
// bit, on seeded random scenes: plates and cylinders round the thruster, a
// face the thruster sits on (rays along its plane), coplanar neighbours, a
// fan whose patches have a collapsed corner, and an array turned step by step.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "engine/shadow/ray_trace.h"
#include "engine/shadow/shadow_walk.h"
#include "shadow_scene.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

constexpr Long kPrims = 24;
constexpr Long kArray = kPrims;  // the turning array is the last primitive
constexpr Long kMaxNx = 16, kMaxNy = 12;

// Two unit vectors spanning the plane across n.
void Across(const Vec3& n, Vec3& a, Vec3& b) {
  a = UnitOf(Cross(n, std::fabs(n(1)) > 0.9 ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
  b = Cross(n, a);
}

struct Scene {
  ShadowScene s{kPrims, kMaxNx, kMaxNy};
  Vec3 arrayRoot, arrayAlong, arrayNormal;

  // The array: 12 columns (so patches 10 and up), ny rows, turned by angle
  // degrees about its long side.
  void turnArray(double angle) {
    Vec3 a, b;
    Across(arrayAlong, a, b);
    const double r = angle * 3.141592653589793 / 180;
    const Vec3 width = 2.4 * (std::cos(r) * a + std::sin(r) * b);
    s.plate(kArray, arrayRoot, width, 3.0 * arrayAlong, 12, 6);
    s.angles(kArray);
  }
};

Scene RandomScene(std::uint32_t seed) {
  SceneRandom r(seed);
  Scene scene;
  ShadowScene& s = scene.s;
  // On odd seeds the source, the face it sits on and the face's neighbour
  // lie exactly in the plane x + y + z = const, with coordinates of many
  // binary digits (the source's on a grid of 2^-21, the edges' of 2^-17, so
  // that every cell centre and corner is an exact Single): the rays to their
  // cells run in that plane, and the ray test's rounding alone decides
  // whether they cross the face's other patches.
  const bool exact = seed % 2 == 1;
  auto grid = [](double x, double steps) { return std::round(x * steps) / steps; };
  // Every draw is a statement of its own: the order in which a call's
  // arguments (or an operator's operands) are evaluated is the compiler's
  // choice, and the scene must not depend on it. The draws keep the order in
  // which the scenes were first made.
  const double srcZ = r.uniform(-0.3, 0.3), srcY = r.uniform(-0.3, 0.3), srcX = r.uniform(-0.3, 0.3);
  Vec3 src(srcX, srcY, srcZ);
  if (exact) {
    for (int k = 1; k <= 2; ++k) src(k) = grid(src(k), 2097152);
    src(3) = grid(0.1, 2097152) - src(1) - src(2);
  }
  const Vec3 axis = r.direction();
  s.thruster(1, src, axis);

  Vec3 a, b;
  Across(axis, a, b);
  if (exact) {
    const double a1 = grid(r.uniform(1, 2), 131072), a2 = grid(r.uniform(-1, 1), 131072),
                 b1 = grid(r.uniform(-1, 1), 131072), b2 = grid(r.uniform(1, 2), 131072);
    const Vec3 u(a1, a2, -a1 - a2), v(b1, b2, -b1 - b2);
    s.plate(2, src - 0.5 * u - 0.5 * v, u, v, 8, 8);
    s.plate(3, src + 0.625 * u - 0.5 * v, 0.5 * u, v, 4, 4);
  } else {
    s.plate(2, src - 1.5 * a - 1.5 * b, 3.0 * a, 3.0 * b, 8, 8);
    s.plate(3, src + 1.6 * a - 1.5 * b, 2.0 * a, 3.0 * b, 5, 4);
  }

  // A fan round a point in front of the thruster: each patch joins the
  // centre (twice) to two rim points.
  {
    const Vec3 centre = src + 2.0 * axis + r.uniform(-1, 1) * a;
    Vec3 u, v;
    Across(r.direction(), u, v);
    const Long nx = 10;
    s.header(4, nx, 2);
    for (Long i = 1; i <= nx; ++i) {
      auto rim = [&](double k) {
        const double phi = 2 * 3.141592653589793 * k / nx;
        return centre + 0.8 * std::cos(phi) * u + 0.8 * std::sin(phi) * v;
      };
      s.patch(4, i, centre, centre, rim(i), rim(i - 1));
      for (Long j = 1; j <= 2; ++j) s.setCentre(4, i, j, centre + (j / 3.0) * (rim(i - 0.5) - centre));
    }
    s.model.primOutline(4, 0, 0) = static_cast<float>(nx);
  }

  // Plates and cylinders at random round the thruster, more of them ahead.
  for (Long p = 5; p < kArray; ++p) {
    Vec3 dir = r.direction();
    if (Dot(dir, axis) < 0 && r.uniform(0, 1) < 0.7) dir = -1.0 * dir;
    const Vec3 at = src + r.uniform(1.0, 6.0) * dir;
    if (r.uniform(0, 1) < 0.7) {
      Vec3 u, v;
      Across(r.direction(), u, v);
      const double w = r.uniform(0.5, 3.0), h = r.uniform(0.5, 3.0);
      const bool onePatch = r.uniform(0, 1) < 0.1;
      const Long ny = r.integer(1, kMaxNy), nx = r.integer(1, kMaxNx);
      s.plate(p, at - 0.5 * w * u - 0.5 * h * v, w * u, h * v, nx, ny, onePatch);
    } else {
      const Vec3 along = r.direction();
      const double len = r.uniform(0.8, 3.0);
      const Long ny = r.integer(1, kMaxNy), nx = r.integer(4, kMaxNx);
      const double radius = r.uniform(0.15, 0.8);
      s.cylinder(p, at - 0.5 * len * along, len * along, radius, nx, ny);
    }
  }
  s.angles();

  const double aside = r.uniform(-1, 1), ahead = r.uniform(2.0, 4.0);
  scene.arrayRoot = src + ahead * axis + aside * a;
  scene.arrayAlong = r.direction();
  scene.turnArray(0);
  return scene;
}

// Counts the cells whose fields 18 or 20 differ in any bit; names the first.
std::string Differences(const ShadowScene& ref, const ShadowScene& fast) {
  std::ostringstream out;
  Long differ = 0;
  const CellTable& a = ref.model.cellTable;
  const CellTable& b = fast.model.cellTable;
  for (Long p = 0; p <= a.ubound(1); ++p)
    for (Long i = 0; i <= a.ubound(2); ++i)
      for (Long j = 0; j <= a.ubound(3); ++j)
        for (int f : {cellfield::Zbuffer, cellfield::Hidden}) {
          const float x = a(p, i, j, f), y = b(p, i, j, f);
          if (std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y)) continue;
          if (differ++ == 0)
            out << "first at (" << p << ", " << i << ", " << j << ", " << f << "): " << x << " vs " << y;
        }
  if (differ > 0) out << "; " << differ << " fields differ";
  return out.str();
}

Long HiddenCells(const ShadowScene& s, Long only = 0) {
  const CellTable& cells = s.model.cellTable;
  Long n = 0;
  for (Long p = 1; p <= s.nPrim; ++p) {
    if (only != 0 && p != only) continue;
    for (Long i = 1; i <= cells(p, 0, 0, 1); ++i)
      for (Long j = 1; j <= cells(p, 0, 0, 2); ++j) n += cells(p, i, j, cellfield::Hidden) >= 1;
  }
  return n;
}

// The same scene, traced by each tracer with its own process memory.
struct Pair {
  explicit Pair(std::uint32_t seed) : ref(RandomScene(seed)), fast(RandomScene(seed)) {}
  Scene ref, fast;
  ShadowMemory refMemory, fastMemory;
  Text refText = "unchanged", fastText = "unchanged";
  ScriptedPort port;
  double plumeMaxAngle = 180;

  void trace(double notHidden, Long primOnly, const std::string& what) {
    const PassScope scope = PassScope::OnlyPrimitive(kPrims, 1, primOnly);
    RayTraceReference(port, refMemory, ref.s.model, scope, PlumeOutputs{plumeMaxAngle}, notHidden, refText);
    aSpaceApplicationRayTrac(port, fastMemory, fast.s.model, scope, PlumeOutputs{plumeMaxAngle}, notHidden, fastText);
    EXPECT_EQ("", Differences(ref.s, fast.s)) << what;
    EXPECT_EQ(refText, fastText) << what;
  }
  void turnArray(double angle) {
    ref.turnArray(angle);
    fast.turnArray(angle);
  }
  // The same change made to both scenes.
  void change(const std::function<void(Scene&)>& f) {
    f(ref);
    f(fast);
  }
};

TEST(RayTraceCompare, IndexedTracerMatchesThePlainWalkBitForBit) {
  const double plumeAngles[] = {180, 90, 60, 120};
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const std::string at = "seed " + std::to_string(seed);
    Pair pair(seed);
    pair.plumeMaxAngle = plumeAngles[seed - 1];

    pair.trace(0, 0, at + ", full tracing");
    EXPECT_GT(HiddenCells(pair.ref.s), 100) << at;
    pair.trace(0, kArray, at + ", the array alone");
    pair.trace(0, 2, at + ", the thruster's face alone");
    pair.trace(3, 0, at + ", an unknown mode");

    // The array turning: traced alone at each step, as the passes do, in
    // full at one step, and the kept fields reused at the last.
    for (double angle = 30; angle < 360; angle += 45) {
      pair.turnArray(angle);
      pair.trace(0, kArray, at + ", array at " + std::to_string(angle));
    }
    pair.trace(0, 0, at + ", full tracing with the array turned");
    pair.trace(2, kArray, at + ", reused flags");
    pair.trace(1, 0, at + ", no shadow");
  }
}

TEST(RayTraceCompare, ReuseModeTracesOnceThenRestores) {
  Pair pair(7);
  pair.trace(2, 0, "first call: traced");
  EXPECT_EQ("unchanged", pair.fastText);
  pair.ref = RandomScene(7);
  pair.fast = RandomScene(7);
  pair.trace(2, 0, "second call: restored");
  EXPECT_EQ("WARNING: Process with shadow flags from the previous run", pair.fastText);
}

// The turning array traced alone, step after step, keeps the other
// primitives' patches from call to call. Every change they must follow is
// made between two tracings; each gives the plain walk's fields, and the
// kept patches serve only when nothing they depend on changed.
TEST(RayTraceCompare, KeptObstaclesServeOnlyWhileTheyHold) {
  Pair pair(3);
  const ObstacleCache& kept = pair.fastMemory.obstacles;
  const ShadowScene& s = pair.ref.s;
  const Vec3 nearRoot = pair.ref.arrayRoot;
  const Vec3 middle = 0.5 * (s.source + nearRoot);
  Vec3 a, b;
  Across(s.axis, a, b);
  struct Step {
    std::string what;
    std::function<void(Scene&)> change;
    Long traced;
    bool reused;
  };
  const Step steps[] = {
      {"first step", [](Scene&) {}, kArray, false},
      {"array turned", [](Scene& c) { c.turnArray(20); }, kArray, true},
      {"array turned again", [](Scene& c) { c.turnArray(65); }, kArray, true},
      {"a plate moved across the rays to the array",
       [&](Scene& c) {
         c.s.plate(5, middle - 2.0 * a - 2.0 * b, 4.0 * a, 4.0 * b, 6, 5);
         c.s.angles(5);
       },
       kArray, false},
      {"array turned with the plate in front", [](Scene& c) { c.turnArray(110); }, kArray, true},
      {"one corner moved by one Single step",
       [](Scene& c) {
         float& x = c.s.model.primOutline(5, 3, 1);
         x = std::nextafter(x, 1e9f);
       },
       kArray, false},
      {"a plate made again with more columns",
       [&](Scene& c) {
         c.s.plate(5, middle - 2.0 * a - 2.0 * b, 4.0 * a, 4.0 * b, 7, 5);
         c.s.angles(5);
       },
       kArray, false},
      {"array moved five times as far: longer rays",
       [](Scene& c) {
         c.arrayRoot = c.s.source + 5.0 * (c.arrayRoot - c.s.source);
         c.turnArray(110);
       },
       kArray, false},
      {"array back near",
       [&](Scene& c) {
         c.arrayRoot = nearRoot;
         c.turnArray(140);
       },
       kArray, true},
      {"thruster moved",
       [](Scene& c) {
         c.s.thruster(1, c.s.source + Vec3(0.05, -0.03, 0.02), c.s.axis);
         c.s.angles();
       },
       kArray, false},
      {"the thruster's face traced instead", [](Scene&) {}, 2, false},
      {"the array again", [](Scene&) {}, kArray, false},
      {"the array once more", [](Scene&) {}, kArray, true},
  };
  Long hiddenBefore = 0;
  for (const Step& step : steps) {
    const std::size_t reuses = kept.reuses;
    pair.change(step.change);
    pair.trace(0, step.traced, step.what);
    EXPECT_EQ(step.reused ? reuses + 1 : reuses, kept.reuses) << step.what;
    if (step.what == "a plate moved across the rays to the array") {
      EXPECT_GT(HiddenCells(pair.ref.s, kArray), hiddenBefore + 10) << "the moved plate must shadow the array";
    }
    hiddenBefore = HiddenCells(pair.ref.s, kArray);
  }
}

}  // namespace
}  // namespace qel::test
