#pragma once
// The desktop program: the main window, the person's port, the settings,
// the options panel, the plot chooser and buttons, and the wiring between
// them and its two owners of the rest: the run cycle (the workbook link,
// the engine, the reads; run_cycle.h) and the view host (the 3D view and
// what serves it; view_host.h). The start-up and the activations are in
// program.cpp, the menu bar's wiring in program_menus.cpp.
#include <QString>
#include <memory>

#include "app/command_line.h"
#include "app/menu_commands.h"
#include "app/options_panel_controller.h"
#include "app/plot_controls_window.h"
#include "app/run_cycle.h"
#include "app/settings_directory.h"
#include "app/unattended.h"
#include "app/use_settings.h"
#include "app/view_host.h"
#include "ui/main_window.h"
#include "ui/plot_chooser.h"
#include "ui/qt_user_port.h"

namespace qel::app {

namespace test {
struct ProgramProbe;
}

// How the process was started: its command line and what it says, what an
// unattended run asks for, and the start-up's values.
struct ProgramStart {
  Text commandLine;
  Unattended unattended;
  AppStartRec AppStart;
  Text FirstArg;
  StartUpValues startUp;
};

// The status-bar re-plot's and the plot buttons' marks, the window's side
// of them and what their handlers reach.
struct PlotControls {
  PlotControlState state;
  std::unique_ptr<WindowPlotControls> port;
  std::unique_ptr<PlotControlContext> context;
};

class Program {
 public:
  Program(SettingsStore& settings, Text commandLine, Unattended unattended);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates the window (its load) and shows it.
  void Main();

  // The window's load, its activations and the guarded runs.
  void FormLoad();
  void FormActivate();
  bool RequestRun() { return run_.RequestRun(); }

  ui::MainWindow& window() { return *window_; }
  // The plot chooser: shown by the runs and the status-bar re-plot, its
  // memories read and marked by the re-plot, unloaded by "&UpdateExcel".
  ui::PlotChooser& plotChooser() { return *chooser_; }
  ui::QtUserPort& port() { return port_; }
  const StartUpValues& startUp() const { return start_.startUp; }
  const AppStartRec& appStart() const { return start_.AppStart; }
  // The options panel (the "&Options" command shows it).
  OptionsPanelController& options() { return *options_; }
  const DisplayOptions& displayOptions() const { return useSettings_.Opt; }
  // The status-bar re-plot and the plot buttons: their marks, and the
  // chooser's memories and modal display they use (by default no memory
  // and the plain chooser).
  PlotControlContext& plotControls() { return *plots_.context; }
  int exitCode() const { return exitCode_; }

 private:
  // The tests reach the run cycle, the view host and the menu commands.
  friend struct test::ProgramProbe;

  // The hooks through which the run cycle and the view host reach the rest.
  RunCycleHooks RunHooks();
  ViewCommandHooks ViewHooks();
  UpdateTimerHooks TimerRunHooks();
  void InitWorkDir();
  void PlotControlsInit();
  void ConnectMenus();
  void UpdateExcelFromMenu();
  void SaveScreenshotOnceShown();
  void SaveScreenshotAndQuit();

  SettingsStore& settings_;
  ProgramStart start_;
  bool activated_ = false;
  int exitCode_ = 0;
  UseSettingsState useSettings_;
  std::unique_ptr<OptionsPanelController> options_;
  PlotControls plots_;
  ui::QtUserPort port_;
  MenuCommands menus_{port_};
  // The numerics' library of the process: the link's and the engine's, and
  // the texts of the window, the chooser and the view.
  LibraryState library_;
  // The person's choice of plot, data mode, log scale and recto/verso
  // mode, which the view reads and every run's request takes.
  view::DisplayChoice display_;
  RunCycle run_;
  // Made after the library, which the window's and the chooser's texts use,
  // and released before it.
  std::unique_ptr<ui::MainWindow> window_;
  std::unique_ptr<ui::PlotChooser> chooser_;
  // Released first: the view's GL objects go while the window's control
  // widget still lives.
  ViewHost view_;
};

// The words and flags QApplication leaves of argv, as one command line.
Text CommandLineOf(int argc, char** argv);

}  // namespace qel::app
