// One frame of the 3D view on Mesa's software renderer, offscreen at
// 1280 x 1024: a model of about 150,000 cells (a stand-in for the full-run
// benchmark's model: plates of 400 x 375 cells), filled faces, the legend
// ladder and the cell points. Targets: a frame within 50 ms (20 frames a
// second) on 8 cores; the tables' hand-over and the scene preparation
// within 200 ms. The immediate-mode frame is measured beside the client
// arrays. llvmpipe takes its thread count from LP_NUM_THREADS (all cores by
// default).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "numerics/library_state.h"
#include "silent_port.h"
#include "view/scene/cell_sequence.h"
#include "view/scene/class_gl.h"
#include "view/scene/offscreen/offscreen_gl_context.h"

namespace {

using namespace qel;
using namespace qel::view;

constexpr Long kNx = 400, kNy = 375;  // 150,000 cells
constexpr int kWidth = 1280, kHeight = 1024;

class NoMainWindow : public ViewHostPort {
 public:
  Text realIsoMark() const override { return ""; }
  void setRealIsoMark(const Text&) override {}
};

// Writes the cells of a curved plate as the hand-over does: one point row
// per cell (its value 0..1 and centre), five corner rows and a separator
// per cell.
void HandOver(ViewState& v) {
  Long line = 0, point = 0;
  const auto corner = [](Long i, Long j, float out[3]) {
    const double a = 3.0 * i / kNx;  // a third of a turn around z
    out[0] = static_cast<float>(10 * std::cos(a));
    out[1] = static_cast<float>(10 * std::sin(a));
    out[2] = static_cast<float>(10.0 * j / kNy - 5);
  };
  for (Long i = 0; i < kNx; ++i)
    for (Long j = 0; j < kNy; ++j) {
      const Long ci[5] = {i, i, i + 1, i + 1, i};
      const Long cj[5] = {j, j + 1, j + 1, j, j};
      for (int k = 0; k < 5; ++k, ++line) {
        float c[3];
        corner(ci[k], cj[k], c);
        for (int a = 0; a < 3; ++a) v.linePoints(line, a) = c[a];
        v.linePoints(line, 3) = 0;
      }
      v.linePoints(line++, 3) = -1;
      float c[3];
      corner(i, j, c);
      v.plotPoints(point, 0) = static_cast<Single>((i + j) % 97 / 96.0);
      for (int a = 0; a < 3; ++a) v.plotPoints(point, a + 1) = c[a];
      v.plotPoints(point++, 4) = -1;
    }
  v.nbPlotPoints = point;
  v.nbLinePoints = line - 1;
  v.currIndexMini = 0;
  v.currIndexI = v.nbLinePoints;
  v.flagEngineData = 1;
  v.globalScale = 1.01;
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
    const auto mode = static_cast<Long>(opt->RectoVersoMode);
    ImmediateSink sink{CellPrimitive(mode)};
    CellSequence(sink, *view, *opt, view->currIndexMini, view->currIndexI, mode);
    glPointSize(static_cast<GLfloat>(opt->ThicknessLinePlot));
    glBegin(GL_POINTS);
    for (Long r = 0; r < view->nbPlotPoints; ++r) {
      double maximum = 1;
      const ScaleColour c = ColorScale(view->plotPoints(r, 0), 0, maximum, 0, opt->ColorScaleMode, opt->LogScale);
      glColor4f(float(c.red), float(c.green), float(c.blue), float(c.alpha));
      glVertex3f(view->plotPoints(r, 1), view->plotPoints(r, 2), view->plotPoints(r, 3));
    }
    glEnd();
  }
};

struct Scene {
  Scene() : context(kWidth, kHeight), view(kNx * kNy * 6 + 16) {
    opt.RectoVersoMode = 2;
    opt.ColourAxisMode = 1;
    opt.ThicknessLinePlot = 2;
    opt.ThicknessLineAxis = 1;
    opt.EngineRunFlag = 1;
    opt.PlotRefreshStep = 1;
    forwarder.view = &view;
    forwarder.opt = &opt;
    forwarder.gl = &gl;
    glx.setHost(&forwarder);
    glx.initializeGL();
    glx.resizeGL(kWidth, kHeight);
    HandOver(view);
    gl.CameraSet("ISO", 2, 2);
  }
  void frame() {
    glx.paintGL();
    benchmark::DoNotOptimize(context.pixel(0, 0));  // waits for the frame
  }
  OffscreenGlContext context;
  GlControl glx;
  ViewState view;
  ViewOptions opt;
  NoMainWindow host;
  qel::bench::SilentPort port;
  LibraryState library;
  Forwarder forwarder;
  ClassGl gl{glx, view, opt, host, Env{port, library}};
};

void BM_FrameClientArrays(benchmark::State& state) {
  Scene s;
  s.frame();  // prepares the scene and builds the arrays
  s.frame();
  for (auto _ : state) s.frame();
  state.counters["cells"] = kNx * kNy;
}
BENCHMARK(BM_FrameClientArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameImmediateMode(benchmark::State& state) {
  Scene s;
  s.frame();
  s.forwarder.immediate = true;
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_FrameImmediateMode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arrays rebuilt: the first frame after new data or another palette.
void BM_FrameRebuildingTheArrays(benchmark::State& state) {
  Scene s;
  s.frame();
  for (auto _ : state) {
    s.gl.ViewDataChanged();
    s.frame();
  }
}
BENCHMARK(BM_FrameRebuildingTheArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOverAndReset(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    HandOver(s.view);
    s.opt.ResetDone = 0;
    s.gl.Reset();
  }
}
BENCHMARK(BM_HandOverAndReset)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
