// Shows the demo's plot 22 run in the GL control's widget and saves what
// the widget drew (the frame and its overlay) as a PNG file:
//   xvfb-run -a scene_widget_png [folder]
// writes scene_widget_plot22.png. It needs a display with GL (Xvfb serves).
// It fails when the widget drew no frame (its middle is the background) or
// no legend (the top level's box is not red): ctest runs it under xvfb-run.
#include <QApplication>
#include <QImage>
#include <QSurfaceFormat>

#include <cstdio>
#include <filesystem>
#include <string>

#include "view/scene/demo_view_run.h"
#include "view/scene/widget/gl_control_widget.h"

int main(int argc, char** argv) {
  using namespace qel;
  using namespace qel::view;
  using namespace qel::view::demo;
  QSurfaceFormat::setDefaultFormat(GlControlWidget::surfaceFormat());
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const std::string out = argc > 1 ? std::string(argv[1]) + "/" : std::string();

  const std::filesystem::path folder = DemoFolder("qel_scene_widget_png");
  int status = 0;
  {
    DemoRun demo(folder);
    DemoScene scene(demo);
    demo.Compute(22);

    GlControlWidget widget(scene.glx);
    widget.resize(900, 700);
    widget.show();
    QApplication::processEvents();
    widget.grabFramebuffer();  // prepares the scene
    scene.view.CameraSet("ISONEW", 3, 1);
    widget.grabFramebuffer();
    const QImage image = widget.grabFramebuffer();
    const std::string path = out + "scene_widget_plot22.png";
    std::printf("GL control %dx%d framebuffer pixels, renderer frames drawn; image %dx%d\n", scene.glx.ViewWidth(),
                scene.glx.ViewHeight(), image.width(), image.height());
    const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    const QColor topLevel = image.pixelColor(6, 30);
    std::printf("background %s, middle %s, legend top %s\n", background.name().toStdString().c_str(),
                middle.name().toStdString().c_str(), topLevel.name().toStdString().c_str());
    if (middle == background || topLevel.red() < 240 || topLevel.green() > 40 || topLevel.blue() > 40) {
      std::fprintf(stderr, "the widget drew no frame or no legend\n");
      status = 1;
    }
    if (image.isNull() || !image.save(QString::fromStdString(path))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    } else {
      std::printf("wrote %s\n", path.c_str());
    }
  }
  std::filesystem::remove_all(folder);
  return status;
}
