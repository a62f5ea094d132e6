// The desktop program: the main window on the workbook named by
// QELOMBIX_WORKBOOK (or the one last opened).
#include <QApplication>
#include <QSurfaceFormat>

#include "app/program.h"
#include "ui/qt_settings_store.h"
#include "view/scene/widget/gl_control_widget.h"

int main(int argc, char** argv) {
  // The contexts Qt makes for the window (its composition) share the view's
  // profile; the depth buffer only the view draws with, in its own
  // framebuffer object, and one of the window's size would be memory unused.
  QSurfaceFormat windowFormat = qel::view::GlControlWidget::surfaceFormat();
  windowFormat.setDepthBufferSize(-1);
  QSurfaceFormat::setDefaultFormat(windowFormat);
  QApplication application(argc, argv);
  QApplication::setApplicationName(qel::ui::kApplicationName);
  qel::ui::QtSettingsStore settings;
  qel::app::Program program(settings, qel::app::CommandLineOf(argc, argv), qel::app::Unattended::FromEnvironment());
  program.Main();
  const int status = QApplication::exec();
  return status != 0 ? status : program.exitCode();
}
