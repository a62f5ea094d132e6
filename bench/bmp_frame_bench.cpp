// One frame of the view saved as a bitmap, as an image or a movie frame is:
// a 1280 x 1024 picture read back from Mesa's software renderer, its rows
// turned to blue-green-red and written whole beside the file, then renamed
// over it. Target: the file's own step within 1.2 times what writing the
// headers and pixels straight to a new descriptor costs (the picture's read
// and the colour swap are the rest). Processor time is the figure to
// compare on a busy machine.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "numerics/library_state.h"
#include "silent_port.h"
#include "view/scene/class_gl.h"
#include "view/scene/gl_control.h"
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

class Forwarder : public GlControlEvents {
 public:
  ClassGl* gl = nullptr;
  void InitGL() override { gl->InitGL(); }
  bool Reshape(Long w, Long h) override { return gl->Reshape(w, h); }
  void Draw() override {}
};

// A view of the frame's size holding a picture of bands, not one colour.
struct FrameView {
  FrameView() : context(kWidth, kHeight) {
    forwarder.gl = &gl;
    glx.setHost(&forwarder);
    glx.initializeGL();
    glx.resizeGL(kWidth, kHeight);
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

  OffscreenGlContext context;
  GlControl glx;
  ViewState view{64};
  DisplayChoice choice;
  ViewOptions opt{.display = &choice};
  NoMainWindow host;
  qel::bench::SilentPort port;
  LibraryState library;
  Forwarder forwarder;
  ClassGl gl{glx, view, opt, host, Env{port, library}};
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

}  // namespace

BENCHMARK_MAIN();
