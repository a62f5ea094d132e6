// Runs the program on a workbook with a level-line directive and saves the
// window, the 3D view beside the level-line dock, as a PNG file, to look at.
// Needs a display (xvfb-run).
// Usage: level_line_window_png workbook.xlsx directive plot picture.png [WIDTHxHEIGHT]
// for example: level_line_window_png demo.xlsx "L 6" 13 window.png 800x560
// (the window's size in pixels; 1100x780 when not given)
#include <QApplication>
#include <QSurfaceFormat>
#include <cstdio>

#include "app/program.h"
#include "numerics/settings_store.h"
#include "ui/main_window.h"
#include "view/scene/widget/gl_control_widget.h"

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if ((argc != 5 && argc != 6) || (argc == 6 && std::sscanf(argv[5], "%dx%d", &width, &height) != 2) ||
      (argc == 6 && (width < 100 || height < 100 || width > 4096 || height > 4096))) {
    std::fprintf(stderr, "usage: level_line_window_png workbook directive plot picture.png [WIDTHxHEIGHT]\n");
    return 2;
  }
  qputenv("QELOMBIX_WORKBOOK", argv[1]);
  qputenv("QELOMBIX_DEMO_PLOT", argv[3]);
  qputenv("QELOMBIX_DEMO_CHOOSER", "1");
  qputenv("QELOMBIX_SCREENSHOT", argv[4]);
  QSurfaceFormat::setDefaultFormat(qel::view::GlControlWidget::surfaceFormat());
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  qel::MemorySettingsStore settings;
  qel::app::Program program(settings, "", qel::app::Unattended::FromEnvironment());
  program.Main();
  if (width > 0) program.window().resize(width, height);
  // The directive the chooser's box would hold.
  program.plotChooser().setDirective(argv[2]);
  const int status = QApplication::exec();
  return status != 0 ? status : program.exitCode();
}
