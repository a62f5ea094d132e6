// One frame of the 3D view on Mesa's software renderer, offscreen at
// 1280 x 1024: the full-run benchmark's model of about 150,000 cells run
// once and handed over (plot 19), filled faces, the legend ladder and the
// cell points. Targets: a frame within 50 ms (20 frames a
// second) on 8 cores; the tables' hand-over and the scene preparation
// within 200 ms. The immediate-mode frame is measured beside the client
// arrays. llvmpipe takes its thread count from LP_NUM_THREADS (all cores by
// default).
//
// One frame saved as a bitmap, as an image or a movie frame is: the picture
// read back, its rows turned to blue-green-red and written whole beside the
// file, then renamed over it. Target: the file's own step within 1.2 times
// what writing the headers and pixels straight to a new descriptor costs
// (the read and the colour swap are the rest). Processor time is the
// figure to compare on a busy machine.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "numerics/library_state.h"
#include "full_run_rig.h"
#include "silent_port.h"
#include "view/data/plot_computation_case.h"
#include "view/scene/cell_sequence.h"
#include "view/scene/class_gl.h"
#include "view/scene/offscreen/offscreen_gl_context.h"

namespace {

using namespace qel;
using namespace qel::view;

constexpr int kWidth = 1280, kHeight = 1024;

class NoMainWindow : public ViewHostPort {
 public:
  Text realIsoMark() const override { return ""; }
  void setRealIsoMark(const Text&) override {}
};

// The full-run benchmark's model run once for the program (plot 19, the
// turning array's 36 steps), its view data handed over to the program's
// view tables; a re-plot hands them over again.
struct RunView {
  ViewState view;
  ViewDataHandOver handOver{view};
  bench::FullRun rig{handOver, "qel_view_frame_bench"};
  RunView() { rig.once(); }
  void replot() { rig.CallReplot(19); }
};
RunView& TheRun() {
  static RunView run;
  return run;
}

class Forwarder : public GlControlEvents {
 public:
  ClassGl* gl = nullptr;
  bool immediate = false;
  ViewState* view = nullptr;
  ViewOptions* opt = nullptr;
  void InitGL() override { gl->InitGL(); }
  bool Reshape(Long w, Long h) override { return gl->Reshape(w, h); }
  void Draw() override {
    if (!immediate) {
      gl->Draw();
      return;
    }
    // The same frame, every call given to GL as it comes.
    glClear(GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    const auto mode = static_cast<Long>(opt->choice().rectoVersoMode());
    ImmediateSink sink{CellPrimitive(mode)};
    CellSequence(sink, *view, *opt, view->currIndexMini, view->currIndexI, mode);
    glPointSize(static_cast<GLfloat>(opt->ThicknessLinePlot));
    glBegin(GL_POINTS);
    for (Long r = 0; r < view->nbPlotPoints; ++r) {
      double maximum = 1;
      const ScaleColour c =
          ColorScale(view->plotPoints(r, 0), 0, maximum, 0, opt->ColorScaleMode, opt->choice().logScale());
      glColor4f(float(c.red), float(c.green), float(c.blue), float(c.alpha));
      glVertex3f(view->plotPoints(r, 1), view->plotPoints(r, 2), view->plotPoints(r, 3));
    }
    glEnd();
  }
};

// The view object on an offscreen context of the frame's size, over the
// view tables given; start() hands it the context.
struct ViewRig {
  explicit ViewRig(ViewState& tables) : context(kWidth, kHeight), view(tables) {}
  void start() {
    forwarder.view = &view;
    forwarder.opt = &opt;
    forwarder.gl = &gl;
    glx.setHost(&forwarder);
    glx.initializeGL();
    glx.resizeGL(kWidth, kHeight);
  }
  OffscreenGlContext context;
  GlControl glx;
  ViewState& view;
  DisplayChoice choice;
  ViewOptions opt{.display = &choice};
  NoMainWindow host;
  qel::bench::SilentPort port;
  LibraryState library;
  Forwarder forwarder;
  ClassGl gl{glx, view, opt, host, Env{port, library}};
};

struct Scene : ViewRig {
  Scene() : ViewRig(TheRun().view) {
    choice.setRectoVersoMode(2);
    opt.ColourAxisMode = 1;
    opt.ThicknessLinePlot = 2;
    opt.ThicknessLineAxis = 1;
    opt.EngineRunFlag = 1;
    opt.PlotRefreshStep = 1;
    start();
    gl.CameraSet("ISO", 2, 2);
  }
  // The first frame prepares the scene; the replay is then put at its end
  // (every point row shown), as the update timer leaves it.
  void prepare() {
    frame();
    double end = view.nbPlotPoints, current = 0;
    gl.ChangeCURRINDEXI(end, current);
  }
  void frame() {
    glx.paintGL();
    benchmark::DoNotOptimize(context.pixel(0, 0));  // waits for the frame
  }
};

void BM_FrameClientArrays(benchmark::State& state) {
  Scene s;
  s.prepare();
  s.frame();  // builds the arrays
  for (auto _ : state) s.frame();
  state.counters["point_rows"] = static_cast<double>(s.view.nbPlotPoints);
  state.counters["line_rows"] = static_cast<double>(s.view.nbLinePoints);
}
BENCHMARK(BM_FrameClientArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameImmediateMode(benchmark::State& state) {
  Scene s;
  s.prepare();
  s.forwarder.immediate = true;
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_FrameImmediateMode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arrays rebuilt: the first frame after new data or another palette.
void BM_FrameRebuildingTheArrays(benchmark::State& state) {
  Scene s;
  s.prepare();
  for (auto _ : state) {
    s.gl.ViewDataChanged();
    s.frame();
  }
}
BENCHMARK(BM_FrameRebuildingTheArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

// The turning array shown with its positions, a step further every frame:
// its values and cells written into the point rows and their arrays.
void BM_FrameTurningStepPositions(benchmark::State& state) {
  Scene s;
  s.prepare();
  s.choice.setDataMode(2);
  s.opt.RotAnimDelay = 0;
  for (auto _ : state) s.frame();
  state.counters["turning_rows"] = static_cast<double>(s.view.turning.nx * s.view.turning.ny);
  s.choice.setDataMode(0);
}
BENCHMARK(BM_FrameTurningStepPositions)->Unit(benchmark::kMillisecond)->UseRealTime();

// A re-plot's hand-over of the run's tables, then the scene preparation.
void BM_HandOverAndReset(benchmark::State& state) {
  Scene s;
  s.prepare();
  for (auto _ : state) {
    TheRun().replot();
    s.opt.ResetDone = 0;
    s.gl.Reset();
  }
}
BENCHMARK(BM_HandOverAndReset)->Unit(benchmark::kMillisecond)->UseRealTime();

// A view of the frame's size holding a picture of bands, not one colour; no
// run behind it.
struct FrameTables {
  ViewState tables{64};
};
struct FrameView : FrameTables, ViewRig {
  FrameView() : ViewRig(tables) {
    start();
    glEnable(GL_SCISSOR_TEST);
    for (int band = 0; band < 16; ++band) {
      glScissor(band * kWidth / 16, 0, kWidth / 16, kHeight);
      glClearColor(band / 16.0f, 1 - band / 16.0f, 0.5f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kWidth, kHeight);
    std::filesystem::create_directories(folder);
  }
  ~FrameView() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qel_bmp_frame_bench_" + std::to_string(::getpid()));
};

// The same name each frame, as a saved image is: the earlier file replaced.
void BM_SaveFrameBmp(benchmark::State& state) {
  FrameView v;
  const std::string file = (v.folder / "frame.bmp").string();
  for (auto _ : state) v.gl.SaveGLViewBMP(file, 0, 0, kWidth - 1, kHeight);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_SaveFrameBmp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same frame aimed at a folder that does not exist: the picture's read
// and the colour swap alone (nothing is made), so that the file's own step
// is what the row above takes more.
void BM_SaveFrameBmpReadAndSwapOnly(benchmark::State& state) {
  FrameView v;
  const std::string file = (v.folder / "missing" / "frame.bmp").string();
  for (auto _ : state) v.gl.SaveGLViewBMP(file, 0, 0, kWidth - 1, kHeight);
  state.counters["warnings"] = static_cast<double>(v.port.warnings);
}
BENCHMARK(BM_SaveFrameBmpReadAndSwapOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
