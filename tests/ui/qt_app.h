#pragma once
// The widget tests' application on Qt's offscreen platform, created when a
// test runs (test discovery runs the program without one).
#include <QApplication>

namespace qel::ui::test {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept alive to the end of the process: Qt's input devices are destroyed
  // at exit and need it then.
  new QApplication(argc, argv);
}

}  // namespace qel::ui::test
