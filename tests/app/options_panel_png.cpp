// Writes pictures of the main window with its options panel shown, at its
// normal size and enlarged ("Ext Change colours"), to look at. Needs a
// display (xvfb-run). Usage: options_panel_png [folder]
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "app/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  qel::MemorySettingsStore settings;
  qel::app::Program program(settings, "", qel::app::Unattended{});
  program.FormLoad();
  qel::ui::MainWindow& w = program.window();
  w.show();
  program.options().Show();
  int failures = 0;
  auto save = [&](const char* name) {
    QApplication::processEvents();
    const QString file = folder + "/" + name;
    const bool ok = w.grab().save(file, "PNG");
    failures += ok ? 0 : 1;
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", file.toLocal8Bit().constData());
  };
  QTimer::singleShot(300, [&] {
    save("options-panel.png");
    program.options().panel().Check3->setChecked(true);
    program.options().panel().Check2->setChecked(true);
    QTimer::singleShot(300, [&] {
      save("options-panel-enlarged.png");
      QApplication::exit(failures);
    });
  });
  return QApplication::exec();
}
