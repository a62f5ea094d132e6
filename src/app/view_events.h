#pragma once
// What the main window does with the 3D view's events and with the keys it
// sees before its controls (key preview): the animation switch, the camera
// of the first frame, and the form-level keys. Free of widgets, so that the
// rules can be driven from tests; the program wires them to the control,
// the view object and the window.
#include <functional>

#include "numerics/vb_types.h"
#include "view/scene/gl_control.h"
#include "view/scene/view_options.h"

namespace qel::app {

// The view object's CameraSet (mode, vertical axis, axis chosen).
using CameraSetCall = std::function<void(const Text& mode, double vertical, double axisChosen)>;

// The double click (and the toolbar's "stop"): stops the animation clock
// when it runs and empties the control's Tag, or starts it and marks the
// Tag "Animate"; each press switches, whatever the camera rule left in the
// Tag.
void glxCtl1_DblClick(view::GlControl& glx);

// At each camera event (the control raises it at its first frame and at the
// frame after a run's first frame with data): asks for a new frame; while
// the Tag is empty (the rotation stopped since the rule last acted), places the
// isometric camera once (CameraDone) and again when a run's first frame
// with data asked for it (PlotRefreshStep 2 becomes 3), then marks the Tag
// "Done one time".
void glxCtl1_Camera(view::GlControl& glx, view::ViewOptions& opt, double& CameraDone, const CameraSetCall& cameraSet);

// The keys the main window keeps: the last one pressed and its Shift state.
struct FormKeyState {
  Integer LastKeyCode = 0;
  Integer LastShift = 0;
};

// What the form-level key handler reaches in the window.
struct FormKeyActions {
  // The view-command dispatcher with an empty key (it clears the last key).
  std::function<void()> toolbarEmptyKey;
  // The options panel: whether it shows, and its closing button.
  std::function<bool()> optionsVisible;
  std::function<void()> closeOptions;
  // Gives the 3D view the focus.
  std::function<void()> focusView;
  // The REAL_ISO mark of the "Satellite" check box.
  std::function<void(const Text&)> setRealIsoMark;
  CameraSetCall cameraSet;
};

// Key down in the main window before its controls; a KeyCode left at 0
// means the key is used up here and reaches no control.
void Form_KeyDown(Integer& KeyCode, Integer Shift, FormKeyState& keys, const FormKeyActions& act);
void Form_KeyUp(FormKeyState& keys);

}  // namespace qel::app
