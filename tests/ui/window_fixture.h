#pragma once
// A main window on the scripted port, on the offscreen application made
// before it.
#include "numerics/library_state.h"
#include "support/scripted_port.h"
#include "ui/main_window.h"
#include "ui/qt_app.h"

namespace qel::ui::test {

struct Application {
  Application() { EnsureApplication(); }
};

struct Window : Application {
  qel::test::ScriptedPort port;
  LibraryState library;
  MainWindow w{port, library};
};

}  // namespace qel::ui::test
