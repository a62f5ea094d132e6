#include "app/view_commands.h"

#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "view/scene/edit_mode.h"

namespace qel::app {

namespace {

constexpr Integer kKeyX = 88;
constexpr Integer kKeyY = 89;
constexpr Integer kKeyZ = 90;

void SetEditState(const ViewCommandActions& act, Long mode) {
  if (act.editState) act.editState(mode);
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

// "frozenstart": holds the replay where it stands and shows that point, or
// takes the replay up again from it.
void FreezeOrResume(ViewCommandState& st, const ViewCommandActions& act) {
  if (st.RedrawFrozen == 0) {
    SetEditState(act, view::editmode::kFrozen);
    // One variable as both arguments: the replay is held, and the index
    // given last comes back in it.
    double V = -1;
    if (act.changeCurrIndexI) act.changeCurrIndexI(V, V);
    if (act.setRedrawText) act.setRedrawText("Redraw Start" + FormatPicture(V, " #0", "."));
    st.RedrawFrozen = 1;
  } else {
    if (act.setRedrawState) act.setRedrawState(1);
    st.RedrawFrozen = 0;
    Call(act.redrawBarChange);
  }
}

// "movieframes": the menu command prepares a movie or stops the one
// running; the flag follows what it was before the command, which itself
// clears it when stopping.
void MovieFrames(const ViewCommandActions& act) {
  const double before = act.movieRecording ? act.movieRecording() : 0;
  Call(act.movieFramesCommand);
  if (act.setMovieRecording) act.setMovieRecording(before == 1 ? 0 : 1);
}

}  // namespace

void Toolbar1MYButtonClick(Text& key, FormKeyState& keys, ViewCommandState& st, const ViewCommandActions& act) {
  double KeyWasAxis = 0;
  const Integer ShiftHeld = keys.LastShift;
  if (keys.LastKeyCode == kKeyX || keys.LastKeyCode == kKeyY || keys.LastKeyCode == kKeyZ) {
    st.AxisChoice = keys.LastKeyCode - kKeyX + 1;
    KeyWasAxis = 1;
    key = "ombixxyz";
  }
  keys.LastKeyCode = 0;
  keys.LastShift = 0;

  using Mode = ViewCommandState::Mode;
  if (key == "select") {
    SetEditState(act, view::editmode::kSelect);
    st.ModeFlags = Mode::Select;
  } else if (key == "pan") {
    SetEditState(act, view::editmode::kPan);
    st.ModeFlags = Mode::Pan;
  } else if (key == "zoom") {
    SetEditState(act, view::editmode::kZoom);
    st.ModeFlags = Mode::Zoom;
  } else if (key == "zminus" || key == "zplus") {
    SetEditState(act, key == "zminus" ? view::editmode::kZoomOut : view::editmode::kZoomIn);
    Call(act.initSettingsDirectory);
  } else if (key == "lightback") {
    SetEditState(act, view::editmode::kBackground);
  } else if (key == "stop") {
    SetEditState(act, view::editmode::kStop);
    Call(act.animationToggle);
  } else if (key == "frozenstart") {
    FreezeOrResume(st, act);
  } else if (key == "ombixxyz") {
    if (act.cameraSet) {
      if (ShiftHeld > 0) {
        act.cameraSet("isonewPlus", 2, 0);
      } else {
        act.cameraSet("isonew", st.AxisChoice, KeyWasAxis);
      }
    }
  } else if (key == "ombixxy") {
    if (act.cameraSet) act.cameraSet(ShiftHeld > 0 ? "projinverse" : "proj", 2, 0);
  } else if (key == "imagespot") {
    Call(act.saveImageWithTimeStamp);
  } else if (key == "movieframes") {
    MovieFrames(act);
  }

  // The persistent mode again: the one-shot modes act once.
  SetEditState(act, static_cast<Long>(st.ModeFlags));
}

void Toolbar1_ButtonClick(const Text& buttonKey, FormKeyState& keys, ViewCommandState& st,
                          const ViewCommandActions& act) {
  Text key = LCase(buttonKey);
  Toolbar1MYButtonClick(key, keys, st, act);
}

Text ImageSpotTooltip(const Text& imageFolderBox, const Text& workbookPath) {
  return "Save Image " + (imageFolderBox.empty() ? workbookPath : imageFolderBox);
}

bool mnuVGrids_Click(bool& grids, view::GlControl& glx) {
  grids = !grids;
  glx.Redraw();
  return grids;
}

void mnuVReset_Click(view::GlControl& glx) {
  glx.Camera.LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
  glx.Redraw();
}

}  // namespace qel::app
