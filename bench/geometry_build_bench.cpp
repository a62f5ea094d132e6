// Full geometry build of a 100-line model of 72 x 72-cell rectangles and
// cones, and of a 20-line model with one 72 x 72 array, with the peak
// resident memory of the process and the bytes the two cell tables hold
// against the bytes of the fields the build wrote; and one line of 1 MB of
// placement terms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/driver/memory_budget.h"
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

VbArray<Text, 2> HundredLineModel() {
  constexpr Long kLines = 100;
  VbArray<Text, 2> model(Bounds{0, kLines + 10}, Bounds{1, 11});
  for (Long i = 1; i <= kLines; ++i) {
    const std::string n = std::to_string(i);
    model(i, 2) = i % 2 ? "Panel" + n + " rect 2 1 cells 72 72 R X 30 T " + n + " 0 0"
                        : "Nozzle" + n + " con 0.5 1 1 cells 72 72 R Y 90 T 0 " + n + " 1";
  }
  return model;
}

// A spacecraft as engineers write it: one fine solar array and 19 coarser
// parts (body panels, a nozzle, tanks, an antenna dish).
VbArray<Text, 2> TwentyLineModel() {
  constexpr Long kLines = 20;
  VbArray<Text, 2> model(Bounds{0, kLines + 10}, Bounds{1, 11});
  model(1, 2) = "Array rect 6 2 cells 72 72 T 0 2 0";
  for (Long i = 2; i <= kLines; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: model(i, 2) = "Panel" + n + " rect 1 1 cells 8 8 T " + n + " 0 0"; break;
      case 1: model(i, 2) = "Nozzle" + n + " con 0.1 0.2 0.2 cells 12 4 T 0 0 " + n; break;
      case 2: model(i, 2) = "Tank" + n + " sph 0.5 0.5 cells 12 12 T 0 " + n + " 1"; break;
      default: model(i, 2) = "Dish" + n + " disc 0.8 0 cells 16 4 T " + n + " 1 1"; break;
    }
  }
  return model;
}

struct BuildRig {
  SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  VbArray<Text, 2> model;
  Long lines;
  Long nPrim;

  explicit BuildRig(VbArray<Text, 2> m) : model(std::move(m)), lines(model.ubound(1) - 10), nPrim(lines) {}

  void size() {
    run.SizeNames(lines);
    MeasureModelLines(env, model, lines, run, MachineTableBudget());
    run.SizeForModel(lines, run.model.maxNx, run.model.maxNy);
  }
  void build() {
    nPrim = lines;
    run.autoRotation.rotPrimIndex = 0;
    geometry.autoRotationList(0) = 0;
    aSpaceApplicationGeometry(env, geometry, model, run.model, nPrim, run.autoRotation);
  }
};

// Bytes of the fields the build wrote into t: for every primitive, each field
// it wrote anywhere counts once per cell of the primitive (the cell table's
// header counts).
double WrittenBytes(const CellTable& t, const CellTable& cellTable) {
  double bytes = 0;
  for (Long p = t.lbound(1); p <= t.ubound(1); ++p) {
    const double cells =
        std::floor(cellTable.header(p, headerfield::Nx)) * std::floor(cellTable.header(p, headerfield::Ny));
    for (Long f = t.lbound(4); f <= t.ubound(4); ++f) {
      bool written = false;
      for (Long i = t.lbound(2); i <= t.ubound(2) && !written; ++i)
        for (Long j = t.lbound(3); j <= t.ubound(3) && !written; ++j) written = t(p, i, j, f) != 0;
      if (written) bytes += cells * sizeof(float);
    }
  }
  return bytes;
}

void Report(benchmark::State& state, const BuildRig& rig) {
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["cells"] = static_cast<double>(rig.run.model.cellCount);
  state.counters["peak_MB"] = PeakResidentMb();
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
  const ModelTables& m = rig.run.model;
  state.counters["tables_MiB"] = static_cast<double>(m.cellTable.storedBytes() + m.cellCorners.storedBytes()) / kMiB;
  state.counters["written_MiB"] =
      (WrittenBytes(m.cellTable, m.cellTable) + WrittenBytes(m.cellCorners, m.cellTable)) / kMiB;
}

// The 20-line model sized and built, first so that the peak memory is its own.
void BM_TwentyLineModel(benchmark::State& state) {
  BuildRig rig(TwentyLineModel());
  for (auto _ : state) {
    rig.size();
    rig.build();
    benchmark::DoNotOptimize(rig.run.model.cellTable.storedBytes());
  }
  Report(state, rig);
}
BENCHMARK(BM_TwentyLineModel)->Unit(benchmark::kMillisecond);

// The build alone, into tables sized once.
void BM_FullBuild(benchmark::State& state) {
  BuildRig rig(HundredLineModel());
  rig.size();
  for (auto _ : state) {
    rig.build();
    benchmark::DoNotOptimize(rig.run.model.cellTable.storedBytes());
  }
  Report(state, rig);
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond)->MinTime(3);

// As a run does it: the sizing pass, the re-dimensioned tables, then the build.
void BM_SizeAndFullBuild(benchmark::State& state) {
  BuildRig rig(HundredLineModel());
  for (auto _ : state) {
    rig.size();
    rig.build();
    benchmark::DoNotOptimize(rig.run.model.cellTable.storedBytes());
  }
  Report(state, rig);
}
BENCHMARK(BM_SizeAndFullBuild)->Unit(benchmark::kMillisecond)->MinTime(3);

// One line of 1 MB of placement terms on a 2 x 2-cell rectangle, built
// directly (the sizing pass refuses such a line): the cost must grow with the
// length of the text, not with its square.
void BM_LongTermsLine(benchmark::State& state) {
  Text line = "Arm rect 1 1 cells 2 2";
  while (line.size() < (1u << 20)) line += " R X 90 T 1 0.5 0 R Y -90 T -1 -0.5 0";
  BuildRig rig(VbArray<Text, 2>(Bounds{0, 11}, Bounds{1, 11}));
  rig.model(1, 2) = line;
  rig.run.SizeNames(1);
  rig.run.SizeForModel(1, 2, 2);
  for (auto _ : state) {
    rig.build();
    benchmark::DoNotOptimize(rig.run.model.cellTable(1, 1, 1, cellfield::CentreX));
  }
  state.counters["line_bytes"] = static_cast<double>(line.size());
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
}
BENCHMARK(BM_LongTermsLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
