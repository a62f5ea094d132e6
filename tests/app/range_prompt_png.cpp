// A picture of the window while the program waits for a range with no
// workbook open (the prompt box and "Run Demo" shown), then the window
// closed, which ends the wait and the program, under a display (Xvfb):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/range_prompt_png <folder> [demo]
// With "demo", "Run Demo" is pressed after the first picture, plot 19 is
// chosen, and the window is taken again once the demo's run has ended.
// With "cancel", QELOMBIX_WORKBOOK names a file that cannot be read: the
// "Workbook not read" box is taken, Cancel clicked, and the prompt that
// comes back is the second picture.
// With "cancel-demo", the same Cancel, then "Run Demo" pressed as the prompt
// comes back, with the window's activation (which a window manager sends
// once the box has gone) handled right after the press: the demo's run
// must still follow.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "app/program_probe.h"
#include "support/scaled_waits.h"
#include "ui/plot_button_row.h"
#include "ui/replay_bars.h"
#include <QStatusBar>

using namespace qel;

namespace {
// How often the window is looked at.
constexpr int kPollMs = 1000;
// Whether the prompt box is still up once the wait has ended.
bool PromptStillUp(ui::MainWindow& w) { return !w.plotButtons()->TextTempo->isHidden(); }
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const QString folder = argc > 1 ? QString(argv[1]) : QDir::currentPath();
  QDir().mkpath(folder);
  unsetenv("QELOMBIX_WORKBOOK");
  const std::filesystem::path run =
      std::filesystem::temp_directory_path() / ("qel_range_prompt_png_" + std::to_string(getpid()));
  std::filesystem::remove_all(run);
  std::filesystem::create_directories(run);

  MemorySettingsStore settings;
  settings.SaveSetting("SettingsDirs", "directory", run.string());
  const bool demo = argc > 2 && QString(argv[2]) == "demo";
  const bool cancelDemo = argc > 2 && QString(argv[2]) == "cancel-demo";
  const bool cancel = cancelDemo || (argc > 2 && QString(argv[2]) == "cancel");
  if (cancel) {
    std::ofstream(run / "broken.xlsx") << "not a zip";
    setenv("QELOMBIX_WORKBOOK", (run / "broken.xlsx").c_str(), 1);
  }
  app::Unattended unattended;
  if (demo || cancelDemo) unattended.plot = 19;
  app::Program program(settings, "", unattended);
  program.Main();
  ui::MainWindow& w = program.window();
  w.move(0, 0);
  int shots = 0;
  auto* poll = new QTimer(&w);
  int afterRun = 0;
  QObject::connect(poll, &QTimer::timeout, [&] {
    ui::PlotButtonRow& b = *w.plotButtons();
    if (cancel && shots == 0) {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      const QString path = folder + "/workbook-not-read.png";
      const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
      std::printf("%s %s: \"%s\": %s\n", saved ? "wrote" : "cannot write", path.toLocal8Bit().constData(),
                  box->windowTitle().toLocal8Bit().constData(), box->text().toLocal8Bit().constData());
      box->button(QMessageBox::Cancel)->click();
      ++shots;
      return;
    }
    if (cancelDemo && shots == 1) {
      if (!b.TextTempo->isVisible()) return;
      b.Command6->click();
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(&w, &activate);
      ++shots;
      return;
    }
    if (cancelDemo && shots == 2) {
      if (app::test::ProgramProbe::linkOutputs(program).RunEndTime == 0) {
        // A watchdog that only names a lost press (two minutes of polls
        // on a quiet machine): the wait would go on.
        if (++afterRun < qel::test::ScaledMs(120'000) / kPollMs) return;
        std::printf("no demo run two minutes after the press on \"Run Demo\"\n");
        poll->stop();
        w.close();
        return;
      }
      std::printf("the demo ran after Cancel, status \"%s\"\n", w.statusText().toLocal8Bit().constData());
      ++shots;
      poll->stop();
      w.close();
      return;
    }
    if (demo && shots == 1) {
      // The demo's run has ended: the view has had a few frames.
      if (app::test::ProgramProbe::linkOutputs(program).RunEndTime == 0 || ++afterRun < 3) return;
      const QString path = folder + "/run-demo-after.png";
      const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
      std::printf("%s %s, status \"%s\"\n", saved ? "wrote" : "cannot write", path.toLocal8Bit().constData(),
                  w.statusText().toLocal8Bit().constData());
      ++shots;
      poll->stop();
      w.close();
      return;
    }
    if (!b.TextTempo->isVisible()) return;
    const QString path =
        folder + (cancel ? "/range-prompt-after-cancel.png" : shots == 0 ? "/range-prompt.png" : "/range-prompt-narrow.png");
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    std::printf("%s %s: box %d,%d %dx%d, button %d,%d %dx%d, list %d,%d %dx%d\n",
                shot.save(path, "PNG") ? "wrote" : "cannot write", path.toLocal8Bit().constData(), b.TextTempo->x(),
                b.TextTempo->y(), b.TextTempo->width(), b.TextTempo->height(), b.Command6->x(), b.Command6->y(),
                b.Command6->width(), b.Command6->height(), w.specList()->x(), w.specList()->y(),
                w.specList()->width(), w.specList()->height());
    std::printf("bars %d..%d, status bar %d..%d, window %dx%d\n", w.replayBars()->mapTo(&w, QPoint(0, 0)).y(),
                w.replayBars()->mapTo(&w, QPoint(0, w.replayBars()->height())).y(), w.statusBar()->y(),
                w.statusBar()->y() + w.statusBar()->height(), w.width(), w.height());
    if (++shots == 1 && !cancel) {
      if (demo)
        b.Command6->click();
      else
        w.resize(640, 480);
      return;
    }
    poll->stop();
    w.close();
  });
  poll->start(kPollMs);
  const int status = QApplication::exec();
  std::printf("the program ended with %d after the window closed\n", status);
  std::filesystem::remove_all(run);
  return shots == (cancelDemo ? 3 : 2) && !PromptStillUp(w) ? status : 1;
}
