// Full geometry build of a 100-line model of 72 x 72-cell rectangles and
// cones, with the peak resident memory of the process.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/driver/model_sizing.h"
#include "engine/driver/run_state.h"
#include "engine/geometry/geometry_builder.h"
#include "silent_port.h"

namespace qel {
namespace {

using bench::SilentPort;

// Peak resident set size of the process, in MB.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    std::getline(status, key);
  }
  return 0;
}

constexpr Long kLines = 100;

VbArray<Text, 2> HundredLineModel() {
  VbArray<Text, 2> model(Bounds{0, kLines + 10}, Bounds{1, 11});
  for (Long i = 1; i <= kLines; ++i) {
    const std::string n = std::to_string(i);
    model(i, 2) = i % 2 ? "Panel" + n + " rect 2 1 cells 72 72 R X 30 T " + n + " 0 0"
                        : "Nozzle" + n + " con 0.5 1 1 cells 72 72 R Y 90 T 0 " + n + " 1";
  }
  return model;
}

struct BuildRig {
  SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  VbArray<Text, 2> model = HundredLineModel();
  Long nPrim = kLines;

  void size() {
    run.SizeNames(kLines);
    MeasureModelLines(env, model, kLines, run);
    run.SizeForModel(kLines, run.maxNx, run.maxNy);
  }
  void build() {
    nPrim = kLines;
    run.rotPrimIndex = 0;
    geometry.autoRotationList(0) = 0;
    aSpaceApplicationGeometry(env, geometry, model, run.specCol, run.primNames, run.cellTable, nPrim,
                              run.cellCorners, run.primOutline, run.genCount, run.nPrimSurf, run.rotPrimIndex,
                              run.rotAxisText, 0, run.autoRotSwitch);
  }
};

void Report(benchmark::State& state, const BuildRig& rig) {
  state.counters["cells"] = static_cast<double>(rig.run.cellCount);
  state.counters["peak_MB"] = PeakResidentMb();
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
}

// The build alone, into tables sized once.
void BM_FullBuild(benchmark::State& state) {
  BuildRig rig;
  rig.size();
  for (auto _ : state) {
    rig.build();
    benchmark::DoNotOptimize(rig.run.cellTable.storedBytes());
  }
  Report(state, rig);
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond)->MinTime(3);

// As a run does it: the sizing pass, the re-dimensioned tables, then the build.
void BM_SizeAndFullBuild(benchmark::State& state) {
  BuildRig rig;
  for (auto _ : state) {
    rig.size();
    rig.build();
    benchmark::DoNotOptimize(rig.run.cellTable.storedBytes());
  }
  Report(state, rig);
}
BENCHMARK(BM_SizeAndFullBuild)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
