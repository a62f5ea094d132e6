// The redeposition of a redeposition plot on 40 primitives of mixed types of
// 32 x 32 cells round a 72 x 72 array turning through 36 steps: a primitive
// at rest emitting onto every other one and onto the array at each of its
// steps, and the array emitting at one of its steps onto the primitives at
// rest; 1 thread against 8, and the plain loop. Reports the pairs of
// emitting and receiving cells per second and per thread, those skipped as
// out of reach included.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/driver/run_state.h"
#include "engine/effects/mixed_model.h"
#include "engine/effects/redeposition.h"
#include "mixed_model_build.h"
#include "silent_port.h"
#include "thread_limit.h"

namespace qel {
namespace {

constexpr Long kSteps = 36;
const PhysicalConstants kPhysics;

struct RedepRig {
  bench::SilentPort port;
  LibraryState lib;
  Env env{port, lib};
  GeometryState geometry;
  RunState run;
  VbArray<Text, 2> modelTable;
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};
  RotationTables rotation;
  VbArray<Text, 1> modelMatList{Bounds{0, 1}};
  VbArray<double, 2> emitRate;
  Long nPrim = 0, rot = 0;
  std::vector<float> turningBeta;
  ProcedureHandler handler{port,
                           ProcedureHandler::Options{.subscriptText = "Error ", .title = "Error", .perCell = true}};
  RedepositionModel model{run.model.cellTable, rotation, modelMatList, rotTable, kPhysics};
  MaterialData material;
  // One for all calls, as the sputtering pass keeps one for all its emitters.
  RedepositionState state{port};

  RedepRig() {
    nPrim = bench::BuildModel(env, geometry, run, modelTable, test::MixedModelLines(5, 40, 32, 72));
    rot = run.autoRotation.rotPrimIndex;

    run.SizeMaterials(1);
    run.materials.nMat = 1;
    run.materials.matName(1) = "Al";
    run.materials.matProp(1, 2) = 2700.0;
    run.materials.matProp(1, 3) = 26.98;
    modelMatList(0) = "1";
    modelMatList(1) = "Al";
    MaterialStep(port, handler, run.materials, "Al", material);

    CellTable& t = run.model.cellTable;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> beta(0.5, 2);
    for (Long p = 1; p <= run.model.nPrimSurf; ++p)
      for (Long i = 1; i <= t(p, 0, 0, 1); ++i)
        for (Long j = 1; j <= t(p, 0, 0, 2); ++j)
          t.set(p, i, j, cellfield::BetaEmission, static_cast<float>(beta(random)));
    emitRate.redim(Bounds{0, t.ubound(2)}, Bounds{0, t.ubound(3)});
    for (Long i = 1; i <= t.ubound(2); ++i)
      for (Long j = 1; j <= t.ubound(3); ++j) emitRate(i, j) = 1e-10;

    // The array's cells at each step, as the pass stores them.
    rotation.rotCellResults.redim(Bounds{0, kSteps}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 7});
    rotation.redepLive.redim(Bounds{0, kSteps}, Bounds{0, 32}, Bounds{0, 32}, Bounds{0, 15}, Bounds{0, 40});
    rotation.redepStep.redim(Bounds{-1, kSteps}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 40});
    const Long nx = static_cast<Long>(t(rot, 0, 0, 1)), ny = static_cast<Long>(t(rot, 0, 0, 2));
    rotation.rotCellResults.set(0, 0, 0, 1, static_cast<float>(nx));
    rotation.rotCellResults.set(0, 0, 0, 2, static_cast<float>(ny));
    for (Long k = 1; k <= kSteps; ++k) {
      rotTable(k, 1) = 10.0 * (k - 1);
      rotTable(k, 2) = 1.0 / kSteps;
      turnTo(rotTable(k, 1).toDouble());
      for (Long i = 1; i <= nx; ++i)
        for (Long j = 1; j <= ny; ++j)
          for (int f = 1; f <= 7; ++f) rotation.rotCellResults.set(k, i, j, f, t(rot, i, j, f));
    }
    turnTo(0);
    model.nPrimSurf = run.model.nPrimSurf;
    model.thrPrim = 1;
    model.rotPrimIndex = rot;
    model.rotSteps = kSteps;
    model.rotFirst = true;
  }

  void turnTo(double angle) {
    const Long genCount = run.model.genCount;
    run.autoRotation.rotStepAngle = angle;
    aSpaceApplicationGeometry(env, geometry, modelTable, run.model, nPrim, run.autoRotation);
    run.model.genCount = genCount;
    run.autoRotation.rotPrimIndex = rot;
  }

  double cells(Long p) const { return run.model.cellTable(p, 0, 0, 1) * run.model.cellTable(p, 0, 0, 2); }

  // A primitive at rest (the first after the thruster) emitting; its pairs
  // of cells.
  double fixedEmitter(bool plainLoop) {
    const Long p = 2;
    RedepositionEmitter emitter{p, 0, true, emitRate};
    RedepositFromPrimitive(port, handler, model, emitter, material, state, RedepositionOptions{plainLoop});
    double receivers = 0;
    for (Long q = 2; q <= run.model.nPrimSurf; ++q)
      if (q != p) receivers += q == rot ? kSteps * cells(q) : cells(q);
    return cells(p) * receivers;
  }

  // The array emitting at its first step.
  double turningEmitter(bool plainLoop) {
    RedepositionEmitter emitter{rot, 1, false, emitRate};
    RedepositFromPrimitive(port, handler, model, emitter, material, state, RedepositionOptions{plainLoop});
    double receivers = 0;
    for (Long q = 2; q <= run.model.nPrimSurf; ++q)
      if (q != rot) receivers += cells(q);
    return cells(rot) * receivers;
  }
};

// Built once: the benchmark calls each case several times.
RedepRig& Rig() {
  static RedepRig rig;
  return rig;
}

template <class Emit>
void Run(benchmark::State& state, bool plainLoop, Emit emit) {
  RedepRig& rig = Rig();
  const tbb::global_control threads = bench::ThreadLimit(state);
  // The pass's first emitter finds no workspace and makes it, once for the
  // pass: what is timed is a call as the pass makes all the others (the
  // plain loop keeps nothing).
  if (!plainLoop) emit(rig, plainLoop);
  double pairs = 0;
  for (auto _ : state) {
    pairs += emit(rig, plainLoop);
    benchmark::ClobberMemory();
  }
  state.counters["pairs/s/thread"] =
      benchmark::Counter(pairs / static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
  state.counters["pairs"] = pairs / static_cast<double>(state.iterations());
  state.counters["boxes"] = static_cast<double>(rig.port.boxes);
}

void BM_RedepositionFixedEmitter(benchmark::State& state) {
  Run(state, false, [](RedepRig& r, bool plain) { return r.fixedEmitter(plain); });
}
BENCHMARK(BM_RedepositionFixedEmitter)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8)->Iterations(2)->UseRealTime();

void BM_RedepositionFixedEmitterPlainLoop(benchmark::State& state) {
  Run(state, true, [](RedepRig& r, bool plain) { return r.fixedEmitter(plain); });
}
BENCHMARK(BM_RedepositionFixedEmitterPlainLoop)->Unit(benchmark::kMillisecond)->Arg(1)->Iterations(1)->UseRealTime();

void BM_RedepositionTurningEmitter(benchmark::State& state) {
  Run(state, false, [](RedepRig& r, bool plain) { return r.turningEmitter(plain); });
}
BENCHMARK(BM_RedepositionTurningEmitter)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(8)->Iterations(2)->UseRealTime();

void BM_RedepositionTurningEmitterPlainLoop(benchmark::State& state) {
  Run(state, true, [](RedepRig& r, bool plain) { return r.turningEmitter(plain); });
}
BENCHMARK(BM_RedepositionTurningEmitterPlainLoop)->Unit(benchmark::kMillisecond)->Arg(1)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
