// The computation driver's whole run on the heat-flux benchmark's model
// (about 150,000 cells: 40 primitives of 60 x 60 cells round a thruster and a
// 72 x 72 array marked for rotation; and about 600,000 with 122 x 122), with
// the default 36 rotation steps,
// plot 19 and the result files written to a temporary folder: the time of
// each phase and the total, 1 thread against all cores, the peak memory and
// what the largest tables take. The same run with plot 95 adds redeposition
// (and cleaning) to it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/driver/driver_services.h"
#include "engine/driver/run_entry.h"
#include "engine/driver/view_handover.h"
#include "full_run_rig.h"
#include "silent_port.h"
#include "thread_limit.h"

namespace qel {
namespace {

using bench::FullRun;
using bench::NoView;
using bench::kPhases;

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

void TimeFullRun(benchmark::State& state, double plot, const char* folderName, int cells = 60, int arrayCells = 72) {
  const tbb::global_control threads = bench::ThreadLimit(state);
  NoView view;
  FullRun rig(view, folderName, cells, arrayCells);
  rig.window.plot = plot;
  std::vector<double> phases(std::size(kPhases), 0.0);
  for (auto _ : state) {
    rig.once();
    for (std::size_t k = 0; k < std::size(kPhases); ++k)
      for (int s = kPhases[k].first; s <= kPhases[k].last; ++s)
        phases[k] += rig.extras.stepSeconds.at(static_cast<std::size_t>(s));
  }
  const double runs = static_cast<double>(state.iterations());
  for (std::size_t k = 0; k < std::size(kPhases); ++k) state.counters[kPhases[k].name] = phases[k] / runs;
  const RunState& run = rig.run;
  state.counters["cells"] = run.model.cellCount;
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["cellTable_MB"] = Megabytes(run.model.cellTable.storedBytes());
  state.counters["cellCorners_MB"] = Megabytes(run.model.cellCorners.storedBytes());
  state.counters["outline_MB"] = Megabytes(run.model.primOutline.size() * sizeof(float));
  state.counters["rotCellResults_MB"] = Megabytes(run.rotation.rotCellResults.storedBytes());
  state.counters["redepLive_MB"] = Megabytes(run.rotation.redepLive.storedBytes());
  state.counters["rotCellVec_MB"] = Megabytes(run.rotation.rotCellVec.storedBytes());
}

void BM_FullRun(benchmark::State& state) { TimeFullRun(state, 19, "qel_full_run_bench"); }
BENCHMARK(BM_FullRun)
    ->Unit(benchmark::kSecond)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->UseRealTime();

// The same run on four times the cells (about 600,000).
void BM_FullRunLarge(benchmark::State& state) { TimeFullRun(state, 19, "qel_full_run_bench_large", 122); }
BENCHMARK(BM_FullRunLarge)
    ->Unit(benchmark::kSecond)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->UseRealTime();

// Redeposition over the pairs of cells at each rotation step.
void BM_FullRunPlot95(benchmark::State& state) { TimeFullRun(state, 95, "qel_full_run_bench_95"); }
BENCHMARK(BM_FullRunPlot95)
    ->Unit(benchmark::kSecond)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Iterations(1)
    ->UseRealTime();

// The same run on the model made finer: twice the cells along each side
// (about 600,000 cells), against the usual one, to show how each phase
// grows with the cells (the shadowing should grow no faster than they do).
void BM_FullRunFiner(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(1));
  TimeFullRun(state, 19, "qel_full_run_bench_finer", cells, cells * 6 / 5);
}
BENCHMARK(BM_FullRunFiner)
    ->Unit(benchmark::kSecond)
    ->Args({1, 60})
    ->Args({1, 120})
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
