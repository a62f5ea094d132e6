// The sputtering pass with rotation (plot 19) on the heat-flux benchmark's
// model of about 150,000 cells: every primitive sputtered, the 72 x 72 array
// turned through 36 steps (rebuild, thruster geometry, plume, shadowing and
// sputtering of the array at each), one thread against all cores against
// the plain loop; and the rotation tables' memory after the pass at steps of
// 10 and 1 degree.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/effects/sputtering_pass.h"
#include "mixed_model_run.h"
#include "thread_limit.h"

namespace qel {
namespace {

// Built once: the benchmark calls each case several times.
bench::MixedModelRun& Rig() {
  static bench::MixedModelRun rig;
  return rig;
}

void Sputter(bench::MixedModelRun& rig, bool plainLoop) {
  SputteringOptions options;
  options.indexPlotShown = 19;
  options.rotPrim = static_cast<double>(rig.run.autoRotation.rotPrimIndex);
  options.plainLoop = plainLoop;
  SputteringMemory memory;
  Text processText;
  SputteringModel model{rig.model,         rig.run.model, rig.nPrim,       rig.run.thruster,
                        rig.run.materials, rig.physics,   CompatRelease(), rig.database};
  SputteringTurning turning{rig.env,       rig.geometry, rig.run.autoRotation,
                            rig.run.plume, rig.memory,   rig.run.rotation,
                            rig.rotTable,  Long{-1},     processText};
  aSpaceApplicationEffectSPUTTERING(model, turning, options, memory);
}

void Report(benchmark::State& state, bench::MixedModelRun& rig) {
  double cells = 0, eroded = 0;
  const CellTable& t = rig.run.model.cellTable;
  for (Long p = 2; p <= rig.nPrim; ++p)
    for (Long i = 1; i <= t(p, 0, 0, 1); ++i)
      for (Long j = 1; j <= t(p, 0, 0, 2); ++j) {
        ++cells;
        eroded += t(p, i, j, 19) > 0;
      }
  state.counters["cells"] = cells;
  state.counters["eroded"] = eroded;
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
  state.counters["tableMiB"] = static_cast<double>(rig.run.rotation.storedBytes()) / (1024.0 * 1024.0);
}

// Args: threads, plain loop (1) or parallel (0).
void BM_SputteringPassTurning(benchmark::State& state) {
  bench::MixedModelRun& rig = Rig();
  rig.rotPercent(10);
  const tbb::global_control threads = bench::ThreadLimit(state);
  for (auto _ : state) {
    Sputter(rig, state.range(1) == 1);
    benchmark::ClobberMemory();
  }
  Report(state, rig);
}
BENCHMARK(BM_SputteringPassTurning)
    ->Unit(benchmark::kMillisecond)
    ->Args({1, 0})
    ->Args({static_cast<long>(std::thread::hardware_concurrency()), 0})
    ->Args({static_cast<long>(std::thread::hardware_concurrency()), 1})
    ->MinTime(2)
    ->UseRealTime();

// The rotation tables' memory after a pass of plot 19 with a Rot% table of
// steps of the given degrees, all cores (the tables only grow during the pass).
void BM_RotationTablesAfterPass(benchmark::State& state) {
  bench::MixedModelRun& rig = Rig();
  rig.rotPercent(static_cast<double>(state.range(0)));
  for (auto _ : state) Sputter(rig, false);
  Report(state, rig);
  state.counters["steps"] = rig.run.rotation.nRot;
}
BENCHMARK(BM_RotationTablesAfterPass)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(1)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
