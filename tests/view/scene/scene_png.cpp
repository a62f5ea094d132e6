// Renders the bundled demo's runs in the 3D view as PNG files, to look at:
//   scene_png [folder]
// For plots 19 and 22: scene_plot<N>_iso.png, _front.png, _orbit.png and _below.png
// (the isometric view, the view from -x, the orbit's first step and the
// view from below),
// drawn on a GL context with no display, the overlay painted over them.
#include <GL/gl.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/driver_adapter.h"
#include "engine/driver/driver_rig.h"
#include "view/data/plot_computation_case.h"
#include "view/scene/class_gl.h"
#include "view/scene/offscreen/offscreen_gl_context.h"
#include "view/scene/widget/overlay_painter.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace {

using namespace qel;
using namespace qel::test;
using namespace qel::view;

constexpr int kWidth = 1024, kHeight = 768;

class MainWindowMark : public ViewHostPort {
 public:
  Text realIsoMark() const override { return mark; }
  void setRealIsoMark(const Text& m) override { mark = m; }
  Text mark;
};

class Forwarder : public GlControlEvents {
 public:
  explicit Forwarder(ClassGl*& gl) : gl_(gl) {}
  void InitGL() override { gl_->InitGL(); }
  bool Reshape(Long w, Long h) override { return gl_->Reshape(w, h); }
  void Draw() override { gl_->Draw(); }
  void DrawGDI() override { gl_->DrawGDI(); }

 private:
  ClassGl*& gl_;
};

// The demo workbook read through the link and one run of a plot, its view
// data handed over to the view's tables.
struct DemoRun {
  explicit DemoRun(const std::filesystem::path& folder) : folder(folder), link((folder / "demo.xlsx").string()) {
    link.shared.WorkDir = folder.string();
    link.port.answerRepeatedly(MsgAnswer::OK);
  }
  void Compute(double plot) {
    window.choose(plot, Text());
    LinkContext cx{link.port, link.library, link.layer, link.host,   adapter,  link.shared,
                   link.out,  link.comm,    link.watch, process.opt, link.view};
    CommExcel(cx);
  }
  std::filesystem::path folder;
  LinkFixture link;
  ScriptedWindow window;
  MemorySettingsStore settings;
  GeometryState geometry;
  DatabaseState database;
  ShadowMemory shadow;
  RunState run;
  DriverProcessState process;
  DriverExtras extras;
  RunInputs inputs;
  ViewState viewState;
  ViewDataHandOver handOver{viewState};
  ResultFileSystem files;
  DriverServices services{link.port, window,  link.library, settings, geometry, database, shadow,
                          run,       process, extras,       inputs,   handOver, files};
  DriverAdapter adapter{services, link.out, link.shared};
};

bool SaveFrame(OffscreenGlContext& context, GlControl& glx, const std::string& path) {
  QImage image(context.width(), context.height(), QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, context.width(), context.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  image = image.mirrored();
  {
    QPainter painter(&image);
    PaintOverlay(painter, glx.overlay(), 1);
  }
  return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const std::string out = argc > 1 ? std::string(argv[1]) + "/" : std::string();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qel_scene_png_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(QEL_DEMO_WORKBOOK, folder / "demo.xlsx",
                             std::filesystem::copy_options::overwrite_existing);
  int failures = 0;
  for (const double plot : {19.0, 22.0}) {
    DemoRun demo(folder);
    OffscreenGlContext context(kWidth, kHeight);
    ClassGl* gl = nullptr;
    Forwarder forwarder(gl);
    GlControl glx(&forwarder);
    ViewOptions opt;
    // A display the options panel could give: both faces of the cells
    // filled, the legend.
    opt.RectoVersoMode = 4;
    opt.ThicknessLinePlot = 3;
    opt.ThicknessLineAxis = 2;
    opt.Colour = {255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 0, 0, 0, 0, 0, 20, 20, 40};
    opt.EngineRunFlag = 1;
    opt.PlotRefreshStep = 1;
    MainWindowMark host;
    LibraryState library;
    ClassGl view(glx, demo.viewState, opt, host, Env{demo.link.port, library});
    gl = &view;
    // The program makes the view object at start-up, before any run.
    demo.Compute(plot);
    int nonZero = 0;
    for (Long r = 0; r < demo.viewState.nbPlotPoints; ++r)
      if (demo.viewState.plotPoints(r, 0) > 0.01f && demo.viewState.plotPoints(r, 4) == -1) {
        ++nonZero;
      }
    std::printf("plot %g: %d cells above 0.01, %d point rows, %d line rows, range %g..%g, title \"%s\"\n", plot, nonZero,
                demo.viewState.nbPlotPoints, demo.viewState.nbLinePoints, demo.viewState.scaleMin,
                demo.viewState.scaleMax, demo.viewState.dataTitle.c_str());

    glx.initializeGL();
    glx.resizeGL(kWidth, kHeight);

    struct Camera {
      const char* name;
      void (*place)(ClassGl&);
    };
    const Camera cameras[] = {
        {"iso", [](ClassGl& g) { g.CameraSet("ISO", 2, 2); }},
        {"front", [](ClassGl& g) {
           g.cameraSteps.ProjStep = 7;  // the next projection, 8: from -x, y up
           g.CameraSet("proj", 2, 2);
         }},
        {"orbit", [](ClassGl& g) { g.CameraSet("ISONEW", 3, 1); }},
        {"below", [](ClassGl& g) {
           g.cameraSteps.ProjStep = 6;  // the next projection, 7: from -z, y up
           g.CameraSet("proj", 2, 2);
         }},
    };
    glx.paintGL();  // prepares the scene
    for (const Camera& c : cameras) {
      c.place(view);
      glx.paintGL();
      glx.paintGL();  // the axes show from their second frame
      const std::string path = out + "scene_plot" + std::to_string(static_cast<int>(plot)) + "_" + c.name + ".png";
      if (!SaveFrame(context, glx, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures;
      } else {
        std::printf("wrote %s\n", path.c_str());
      }
    }
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
