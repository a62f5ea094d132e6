// The person's display choice and the run's request through a sequence of
// reads, re-plots and presses: the request's data mode and log scale are
// those of the last writer, a read's option line or the person; the view
// shows the person's, which a read leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/display_choice_take.h"
#include "app/driver_adapter.h"
#include "app/menu_commands.h"
#include "app/plot_chooser_host.h"
#include "app/plot_controls.h"
#include "engine/driver/driver_rig.h"
#include "plot_controls_rig.h"
#include "ui/qt_app.h"

namespace qel::app::test {
namespace {

// The program's side around the engine of a driver rig: the adapter, the
// plot controls, and the chooser as the program's hooks for it are called
// (the main window only gives them its status bar).
struct DisplayRig {
  DisplayRig() {
    ui::test::EnsureApplication();
    link.options.Silent = 1;
    link.WorkbookPath = engine.request.workbookPath;
    link.TraceResultsFile = engine.request.traceResultsFile;
    plotMemory.setView(&memories);
  }

  // The chooser: its first showing after a load restores the stored log
  // scale, its log boxes set and store one, "Go Plot" asks for the mean
  // data and shows the plot.
  void ChooserLoad() {
    if (chooserLoaded) return;
    chooserLoaded = true;
    SetLogScale(storedLog);
  }
  void ChooserCheck(double log) {
    storedLog = log;
    SetLogScale(log);
  }
  void ChooserGo(double plot) {
    SetDataMode(0);
    SetPlotShown(plot);
  }

  // A full run: the read's options with "Log" log, and the chooser in the
  // middle of it (its actions then its answer, 0 for Cancel); no chooser
  // at all for an unattended run.
  void Read(double log, std::function<void()> inChooser, double plot) {
    link.options.LogScale = log;
    engine.window.choose(plot);
    engine.window.onChoose = [this, inChooser] {
      if (!inChooser) return;
      ChooserLoad();
      inChooser();
      ChooserClosed();
    };
    Variant lines = static_cast<double>(engine.lineCount);
    Variant rows = static_cast<double>(engine.dbRows);
    adapter.aSpaceApplication(engine.modelTable, lines, engine.databaseTable, rows, engine.databaseLines,
                              engine.optionValues, engine.optionLineText);
    engine.window.onChoose = nullptr;
  }
  void Replot(double plot) {
    Variant lines = static_cast<double>(engine.lineCount);
    Variant rows = static_cast<double>(engine.dbRows);
    LinkTables lastRead{engine.modelTable,    lines, engine.databaseTable, rows, engine.databaseLines,
                        engine.optionValues, engine.optionLineText};
    adapter.Replot(plot, lastRead);
    ++replots;
  }
  // The status bar's press: a remembered plot (the chooser loaded to give
  // it), or with Shift the chooser itself.
  void StatusBarPress(Integer shift, std::function<void()> inChooser = nullptr, double answer = 0) {
    chooserAction = std::move(inChooser);
    chooserAnswer = answer;
    StatusBar1_MouseDown(cx, 1, shift);
  }
  void UpdateExcel() {
    menus.update.unloadChooser = [this] { chooserLoaded = false; };
    menus.mnuUpdateExcel_Click(display);
  }
  // The activation re-plots while a re-plot is asked for.
  void Activate() {
    if (display.replotAsked()) Replot(display.plotShown());
  }

  // The chooser's hooks, and what the program does as the run's chooser
  // closes.
  void SetLogScale(double v) { host().SetLogScale(v); }
  void SetDataMode(double v) { host().SetDataMode(v); }
  void SetPlotShown(double v) { host().SetIndexPlotShown(v); }
  void ChooserClosed() { TakeDisplayChoice(display, engine.engine); }
  ui::PlotChooserHost& host() {
    if (!window) {
      window = std::make_unique<ui::MainWindow>(engine.port, engine.library);
      chooserHost = PlotChooserHostOf(display, engine.engine, out, *window);
    }
    return chooserHost;
  }
  double viewDataMode() const { return view.choice().dataMode(); }
  double viewLogScale() const { return view.choice().logScale(); }
  double plotShown() const { return view.choice().plotShown(); }

  qel::test::DriverRig engine;
  LinkOutputs link;
  LinkShared shared;
  view::DisplayChoice display;
  DriverAdapter adapter{engine.engine, link, shared, display};
  view::ViewOptions view{.display = &display};
  view::ViewState lines{64};
  FakeControls controls;
  MemorySettingsStore settings;
  ui::PlotMemory plotMemory{settings, Env{engine.port, engine.library}};
  FakeMemories memories;
  PlotControlState state;
  MenuCommands menus{engine.port};
  LinkOutputs out;
  std::unique_ptr<ui::MainWindow> window;
  ui::PlotChooserHost chooserHost;
  bool chooserLoaded = false;
  double storedLog = 0;
  std::function<void()> chooserAction;
  double chooserAnswer = 0;
  int replots = 0;
  PlotControlContext cx{controls,
                        [this] {
                          ChooserLoad();
                          return &plotMemory;
                        },
                        engine.request,
                        [this] { TakeDisplayChoice(display, engine.engine); },
                        display,
                        engine.engine.record(),
                        view,
                        lines,
                        state,
                        [this] {
                          ChooserLoad();
                          if (chooserAction) chooserAction();
                          if (chooserAnswer != 0) ChooserGo(chooserAnswer);
                          return chooserAnswer;
                        },
                        [this] { Activate(); },
                        [] { return false; }};
};

struct Step {
  const char* what;
  std::function<void(DisplayRig&)> act;
  // After it: the request's data mode and log scale, the view's, the plot
  // shown.
  double requestDataMode, requestLogScale, viewDataMode, viewLogScale, plotShown;
};

void RunSteps(DisplayRig& rig, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    s.act(rig);
    EXPECT_EQ(rig.engine.request.dataMode, s.requestDataMode) << s.what;
    EXPECT_EQ(rig.engine.request.logScale, s.requestLogScale) << s.what;
    EXPECT_EQ(rig.viewDataMode(), s.viewDataMode) << s.what;
    EXPECT_EQ(rig.viewLogScale(), s.viewLogScale) << s.what;
    EXPECT_EQ(rig.plotShown(), s.plotShown) << s.what;
  }
}

TEST(DisplayChoice, RequestTakesTheLastWriterAndTheViewThePersonsChoice) {
  const std::vector<Step> steps = {
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 0, 1, 0, 0},
      {"read with Log 1, the chooser's first load (stored 0), Go Plot 13",
       [&](DisplayRig& r) { r.Read(1, [&r] { r.ChooserGo(13); }, 13); }, 0, 0, 0, 0, 13},
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 0, 1, 0, 13},
      {"read with Log 1, the chooser loaded, Go Plot 23",
       [&](DisplayRig& r) { r.Read(1, [&r] { r.ChooserGo(23); }, 23); }, 0, 1, 0, 0, 23},
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 1, 1, 0, 23},
      {"Auto Rotation: with positions", [](DisplayRig& r) { Command8_Click(r.cx); }, 2, 1, 2, 0, 23},
      {"unattended read with Log 0", [](DisplayRig& r) { r.Read(0, nullptr, 13); }, 0, 0, 2, 0, 23},
      {"the status bar's chooser: log box 2, Cancel",
       [](DisplayRig& r) { r.StatusBarPress(1, [&r] { r.ChooserCheck(2); }); }, 0, 2, 2, 2, 23},
      {"read with Log 1, the chooser loaded: log box 0, Go Plot 13",
       [&](DisplayRig& r) { r.Read(1, [&r] { r.ChooserCheck(0); r.ChooserGo(13); }, 13); }, 0, 0, 0, 0, 13},
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 0, 1, 0, 13},
      {"read with Log 1, Cancel in the chooser", [&](DisplayRig& r) { r.Read(1, [] {}, 0); }, 0, 1, 1, 0, 13},
      {"re-plot of a remembered plot, the chooser loaded",
       [](DisplayRig& r) {
         r.plotMemory.SetCaption(0, "23 Force");
         r.StatusBarPress(0);
       },
       0, 1, 0, 0, 23},
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 1, 1, 0, 23},
      {"activation re-plots the plot asked for", [](DisplayRig& r) { r.Activate(); }, 1, 1, 1, 0, 23},
      {"Update", [](DisplayRig& r) { r.UpdateExcel(); }, 1, 1, 1, 0, 23},
      {"activation after Update re-plots nothing", [](DisplayRig& r) { r.Activate(); }, 1, 1, 1, 0, 23},
      {"read with Log 0, Cancel in the chooser's first load (stored 0)",
       [&](DisplayRig& r) { r.Read(0, [] {}, 0); }, 0, 0, 1, 0, 23},
      {"the status bar's chooser: log box 2, Go Plot 13",
       [](DisplayRig& r) { r.StatusBarPress(1, [&r] { r.ChooserCheck(2); }, 13); }, 0, 2, 0, 2, 13},
      {"Update", [](DisplayRig& r) { r.UpdateExcel(); }, 0, 2, 0, 2, 13},
      {"read with Log 0, the chooser's first load (stored 2), Go Plot 23",
       [&](DisplayRig& r) { r.Read(0, [&r] { r.ChooserGo(23); }, 23); }, 0, 2, 0, 2, 23},
      {"read with Log 1, the chooser loaded, Go Plot 13",
       [&](DisplayRig& r) { r.Read(1, [&r] { r.ChooserGo(13); }, 13); }, 0, 1, 0, 2, 13},
      {"the status bar's chooser, Go Plot 23 without a log box",
       [](DisplayRig& r) { r.StatusBarPress(1, nullptr, 23); }, 0, 1, 0, 2, 23},
      {"Update", [](DisplayRig& r) { r.UpdateExcel(); }, 0, 1, 0, 2, 23},
      {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 1, 1, 2, 23},
      {"re-plot of a remembered plot, the chooser's first load (stored 2)",
       [](DisplayRig& r) { r.StatusBarPress(0); }, 0, 2, 0, 2, 23},
  };
  DisplayRig rig;
  RunSteps(rig, steps);
  EXPECT_EQ(rig.replots, 5);
}

// A read takes the person's marks with it: what the person set before it
// is not taken again by the next press, which would put it back over the
// read's option line.
TEST(DisplayChoice, AReadLeavesNoMarkOfWhatThePersonSetBeforeIt) {
  DisplayRig rig;
  RunSteps(rig, {
                    {"the person sets log scale 2 (not taken yet)", [](DisplayRig& r) { r.SetLogScale(2); }, 0, 0,
                     0, 2, 0},
                    {"unattended read with Log 1", [](DisplayRig& r) { r.Read(1, nullptr, 13); }, 0, 1, 0, 2, 0},
                    {"Auto Rotation: per step", [](DisplayRig& r) { Command8_Click(r.cx); }, 1, 1, 1, 2, 0},
                    {"Auto Rotation: with positions", [](DisplayRig& r) { Command8_Click(r.cx); }, 2, 1, 2, 2, 0},
                });
}

}  // namespace
}  // namespace qel::app::test
