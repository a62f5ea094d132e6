// Shadowing of a model of 100 primitives of 40 x 40 cells round a thruster
// (160,000 cells, 4,000 patches): the plain walk against the indexed tracer,
// the latter on 1 to 8 threads. Its counters give the rays traced (the cells
// inside the plume cone) and rays_per_s. Where the build has Embree, a
// general ray tracer traces the same rays against the same patch triangles
// on one thread beside it, once recording every hit and once stopping at the
// first (its scene is built outside the timing; the tracer's own figure
// includes reading the cells, indexing the patches and writing the fields).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#ifdef QEL_BENCH_EMBREE
#include <embree3/rtcore.h>
#endif

#include "engine/driver/memory_budget.h"
#include "engine/driver/model_sizing.h"
#include "engine/driver/run_state.h"
#include "engine/geometry/geometry_builder.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/core/cell_fields.h"
#include "engine/shadow/ray_trace.h"
#include "silent_port.h"
#include "thread_limit.h"

namespace qel {
namespace {

constexpr Long kPrimitives = 100;
constexpr Long kLines = kPrimitives + 1;  // and the thruster
constexpr double kPlumeMaxAngle = 90;

// Primitives spread over a sphere round the thruster (which fires along +z),
// four in five ahead of it, at 2 to 9 m: discs, tubes of two sizes and cones
// (40 patches each, one per column), turned every way.
VbArray<Text, 2> Model() {
  VbArray<Text, 2> model(Bounds{0, kLines + 10}, Bounds{1, 11});
  model(1, 2) = "Engine thr 0.1 0.5 cells 4 4";
  const double golden = 3.141592653589793 * (3 - std::sqrt(5.0));
  for (Long k = 0; k < kPrimitives; ++k) {
    const double z = 1 - 1.6 * (k + 0.5) / kPrimitives;  // 1 down to -0.6
    const double r = std::sqrt(1 - z * z), phi = golden * k;
    const double dist = 2 + 7 * std::fmod(0.618 * k, 1.0);
    const std::string at = " T " + std::to_string(dist * r * std::cos(phi)) + " " +
                           std::to_string(dist * r * std::sin(phi)) + " " + std::to_string(dist * z);
    const std::string turn = " R X " + std::to_string((k * 37) % 180) + " R Y " + std::to_string((k * 53) % 180);
    const std::string name = "P" + std::to_string(k + 1);
    std::string spec;
    switch (k % 4) {
      case 0:
        spec = name + " disc 1 0.2 1 cells 40 40";
        break;
      case 1:
        spec = name + " cyl 0.6 1.5 1 cells 40 40";
        break;
      case 2:
        spec = name + " con 0.3 0.8 1 cells 40 40";
        break;
      default:
        spec = name + " cyl 0.3 2.5 1 cells 40 40";
        break;
    }
    model(k + 2, 2) = spec + turn + at;
  }
  return model;
}

// The tables of one run after the geometry and the thruster geometry.
struct ShadowRig {
  bench::SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  ShadowMemory memory;
  VbArray<Text, 2> model = Model();
  Long nPrim = kLines;

  ShadowRig() {
    run.SizeNames(kLines);
    MeasureModelLines(env, model, kLines, run, MachineTableBudget());
    run.SizeForModel(kLines, run.model.maxNx, run.model.maxNy);
    run.autoRotation.rotPrimIndex = 0;
    geometry.autoRotationList(0) = 0;
    aSpaceApplicationGeometry(env, geometry, model, run.model, nPrim, run.autoRotation);
    run.thruster.thrPrim = 1;
    run.thruster.thrFrame = Frame();
    aSpaceApplicationAnglesThrusters(port, run.model, run.thruster, Scope(), 70064);
  }

  // The thruster frame as the driver builds it from the thruster's cell (1, 1).
  VbArray<Variant, 2> Frame() const {
    const auto& c = run.model.cellTable;
    double s[3], a[3];
    for (int k = 0; k < 3; ++k) {
      s[k] = c(1, 1, 1, 1 + k);
      a[k] = c(1, 1, 1, 5 + k);
    }
    const double r[3] = {std::fabs(a[0]) > 0.9 ? 0.0 : 1.0, std::fabs(a[0]) > 0.9 ? 1.0 : 0.0, 0};
    auto cross = [](const double* x, const double* y, double* out) {
      out[0] = x[1] * y[2] - x[2] * y[1];
      out[1] = x[2] * y[0] - x[0] * y[2];
      out[2] = x[0] * y[1] - x[1] * y[0];
      const double n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
      for (int k = 0; k < 3; ++k) out[k] /= n;
    };
    double e[3], b[3];
    cross(a, r, e);
    cross(e, a, b);
    VbArray<Variant, 2> frame(Bounds{0, 4}, Bounds{0, 3});
    const double* rows[] = {s, a, b, e};
    for (int row = 1; row <= 4; ++row)
      for (int k = 1; k <= 3; ++k) frame(row, k) = rows[row - 1][k - 1];
    return frame;
  }

  PassScope Scope() const { return PassScope::AllLines(nPrim, run.thruster.thrPrim); }

  // The source point and the ray to every cell inside the plume cone.
  std::array<double, 3> Source() const {
    const auto& c = run.model.cellTable;
    return {c(1, 1, 1, cellfield::CentreX), c(1, 1, 1, cellfield::CentreY), c(1, 1, 1, cellfield::CentreZ)};
  }
  std::vector<std::array<double, 3>> Rays() const {
    const auto& c = run.model.cellTable;
    const std::array<double, 3> s = Source();
    std::vector<std::array<double, 3>> rays;
    for (Long p = 2; p <= nPrim; ++p)
      for (Long i = 1; i <= c(p, 0, 0, 1); ++i)
        for (Long j = 1; j <= c(p, 0, 0, 2); ++j)
          if (!(c(p, i, j, cellfield::AxisAngle) > kPlumeMaxAngle))
            rays.push_back({c(p, i, j, cellfield::CentreX) - s[0], c(p, i, j, cellfield::CentreY) - s[1],
                            c(p, i, j, cellfield::CentreZ) - s[2]});
    return rays;
  }

  void trace(bool indexed) {
    Text text;
    auto fn = indexed ? aSpaceApplicationRayTrac : RayTraceReference;
    fn(port, memory, run.model, Scope(), PlumeOutputs{kPlumeMaxAngle}, 0, text);
  }

  void report(benchmark::State& state) {
    double cells = 0, lit = 0, hidden = 0, patches = 0;
    const double rays = static_cast<double>(Rays().size());
    state.counters["rays"] = rays;
    state.counters["rays_per_s"] = benchmark::Counter(rays * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    for (Long p = 2; p <= nPrim; ++p) {
      patches += run.model.primOutline(p, 0, 0);
      for (Long i = 1; i <= run.model.cellTable(p, 0, 0, 1); ++i)
        for (Long j = 1; j <= run.model.cellTable(p, 0, 0, 2); ++j) {
          const float h = run.model.cellTable(p, i, j, 20);
          ++cells;
          lit += h == 0;
          hidden += h >= 1;
        }
    }
    state.counters["cells"] = cells;
    state.counters["patches"] = patches;
    state.counters["lit"] = lit;
    state.counters["hidden"] = hidden;
    state.counters["boxes"] = static_cast<double>(port.boxes);
  }
};

void BM_ShadowPlainWalk(benchmark::State& state) {
  ShadowRig rig;
  for (auto _ : state) {
    rig.trace(false);
    benchmark::ClobberMemory();
  }
  rig.report(state);
}
BENCHMARK(BM_ShadowPlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ShadowIndexed(benchmark::State& state) {
  ShadowRig rig;
  const tbb::global_control threads = bench::ThreadLimit(state);
  for (auto _ : state) {
    rig.trace(true);
    benchmark::ClobberMemory();
  }
  rig.report(state);
}
BENCHMARK(BM_ShadowIndexed)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->MinTime(2)->UseRealTime();

#ifdef QEL_BENCH_EMBREE
// The patches as the tracer splits them: triangle p4 p1 p3, then p2 p3 p1.
struct EmbreeScene {
  RTCDevice device = rtcNewDevice("threads=1");
  RTCScene scene = rtcNewScene(device);
  std::size_t triangles = 0;

  EmbreeScene(const ShadowRig& rig, RTCFilterFunctionN everyHit) {
    const auto& outline = rig.run.model.primOutline;
    std::vector<float> corners;
    for (Long p = 2; p <= rig.nPrim; ++p)
      for (Long s = 1; s <= static_cast<Long>(outline(p, 0, 0)); ++s)
        for (int c : {4, 1, 3, 2, 3, 1})
          for (int a = 0; a < 3; ++a) corners.push_back(outline(p, s, CornerField(c, a)));
    triangles = corners.size() / 9;
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * triangles));
    auto* index = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
    for (std::size_t k = 0; k < corners.size(); ++k) v[k] = corners[k];
    for (std::size_t k = 0; k < 3 * triangles; ++k) index[k] = static_cast<unsigned>(k);
    rtcSetGeometryIntersectFilterFunction(g, everyHit);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
  }
  ~EmbreeScene() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  EmbreeScene(const EmbreeScene&) = delete;
  EmbreeScene& operator=(const EmbreeScene&) = delete;
};

// Counts the hit and rejects it, so that the traversal goes on to the next.
struct CountingContext {
  RTCIntersectContext context;
  std::size_t hits = 0;
};
void CountEveryHit(const RTCFilterFunctionNArguments* args) {
  reinterpret_cast<CountingContext*>(args->context)->hits += 1;
  args->valid[0] = 0;
}

RTCRay SegmentRay(const std::array<double, 3>& s, const std::array<double, 3>& d) {
  RTCRay ray{};
  ray.org_x = static_cast<float>(s[0]);
  ray.org_y = static_cast<float>(s[1]);
  ray.org_z = static_cast<float>(s[2]);
  ray.dir_x = static_cast<float>(d[0]);
  ray.dir_y = static_cast<float>(d[1]);
  ray.dir_z = static_cast<float>(d[2]);
  ray.tnear = 0;
  ray.tfar = 1;
  ray.mask = ~0u;
  return ray;
}

void BM_EmbreeEveryHit(benchmark::State& state) {
  ShadowRig rig;
  EmbreeScene embree(rig, CountEveryHit);
  const std::vector<std::array<double, 3>> rays = rig.Rays();
  const std::array<double, 3> s = rig.Source();
  std::size_t hits = 0;
  for (auto _ : state) {
    CountingContext counting;
    rtcInitIntersectContext(&counting.context);
    for (const auto& d : rays) {
      RTCRayHit rh{};
      rh.ray = SegmentRay(s, d);
      rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
      rtcIntersect1(embree.scene, &counting.context, &rh);
    }
    hits = counting.hits;
  }
  state.counters["rays"] = static_cast<double>(rays.size());
  state.counters["triangles"] = static_cast<double>(embree.triangles);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(rays.size() * state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmbreeEveryHit)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_EmbreeAnyHit(benchmark::State& state) {
  ShadowRig rig;
  EmbreeScene embree(rig, CountEveryHit);
  const std::vector<std::array<double, 3>> rays = rig.Rays();
  const std::array<double, 3> s = rig.Source();
  std::size_t occluded = 0;
  for (auto _ : state) {
    occluded = 0;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    for (const auto& d : rays) {
      RTCRay ray = SegmentRay(s, d);
      rtcOccluded1(embree.scene, &context, &ray);
      occluded += ray.tfar < 0;
    }
  }
  state.counters["rays"] = static_cast<double>(rays.size());
  state.counters["occluded"] = static_cast<double>(occluded);
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(rays.size() * state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmbreeAnyHit)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
#endif

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
