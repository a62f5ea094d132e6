#pragma once
// The desktop program: the objects that live as long as the process (the
// settings, the person's port, the workbook link, the engine, the 3D view's
// control and view object, the main window) and the start-up and the
// activations (program.cpp). Its run cycle (the request, the link, what
// follows a run, the two watches) is defined in run_cycle.cpp, its part as
// the view's host (the GL events, the frame's texts, the camera, the keys,
// the view commands) in view_host.cpp.
#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/menu_commands.h"
#include "app/recent_specs.h"
#include "app/early_read.h"
#include "app/options_panel_controller.h"
#include "app/plot_controls_window.h"
#include "app/run_in_progress.h"
#include "app/unattended.h"
#include "app/settings_directory.h"
#include "app/use_settings.h"
#include "app/view_events.h"
#include "app/view_command_hooks.h"
#include "app/view_commands.h"
#include "app/replay_bar_handlers.h"
#include "app/frame_pacing.h"
#include "app/update_timer.h"
#include "app/view_images.h"
#include "numerics/result_file.h"
#include "ui/main_window.h"
#include "ui/plot_chooser.h"
#include "ui/qt_user_port.h"
#include "view/data/plot_computation_case.h"
#include "view/scene/class_gl.h"
#include "view/scene/gl_control.h"
#include "view/scene/view_host_port.h"
#include "view/scene/virtual_trackball.h"
#include "view/scene/widget/gl_control_widget.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_layer.h"
#include "workbook/workbook_link.h"

namespace qel {
class DriverAdapter;
class Engine;
}  // namespace qel

namespace qel::app {

class Program : public LinkHost, public view::ViewHostPort, public view::GlControlEvents {
 public:
  Program(SettingsStore& settings, Text commandLine, Unattended unattended);
  ~Program() override;

  // Creates the window (its load) and shows it.
  void Main();

  // The window's load, its activations and the guarded runs.
  void FormLoad();
  void FormActivate();
  // A read of the workbook (plot number 0) or a re-plot; refused, with a
  // word in the status bar, while a run is going on.
  bool RequestRun();

  // How a workbook file is read (by default LoadWorkbookFile); the read
  // runs off the GUI thread whichever it is.
  void setWorkbookFileReader(StoppableFileReader reader) { fileReader_ = std::move(reader); }

  ui::MainWindow& window() { return *window_; }
  // The plot chooser: shown by the runs and the status-bar re-plot, its
  // memories read and marked by the re-plot, unloaded by "&UpdateExcel".
  ui::PlotChooser& plotChooser() { return *chooser_; }
  ui::QtUserPort& port() { return port_; }
  const StartUpValues& startUp() const { return startUp_; }
  const AppStartRec& appStart() const { return AppStart; }
  const LinkOutputs& linkOutputs() const { return out_; }
  const LinkShared& linkShared() const { return shared_; }
  const view::ViewOptions& viewOptions() const { return viewOpt_; }
  const view::GlControl& glControl() const { return glx_; }
  const view::ClassGl& classGl() const { return *gl_; }
  const view::VirtualTrackball& trackball() const { return trackball_; }
  const view::ViewState& viewState() const { return viewState_; }
  const FormKeyState& formKeys() const { return keys_; }
  // The options panel (the "&Options" command shows it).
  OptionsPanelController& options() { return *options_; }
  const DisplayOptions& displayOptions() const { return useSettings_.Opt; }
  // The status-bar re-plot and the plot buttons: their marks, and the
  // chooser's memories and modal display they use (by default no memory
  // and the plain chooser).
  PlotControlContext& plotControls() { return *plotCx_; }
  int exitCode() const { return exitCode_; }
  // The menu bar's commands and what they reach.
  MenuCommands& menuCommands() { return menus_; }

  // The view commands: the toolbar's dispatcher (an empty key from the
  // form's key handler), the View menu's Grid and Reset, the toolbar's
  // layout and the image button's tip; and what they need of the menus,
  // the movie and the options panel.
  void Toolbar1MYButtonClick(Text& key);
  bool mnuVGrids_Click();
  void mnuVReset_Click();
  void SaveToolbarLayout();
  void SetImageSpotTooltip();
  ViewCommandHooks viewHooks;
  const ViewCommandState& viewCommands() const { return viewCommands_; }
  // The view's images and movie (SaveBMP, the movie state and dialog) and
  // its update timer.
  ViewImages& images() { return *images_; }
  UpdateTimer& updateTimer() { return *timer_; }

  // LinkHost.
  Text KeywordBoxText() override;
  void SetProgressVisible(bool visible) override;
  void SetRedrawSpeed(int value) override;
  void ShowSpecPrompt(const Text& prompt) override;
  void HideSpecPrompt() override;
  void Combo1_GotFocusRoutine() override;
  bool WaitForWindowEvents() override;
  Text DemoMark() override;
  std::filesystem::path BundledDemoWorkbook() override;
  std::filesystem::path TakeChosenWorkbook() override;
  // "Open…" and "Open workbook…": the file dialog, then the read of the
  // file chosen (while the read waits for a range, that read takes it).
  void OpenWorkbookFromWindow();
  // ViewHostPort.
  Text realIsoMark() const override { return realIso_; }
  void setRealIsoMark(const Text& mark) override { realIso_ = mark; }
  // GlControlEvents: the control's events forwarded to the view object.
  void InitGL() override;
  bool Reshape(Long width, Long height) override;
  void Draw() override;
  void DrawGDI() override;
  void AfterFrame() override;
  void Camera() override;
  void KeyDown(Integer& keyCode, Integer shift) override;
  void KeyPress(Integer keyAscii) override;
  void MouseDown(Integer button, Integer shift, Single x, Single y) override;
  void MouseMove(Integer button, Integer shift, Single x, Single y) override;
  void MouseUp(Integer button, Integer shift, Single x, Single y) override;
  bool LeavesRightDrag() override;
  void DblClick() override;
  void Pick(const std::vector<Long>& buffer) override;

 private:
  void StartEarlyRead();
  void glxGCTLinit();
  void DisplayOptionsToView();
  void Combo1_InitList();
  void Combo1_DblClick(const QString& text);
  void AfterRun();
  // One read, re-plot or watch of the link under the run's flag; Abort (or
  // launch mode) ends the process. False when a run was going on already.
  bool RunLink(const std::function<void(LinkContext&)>& step);
  // The layer's read of a workbook file: off the GUI thread, the status bar
  // saying so meanwhile; a window closed during it ends the program.
  WorkbookModel ReadWorkbookFile(const std::filesystem::path& file);
  void SaveScreenshotOnceShown();
  void SaveScreenshotAndQuit();
  void ReplayBarsInit();
  void PlotControlsInit();
  void Form_KeyDown(Integer& KeyCode, Integer Shift);
  ViewCommandActions ViewCommands();
  void ConnectMenus();
  void UpdateExcelFromMenu();
  // The status bar's answer to a request refused under the run's flag: a
  // run going on, or the wait for a workbook.
  void ShowRunRefused();
  QString WorkbookDialogFolder();
  std::filesystem::path ChooseWorkbookFile();
  void WatchExcelFromMenu();
  // The update timer and the images (program_timer.cpp).
  void UpdateTimerInit();
  void WatchExcelFromTimer();

  SettingsStore& settings_;
  Text commandLine_;
  Unattended unattended_;
  AppStartRec AppStart;
  Text FirstArg;
  StartUpValues startUp_;
  int redrawSpeed_ = 0;
  // The "Satellite" box's mark, "REAL_ISO" as designed.
  Text realIso_ = "REAL_ISO";
  // Whether the first frame's camera has been placed.
  double CameraDone = 0;
  FormKeyState keys_;
  ViewCommandState viewCommands_;
  MovieTextState movieTexts_;
  std::unique_ptr<ReplayBarContext> bars_;
  bool activated_ = false;
  // The range prompt is up (the read waits), and the file chosen meanwhile.
  bool specWaiting_ = false;
  std::filesystem::path chosenWorkbook_;
  int exitCode_ = 0;
  RunInProgress run_;
  UseSettingsState useSettings_;
  std::unique_ptr<OptionsPanelController> options_;
  PlotControlState plotState_;
  std::unique_ptr<WindowPlotControls> plotPort_;
  std::unique_ptr<PlotControlContext> plotCx_;

  ui::QtUserPort port_;
  MenuCommands menus_{port_};
  LibraryState library_;
  WorkbookLayer layer_{settings_, port_};
  // The first read, started before the window is made.
  EarlyRead earlyRead_;
  StoppableFileReader fileReader_ = [](const std::filesystem::path& file, const ReadStop& stop) {
    WorkbookReadControl control;
    control.stop = &stop;
    return LoadWorkbookFile(file, control);
  };
  LinkShared shared_;
  LinkOutputs out_;
  CommExcelState comm_;
  WatchExcelState watch_;
  // The person's choice of plot, data mode, log scale and recto/verso
  // mode, which the view reads and every run's request takes.
  view::DisplayChoice display_;

  view::ViewState viewState_;
  view::ViewDataHandOver handOver_{viewState_};

  std::unique_ptr<ui::MainWindow> window_;
  std::unique_ptr<ui::PlotChooser> chooser_;
  // The engine, made with the window it reaches as its main-window port.
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DriverAdapter> adapter_;
  view::GlControl glx_{this};
  view::ViewOptions viewOpt_{.display = &display_};
  std::unique_ptr<view::ClassGl> gl_;
  view::VirtualTrackball trackball_;
  view::GlControlWidget* glWidget_ = nullptr;
  // The heap's free pages go back at the next frame that follows a pause of
  // kRestPauseMs (at start and after each run).
  static constexpr qint64 kRestPauseMs = 500;
  bool returnHeapAtRest_ = true;
  QElapsedTimer lastFrame_;
  std::unique_ptr<ViewImages> images_;
  std::unique_ptr<FramePacer> pacer_;
  std::unique_ptr<UpdateTimer> timer_;
};

// The words and flags QApplication leaves of argv, as one command line.
Text CommandLineOf(int argc, char** argv);

}  // namespace qel::app
