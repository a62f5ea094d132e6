// The desktop program: the main window on the workbook named by
// QELOMBIX_WORKBOOK (or the one last opened).
#include <QApplication>
#include <QSurfaceFormat>

#include "app/program.h"
#include "ui/qt_settings_store.h"
#include "view/scene/widget/gl_control_widget.h"

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(qel::view::GlControlWidget::surfaceFormat());
  QApplication application(argc, argv);
  QApplication::setApplicationName(qel::ui::kApplicationName);
  qel::ui::QtSettingsStore settings;
  qel::app::Program program(settings, qel::app::CommandLineOf(argc, argv), qel::app::Unattended::FromEnvironment());
  program.Main();
  const int status = QApplication::exec();
  return status != 0 ? status : program.exitCode();
}
