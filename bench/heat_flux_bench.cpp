// The heat-flux pass on a model of about 150,000 cells: 40 primitives of
// mixed types of 60 x 60 cells round a thruster and a 72 x 72 array marked
// for rotation, with a force plot (36 rotation steps: rebuild, thruster
// geometry, plume, shadowing and heat flux of the array at each), and the
// heat flux of every primitive without rotation; 1 thread against 8.
#include <benchmark/benchmark.h>

#include "engine/effects/heat_flux.h"
#include "mixed_model_run.h"
#include "thread_limit.h"

namespace qel {
namespace {

// The mixed model made ready once; the heat flux reads the first material's
// force coefficients.
struct HeatRig : bench::MixedModelRun {
  HeatFluxOptions options;

  void pass(double plot) {
    options.indexPlotShown = plot;
    run.SizeVectorLines(plot == 23 ? run.autoRotation.rotPrimIndex : 0, 0, 360, 10);
    HeatFluxModel heat{model, run.model, nPrim, run.thruster, run.materials, physics, CompatRelease()};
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
