#pragma once
// The program on a real display (Xvfb) for the update timer's tests: a
// folder of its own with a copy of the demo workbook, the settings in
// memory, the event loop turned until a condition holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/program.h"
#include "app/use_settings.h"
#include "support/scaled_waits.h"
#include "ui/qt_app.h"
#include "view/scene/widget/gl_control_widget.h"

namespace qel::app::xvfb {

using ui::test::ClearQuitRequest;

// The application, made once; each test starts clear of an earlier test's
// quit request.
inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) {
    ClearQuitRequest();
    return;
  }
  QSurfaceFormat::setDefaultFormat(view::GlControlWidget::surfaceFormat());
  static int argc = 1;
  static char name[] = "app_xvfb_tests";
  static char* argv[] = {name, nullptr};
  // Kept alive to the end of the process: Qt's input devices are destroyed
  // at exit and need it then.
  new QApplication(argc, argv);
}

// Turns the event loop until done() holds; false after the time allowed
// (seconds on a quiet machine, scaled to this one).
inline bool TurnUntil(const std::function<bool()>& done, int seconds) {
  QElapsedTimer t;
  t.start();
  const long long allowed = qel::test::ScaledMs(seconds * 1000LL);
  while (!done()) {
    if (t.elapsed() > allowed) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of the trace file: one per run, newest first.
inline int TraceLines(const std::filesystem::path& folder) {
  const std::string t = ReadFile(folder / "QelTraceResults.txt");
  int lines = 0;
  for (char c : t) lines += c == '\n';
  return lines;
}

// Whether a plot-19 file of the folder holds part.
inline bool AnyPlotFileHolds(const std::filesystem::path& folder, const std::string& part) {
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find("plot19") != std::string::npos &&
        ReadFile(e.path()).find(part) != std::string::npos)
      return true;
  return false;
}

// The stored options ask for the interactive mode, and the start-up's
// question whether to keep it is answered OK; asked says whether the box
// that came was that question.
inline void KeepInteractiveMode(Program& program, MemorySettingsStore& settings, bool& asked) {
  settings.SaveSetting("Use", UseSetKey(30, program.port().localeSeparators().decimal), "1");
  auto* answer = new QTimer;
  answer->setInterval(5);
  QObject::connect(answer, &QTimer::timeout, [&asked, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    answer->stop();
    answer->deleteLater();
    asked = box->text().contains("Do you want to continue with the Interactivity with Excel ?");
    box->button(QMessageBox::Ok)->click();
  });
  answer->start();
}

// A folder holding a copy of the demo workbook, removed afterwards.
struct DemoFolder {
  explicit DemoFolder(const std::string& tag)
      : path(std::filesystem::temp_directory_path() / ("qel_" + tag + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::copy_file(QEL_DEMO_WORKBOOK, path / "demo.xlsx");
    setenv("QELOMBIX_WORKBOOK", (path / "demo.xlsx").c_str(), 1);
  }
  ~DemoFolder() {
    unsetenv("QELOMBIX_WORKBOOK");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace qel::app::xvfb

namespace qel::app::xvfb {

// The program on a copy of the demo workbook in a folder of its own, which
// is also its working folder, every plot chooser answered with plot 19;
// the application must exist first.
struct DemoProgram {
  explicit DemoProgram(const std::string& tag) : folder(tag) {
    settings.SaveSetting("SettingsDirs", "directory", folder.path.string());
  }
  static Unattended PlotNineteen() {
    Unattended u;
    u.plot = 19;
    return u;
  }
  DemoFolder folder;
  MemorySettingsStore settings;
  Program program{settings, "", PlotNineteen()};
};

}  // namespace qel::app::xvfb
