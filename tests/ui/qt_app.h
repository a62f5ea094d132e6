#pragma once
// The widget tests' application on Qt's offscreen platform, created when a
// test runs (test discovery runs the program without one).
#include <QApplication>
#include <QTimer>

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

// A program that ended in a test (its window closed, Abort, launch mode)
// asked the application to quit, which makes every later modal dialog and
// event loop of the process return at once, unshown: one turn of the
// application's own loop clears that. The ended program's windows are
// deleted first, and a quit their closing posted during that turn (the last
// window closed while the loop ran) is dropped, so that it does not come
// back in the middle of a later test.
inline void ClearQuitRequest() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
}

// Held for the whole of a test whose program ends: the next test finds the
// application as this one did.
struct ClearsQuitRequestAtEnd {
  ClearsQuitRequestAtEnd() = default;
  ClearsQuitRequestAtEnd(const ClearsQuitRequestAtEnd&) = delete;
  ClearsQuitRequestAtEnd& operator=(const ClearsQuitRequestAtEnd&) = delete;
  ~ClearsQuitRequestAtEnd() { ClearQuitRequest(); }
};

}  // namespace qel::ui::test
