#pragma once
// The view commands of the toolbar and of the X, Y and Z keys: one
// dispatcher sets the view object's interaction mode or calls a command
// (camera views, animation switch, replay freeze, image and movie saving).
// Free of widgets; the program wires the actions to the view object, the
// bars and the menu commands.
#include <functional>

#include "app/view_events.h"
#include "numerics/vb_types.h"
#include "view/scene/edit_mode.h"
#include "view/scene/gl_control.h"

namespace qel::app {

// What the dispatcher keeps between calls.
struct ViewCommandState {
  // The persistent mouse mode: exactly one of select, pan and zoom, each
  // the view object's mode of that tool. Only the tool keys change it; it
  // starts as the tool the view starts with.
  enum class Mode : Long { Select = view::editmode::kSelect, Pan = view::editmode::kPan, Zoom = view::editmode::kZoom };
  Mode ModeFlags = Mode{view::editmode::kStartTool};
  // 0 before any of the keys X, Y, Z; then 1, 2, 3 for the last of them.
  double AxisChoice = 0;
  // 1 while "frozenstart" holds the redraw replay.
  int RedrawFrozen = 0;
};

// What the dispatcher reaches. The menu commands and the movie flag are
// built elsewhere; an action left empty does nothing.
struct ViewCommandActions {
  // The view object's interaction mode (EditState).
  std::function<void(Long)> editState;
  CameraSetCall cameraSet;
  // The start-up's working-directory set-up, run again by the zoom steps.
  std::function<void()> initSettingsDirectory;
  // The 3D view's double click: the animation switch.
  std::function<void()> animationToggle;
  // The view object's ChangeCURRINDEXI and its RedrawState.
  std::function<void(double& index, double& previous)> changeCurrIndexI;
  std::function<void(double)> setRedrawState;
  // The "Redraw" box, and the "Redraw" bar's change handler.
  std::function<void(const Text&)> setRedrawText;
  std::function<void()> redrawBarChange;
  // The File menu's "SaveImage&WithTimeStamp" and "&MovieFrames".
  std::function<void()> saveImageWithTimeStamp;
  std::function<void()> movieFramesCommand;
  // The movie's recording flag (0 or 1).
  std::function<double()> movieRecording;
  std::function<void(double)> setMovieRecording;
};

// The dispatcher: key is a button's key, or empty from the form's key
// handler (the last key X, Y or Z then turns it into "ombixxyz", written
// back). Clears the last key and its Shift state, and sets the persistent
// mouse mode again whatever the key: only "select", "pan" and "zoom" change
// what the mouse does.
void Toolbar1MYButtonClick(Text& key, FormKeyState& keys, ViewCommandState& st, const ViewCommandActions& act);

// A toolbar button's click: the dispatcher with its key in lower case.
void Toolbar1_ButtonClick(const Text& buttonKey, FormKeyState& keys, ViewCommandState& st,
                          const ViewCommandActions& act);

// The "imagespot" button's tip: the image folder box's text, or the
// workbook's folder while the box is empty.
Text ImageSpotTooltip(const Text& imageFolderBox, const Text& workbookPath);

// View, "&Grid": switches the view's grid and asks for a frame; returns the
// menu item's new check mark.
bool mnuVGrids_Click(bool& grids, view::GlControl& glx);
// View, "&Reset": the camera at the origin looking down -z, y up.
void mnuVReset_Click(view::GlControl& glx);

}  // namespace qel::app
