#pragma once
// The options panel's handlers: reading the panel into the display options
// (Options_Click) and writing the stored ones into it (OptionAffecteUser),
// "Save", "Close" and "Factory Settings", the check boxes, the enlarged
// colour area, the satellite group, the boxes whose settings are kept at
// every change, and the frame's drag. They reach the panel through
// ui::OptionsControls only, so they hold no widget.
#include <functional>

#include "app/use_settings.h"
#include "numerics/settings_store.h"
#include "numerics/user_port.h"
#include "ui/options_controls.h"

namespace qel::app {

// The text settings the workbook link and the view read.
struct SetstrValues {
  Text EarthImage, MoonImage, MainKeyword;
};

// What the handlers reach outside the panel.
struct OptionsHooks {
  // The check mark of the menu item "&Interactive".
  std::function<void(bool checked)> setInteractiveMark;
  // Enables "&Interactive" and the menu "&OptionsInteractive" that holds it.
  std::function<void()> enableInteractiveMenus;
  // Whether the view draws the satellite's own axes.
  std::function<void(bool shown)> setSatAxisOption;
  // The display options changed: the view takes them at its next frame.
  std::function<void()> optionsChanged;
  // "Factory Settings" outside the display options: the plot chooser's
  // special-features directive is dropped.
  std::function<void()> clearPlotDirective;
};

struct OptionsState {
  // The display options of the panel's design-time state, kept at load.
  DisplayOptions OptFactory;
  SetstrValues Setstr;
  // The window's height before the panel was last enlarged (0 until then).
  double SavedFormHeight = 0;
  // The keyword box's own write of its normalised text.
  bool keywordBusy = false;
  // Whether the view's satellite axes follow "Sat. Axis" (not before
  // "Satellite" or "Sat. Axis" was first clicked).
  bool satAxisLinked = false;
  // The menu mark as last set.
  bool interactiveMark = false;
};

struct OptionsContext {
  ui::OptionsControls& panel;
  SettingsStore& settings;
  Text decimal;  // the user's decimal mark, in the numbered keys and the boxes' numbers
  UseSettingsState& use;
  OptionsState& st;
  OptionsHooks hooks;
};

// --- The rules' arithmetic -------------------------------------------------

// Key "Setstr" with the number 1 written with the pattern "00.00" (k = 0)
// or "0k.00" (k = 1 to 5): "Setstr01.00", "Setstr11.00" ... "Setstr15.00".
Text SetstrKey(int k, const Text& decimal);

// A box's number: its leading number, blanks skipped, the point as the
// decimal mark; 0 for a text without one or a number beyond the Double range.
double BoxNumber(const Text& text);
// The whole text as a number written with the user's decimal mark; false
// when it is none.
bool LocaleNumber(const Text& text, const Text& decimal, double& value);
// The first factor box: the number in the user's locale, else its leading
// number (a text that is no number does not stop the panel).
double LocaleNumberOrLeading(const Text& text, const Text& decimal);
// A number as the boxes show it, with the user's decimal mark ("0,5").
Text NumberText(double value, const Text& decimal);

// A colour component kept within 0..255, fraction kept.
double ClampColour(double c);
// A stored number as a check box state: rounded half to even, and a value
// that no box takes (only edited settings hold one) kept within 0..2.
int CheckStateOf(double v);
// The "Moon x10" box from the stored factor (10 ticks it, 1 clears it).
int MoonBoxState(double moonX10);

// The enlarged panel: the frame's and the window's heights on a screen this
// high (twips).
struct EnlargedHeights {
  double frame = 0;
  double window = 0;
};
inline constexpr double kNormalFrameHeight = 4550;
EnlargedHeights EnlargedPanel(double screenHeight);
// The window's height when the panel shrinks again.
double ShrunkWindowHeight(double savedFormHeight);
// Whether the window grows with the panel (it stays when already as high).
bool WindowGrowsWithPanel(double savedFormHeight);

// The frame's corner for a drag at (x, y): the window's scale (l, t, w, h)
// and the same in twips (lt, tt, wt, ht).
struct WindowScale {
  double left = 0, top = 0, width = 1, height = 1;
};
void DragOverPosition(double x, double y, const WindowScale& scale, const WindowScale& twips, double& left,
                      double& top);

// --- The handlers ----------------------------------------------------------

void Options_Click(OptionsContext& cx);
void OptionAffecteUser(OptionsContext& cx);
void Command1_Click(OptionsContext& cx);  // "Save"
void Command2_Click(OptionsContext& cx);  // "Close"
void Command3_Click(OptionsContext& cx);  // "Factory Settings"
void Check1_Click(OptionsContext& cx, int index);
void Check2_Click(OptionsContext& cx);  // "Ext Change colours"
void Check3_Click(OptionsContext& cx);  // "Satellite"
void Check4_Click(OptionsContext& cx);  // "Solar panel"
void Check6_Click(OptionsContext& cx);  // "Sat. Axis"
void Check7_Click(OptionsContext& cx);  // "white"
void HScroll3_Change(OptionsContext& cx);
void SaveSatelliteSize(OptionsContext& cx);
void Text6_Change(OptionsContext& cx);
void Text7_Change(OptionsContext& cx);
void Text8_Change(OptionsContext& cx);
void Text9_Change(OptionsContext& cx);
// The window measured in twips: the frame's corner goes to (x, y).
void Options_DragOver(OptionsContext& cx, double x, double y);

// --- The window's load -----------------------------------------------------

// The panel's design-time state read into the options and kept as the
// factory copy.
void OptionsAtLoad(OptionsContext& cx);
// The stored option array, the settings of section "Use" into the panel's
// controls, the Earth image's name taken once more, the stored options
// shown in the panel, and the question when the interactive mode is on.
void StoredOptionsAtLoad(OptionsContext& cx, UserPort& port);

}  // namespace qel::app
