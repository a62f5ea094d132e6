#pragma once
// What the status-bar re-plot and the plot control buttons under the 3D
// view work with: the window's controls as texts, the marks they keep
// between presses, the options they step, the view's line table, the
// chooser's remembered plots, the chooser itself and the run request.
#include <functional>

#include "engine/core/run_request.h"
#include "engine/driver/run_record.h"
#include "workbook/link_state.h"
#include "numerics/vb_types.h"
#include "ui/plot_memory.h"
#include "view/data/view_state.h"
#include "view/scene/view_options.h"

namespace qel::app {

// The status bar's long hint, shown at every press and after a panel click.
inline constexpr const char* kReplotHint =
    "Re-plot other data,  with RIGHT or SHIFT show selection box to re-plot, with CTRL view RECTO side  then "
    "VERSO Side then points then squared areas elements";
// The "color scale" button's tip at start and at every press.
inline constexpr const char* kColorScaleTip =
    "Scales colors 32  64 or 26 levels,  with RIGHT or SHIFT Scale on axis, with CTRL plot Vectors Normal, "
    "tangent";
inline constexpr const char* kAutoRotationStartTip = "mean data only";
inline constexpr const char* kNoDataTip = "NO DATA for this plot, process not performed";

// The controls' marks (their tags).
inline constexpr const char* kBusyMark = "busy";
inline constexpr const char* kVectorsMark = "CheckPLOTvectorsNb";
inline constexpr const char* kDemoMark = "demo";

// The window's controls the handlers write. Texts are Windows-1252.
class PlotControlsPort {
 public:
  virtual ~PlotControlsPort() = default;
  // The status bar's hint (its tip) and its panels, from 1.
  virtual Text hint() const = 0;
  virtual void setHint(const Text& text) = 0;
  virtual void setPanelText(int panel, const Text& text) = 0;
  virtual void setColorScaleTip(const Text& text) = 0;     // Command7
  virtual void setAutoRotationTip(const Text& text) = 0;   // Command8
  virtual void setAutoRotationVisible(bool visible) = 0;   // Command8
  // The redraw-speed bar: a program write, which runs the bar's change
  // handler when the value changes.
  virtual void setSpeedBarValue(int value) = 0;
};

// What the handlers keep between presses for the life of the window.
struct PlotControlState {
  Text statusBarMark;  // "busy" after a press without Ctrl alone
  Text command7Mark;   // "", "busy" or "CheckPLOTvectorsNb"
  Text command6Mark;   // "demo" after a click on "Run Demo"
  // The press's memory cycling.
  int NbMemories = 0;
  int MemoryCursor = 0;
  int MemoryTries = 0;
  // The vector switch: whether the vector rows of the data now in the view
  // are drawn (counted in the line table's rows) and how many rows the
  // switch added, and the rows the last hand-over filled, vectors included.
  bool vectorsShown = false;
  Long vectorRowsShown = 0;
  Long linesFilled = 0;
};

struct PlotControlContext {
  PlotControlsPort& controls;
  // The chooser's remembered plots (the chooser loaded to give them); none
  // while the hook is empty or gives none.
  std::function<ui::PlotMemory*()> memories;
  // The run's request (the model's name), and its taking of the display
  // choice: the data mode, which a run going on takes as the data-mode
  // button steps, and what the chooser set.
  const RunRequest& request;
  std::function<void()> takeDisplayChoice;
  // The person's display choice: the re-plot these controls ask for, the
  // plot shown, the data mode and the recto/verso mode they set.
  view::DisplayChoice& display;
  // What the last run left: IndexPlotComputed, AutoRotMarked, RotPrim.
  const RunRecord& record;
  // The colour modes the view draws with, and its scene's state.
  view::ViewOptions& view;
  // The line table (its rows in use, the vector rows at its end, the drawn
  // range).
  view::ViewState& lines;
  PlotControlState& state;
  // Shows the chooser modally; the plot chosen, 0 after Cancel.
  std::function<double()> showChooser;
  // The workbook link's run (CommExcel through the guarded request).
  std::function<void()> commExcel;
  // True while a read or a re-plot is going on.
  std::function<bool()> runGoingOn;
};

// The status bar.
void StatusBar1_MouseDown(PlotControlContext& cx, Integer Button, Integer Shift);
void StatusBar1_PanelClick(PlotControlContext& cx, int panel);

// The buttons: "color scale", "Auto Rotation", "Run Demo", "Reset".
void Command7_MouseDown(PlotControlContext& cx, Integer Button, Integer Shift);
void CycleScaleAxisMode(PlotControlContext& cx);
void Command8_Click(PlotControlContext& cx);
void Command6_Click(PlotControlContext& cx);
void Command9_Click(PlotControlContext& cx);

// New view data were handed over: their vector rows are counted and the
// hand-over's hiding is pending; the vector switch starts again from them.
void VectorSwitchHandOver(PlotControlState& state, const view::ViewState& lines);

}  // namespace qel::app
