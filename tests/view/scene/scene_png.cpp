// Renders the bundled demo's runs in the 3D view as PNG files, to look at:
//   scene_png [folder]
// For plots 19 and 22: scene_plot<N>_iso.png, _front.png, _orbit.png and _below.png
// (the isometric view, the view from -x, the orbit's first step and the
// view from below), and where the plot has rotation steps _step<k>.png (the
// turning primitive at step k, isometric view),
// drawn on a GL context with no display, the overlay painted over them.
#include <GL/gl.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "view/scene/demo_view_run.h"
#include "view/scene/offscreen/offscreen_gl_context.h"
#include "view/scene/widget/overlay_painter.h"

namespace {

using namespace qel;
using namespace qel::view;
using namespace qel::view::demo;

constexpr int kWidth = 1024, kHeight = 768;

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

  const std::filesystem::path folder = DemoFolder("qel_scene_png");
  int failures = 0;
  for (const double plot : {19.0, 22.0}) {
    DemoRun demo(folder);
    OffscreenGlContext context(kWidth, kHeight);
    DemoScene scene(demo);
    // The program makes the view object at start-up, before any run.
    demo.Compute(plot);
    int nonZero = 0;
    for (Long r = 0; r < demo.viewState.nbPlotPoints; ++r)
      if (demo.viewState.plotPoints(r, 0) > 0.01f && demo.viewState.plotPoints(r, 4) == -1) {
        ++nonZero;
      }
    std::printf("plot %g: %d cells above 0.01, %d point rows, %d line rows, range %g..%g, title \"%s\"\n", plot,
                nonZero, demo.viewState.nbPlotPoints, demo.viewState.nbLinePoints, demo.viewState.scaleMin,
                demo.viewState.scaleMax, demo.viewState.dataTitle.c_str());

    const ViewState::TurningSteps& t = demo.viewState.turning;
    std::printf("plot %g: turning primitive %d (%s), rows %d..%d, %d x %d cells, %d steps, %zu rotating primitives\n",
                plot, t.prim, t.shown() ? "shown" : "not shown", t.firstRow, t.firstRow + t.rowCount - 1, t.nx, t.ny,
                t.steps, demo.viewState.autoRotated.size());
    scene.glx.initializeGL();
    scene.glx.resizeGL(kWidth, kHeight);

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
    scene.glx.paintGL();  // prepares the scene
    // The replay at its end, as the update timer leaves it (or the "Redraw"
    // bar pulled to the right): every point row shown.
    double end = demo.viewState.nbPlotPoints, current = 0;
    scene.view.ChangeCURRINDEXI(end, current);
    for (const Camera& c : cameras) {
      c.place(scene.view);
      scene.glx.paintGL();
      scene.glx.paintGL();  // the axes show from their second frame
      const std::string path = out + "scene_plot" + std::to_string(static_cast<int>(plot)) + "_" + c.name + ".png";
      if (!SaveFrame(context, scene.glx, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures;
      } else {
        std::printf("wrote %s\n", path.c_str());
      }
    }
    // The turning primitive shown with its positions: the animation moves a
    // step each frame with no delay; the frame of step 3 and of the turn's
    // middle step, seen from the isometric view.
    if (t.shown()) {
      scene.choice.setDataMode(2);
      scene.opt.RotAnimDelay = 0;
      scene.view.CameraSet("ISO", 2, 2);
      for (const Long step : {Long{3}, static_cast<Long>(t.steps / 2 + 1)}) {
        for (int n = 0; n < 4 * t.steps && static_cast<Long>(scene.view.rotStepIndex()) != step; ++n) scene.glx.paintGL();
        const std::string path =
            out + "scene_plot" + std::to_string(static_cast<int>(plot)) + "_step" + std::to_string(step) + ".png";
        if (!SaveFrame(context, scene.glx, path)) {
          std::fprintf(stderr, "cannot write %s\n", path.c_str());
          ++failures;
        } else {
          // Each offset point shows its cell's value at every step.
          int unlike = 0;
          for (Long r = t.firstRow; r < t.firstRow + t.rowCount; ++r) {
            const Long o = demo.viewState.offsetRowOf(r);
            if (o >= 0 && demo.viewState.plotPoints(o, 0) != demo.viewState.plotPoints(r, 0)) ++unlike;
          }
          if (unlike > 0) {
            std::fprintf(stderr, "step %d: %d offset points unlike their cells\n", static_cast<int>(step), unlike);
            ++failures;
          }
          const Long mid = t.firstRow + t.rowCount / 2;
          std::printf("wrote %s (step %g; row %d at %g %g %g, value %g; step centre %g %g %g)\n", path.c_str(),
                      scene.view.rotStepIndex(), mid, demo.viewState.plotPoints(mid, 1),
                      demo.viewState.plotPoints(mid, 2), demo.viewState.plotPoints(mid, 3),
                      demo.viewState.plotPoints(mid, 0), t.centres(step, t.nx / 2 + 1, 1, 1),
                      t.centres(step, t.nx / 2 + 1, 1, 2), t.centres(step, t.nx / 2 + 1, 1, 3));
        }
      }
      scene.choice.setDataMode(0);
    }
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
