// The heat-flux pass on a model of about 150,000 cells: 40 primitives of
// mixed types of 60 x 60 cells round a thruster and a 72 x 72 array marked
// for rotation, with a force plot (36 rotation steps: rebuild, thruster
// geometry, plume, shadowing and heat flux of the array at each), and the
// heat flux of every primitive without rotation; 1 thread against 8.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/driver/memory_budget.h"
#include "engine/driver/model_sizing.h"
#include "engine/driver/run_state.h"
#include "engine/effects/heat_flux.h"
#include "engine/effects/mixed_model.h"
#include "engine/geometry/geometry_builder.h"
#include "engine/plume/angles_thrusters.h"
#include "engine/plume/thruster_plume.h"
#include "engine/shadow/ray_trace.h"
#include "silent_port.h"
#include "thread_limit.h"

namespace qel {
namespace {

const PhysicalConstants kPhysics;

struct HeatRig {
  bench::SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  ShadowMemory memory;
  VbArray<Text, 2> model;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  Long nPrim = 0;
  HeatFluxOptions options;

  HeatRig() {
    const std::vector<std::string> lines = test::MixedModelLines(11, 40, 60, 72);
    nPrim = static_cast<Long>(lines.size());
    model.redim(Bounds{0, nPrim + 10}, Bounds{1, 11});
    for (Long r = 1; r <= nPrim; ++r) {
      model(r, 1) = "Al";
      model(r, 2) = lines[static_cast<std::size_t>(r - 1)];
    }
    run.SizeNames(nPrim);
    MeasureModelLines(env, model, nPrim, run, MachineTableBudget());
    run.SizeForModel(nPrim, run.model.maxNx, run.model.maxNy);
    geometry.autoRotationList(0) = 0;
    aSpaceApplicationGeometry(env, geometry, model, run.model, nPrim, run.autoRotation);
    run.SizeRotationTables(36);
    for (Long k = 1; k <= 36; ++k) rotTable(k, 1) = 10.0 * (k - 1);
    rotTable(-1, 1) = 0.0;

    ThrusterSetup& t = run.thruster;
    t.thrPrim = 1;
    const Vec3 s = run.model.cellTable.centre(1, 1, 1), a = run.model.cellTable.normal(1, 1, 1);
    const Vec3 e = Unit(Cross(a, Vec3(1, 0, 0))), b = Unit(Cross(e, a));
    const Vec3 rows[] = {s, a, b, e};
    for (int row = 1; row <= 4; ++row)
      for (int k = 1; k <= 3; ++k) t.thrFrame(row, k) = rows[row - 1](k);
    for (int k = 1; k <= 3; ++k) t.posThr(k) = s(k);
    run.SizeThrusterRecord();
    VbArray<Variant, 1>& TD = t.td;
    TD(-3) = Variant(static_cast<Integer>(24));
    TD(1) = 2;
    TD(2) = 1.0;
    TD(4) = 131.29;
    TD(5) = 0.76;
    TD(6) = 2.0;
    TD(8) = 131.29;
    TD(9) = 0.24;
    TD(10) = 2.0;
    TD(11) = 300.0;
    TD(12) = 1.0;
    TD(13) = 1.0;
    TD(14) = 0.0;
    TD(15) = 90.0;
    TD(24) = 0.0;

    run.SizeMaterials(1);
    run.materials.nMat = 1;
    run.materials.matName(1) = "Al";
    run.materials.matProp(1, 4) = 0.8;
    run.materials.matProp(1, 5) = 0.9;
    run.materials.matProp(1, 6) = 0.7;

    const PassScope scope = PassScope::AllLines(nPrim, 1);
    aSpaceApplicationAnglesThrusters(port, run.model, t, scope, CompatRelease());
    aSpaceApplicationThrusterPLUME(port, run.model, t, scope, run.plume, kPhysics);
    Text text;
    aSpaceApplicationRayTrac(port, memory, run.model, scope, run.plume, 0, text);
  }

  static Vec3 Unit(const Vec3& v) { return v / std::sqrt(Dot(v, v)); }

  void pass(double plot) {
    options.indexPlotShown = plot;
    run.SizeVectorLines(plot == 23 ? run.autoRotation.rotPrimIndex : 0, 0, 360, 10);
    HeatFluxModel heat{model, run.model, nPrim, run.thruster, run.materials, kPhysics, CompatRelease()};
    HeatFluxTurning turning{env, geometry, run.autoRotation, run.plume, memory, run.rotation, rotTable};
    aSpaceApplicationEffectHEATFLUX(heat, turning, options, run.heatFlux);
  }

  void report(benchmark::State& state) {
    double cells = 0, heated = 0;
    for (Long p = 2; p <= nPrim; ++p)
      for (Long i = 1; i <= run.model.cellTable(p, 0, 0, 1); ++i)
        for (Long j = 1; j <= run.model.cellTable(p, 0, 0, 2); ++j) {
          ++cells;
          heated += run.model.cellTable(p, i, j, 22) > 0;
        }
    state.counters["cells"] = cells;
    state.counters["heated"] = heated;
    state.counters["boxes"] = static_cast<double>(port.boxes);
  }
};

// Built once: the benchmark calls each case several times.
HeatRig& Rig() {
  static HeatRig rig;
  return rig;
}

void Run(benchmark::State& state, double plot) {
  HeatRig& rig = Rig();
  const tbb::global_control threads = bench::ThreadLimit(state);
  for (auto _ : state) {
    rig.pass(plot);
    benchmark::ClobberMemory();
  }
  rig.report(state);
}

// The force plot: the array turns through the 36 steps.
void BM_HeatFluxPassTurning(benchmark::State& state) { Run(state, 23); }
BENCHMARK(BM_HeatFluxPassTurning)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8)->MinTime(2)->UseRealTime();

// The corner maximum's plot: every primitive once, the heat flux alone.
void BM_HeatFluxPassFixed(benchmark::State& state) { Run(state, 57); }
BENCHMARK(BM_HeatFluxPassFixed)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8)->MinTime(2)->UseRealTime();

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
