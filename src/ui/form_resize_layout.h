#pragma once
// Where the main window's resize puts the 3D view and the controls along
// its bottom: the specification list, the demo prompt box and "Run Demo"
// above the status bar's top, and the three buttons "color scale",
// "Auto Rotation" and "Reset" side by side at the status bar's right end.
// All lengths in twips, in the window's inner area (under the menu bar).
namespace qel::ui {

struct ControlSize {
  double width = 0, height = 0;
};

struct FormResizeInput {
  double ScaleHeight = 0, ScaleWidth = 0;
  double toolbarHeight = 420, statusBarHeight = 252;
  ControlSize TextTempo{800, 247};
  ControlSize Command6{1215, 375};
  ControlSize Command7{1215, 195};
  ControlSize Command8{1215, 195};
  ControlSize Command9{1215, 195};
  // 1 once the window's load has ended: only then is the 3D view moved.
  double FormLoaded = 0;
};

struct ControlPlace {
  double left = 0, top = 0;
};

struct FormResizeLayout {
  // The 3D view's place, when it is moved.
  bool moveView = false;
  double viewLeft = 0, viewTop = 0, viewWidth = 0, viewHeight = 0;
  double Combo1Top = 0;
  double TextTempoTop = 0;
  double Command6Top = 0;
  ControlPlace Command7, Command8, Command9;
  // The status bar's first panel shows its text left of this: clear of
  // "color scale" and "Auto Rotation", which lie over the bar's right end.
  double StatusTextRight = 0;
};

FormResizeLayout Form_ResizeLayout(const FormResizeInput& in);

}  // namespace qel::ui
