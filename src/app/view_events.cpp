#include "app/view_events.h"

namespace qel::app {

namespace {

constexpr Integer kEnter = 13;
constexpr Integer kKeyI = 73;
constexpr Integer kKeyT = 84;

// Page Up, Page Down and the arrows go to the view's own key handling; End
// and Home do not.
bool IsViewNavigationKey(Integer k) { return k == 33 || k == 34 || (k >= 37 && k <= 40); }

}  // namespace

void glxCtl1_DblClick(view::GlControl& glx) {
  // The clock says whether the rotation is on: the Tag may hold the camera
  // rule's mark with the clock stopped, and a press then starts it.
  if (glx.Animation.Running) {
    glx.Animation.Running = false;
    glx.Animation.Tick();
    glx.Tag.clear();
  } else {
    glx.Animation.Running = true;
    glx.Animation.Tick();
    glx.Tag = "Animate";
  }
}

void glxCtl1_Camera(view::GlControl& glx, view::ViewOptions& opt, double& CameraDone, const CameraSetCall& cameraSet) {
  glx.Redraw();
  if (!glx.Tag.empty()) return;
  if (CameraDone == 0) {
    cameraSet("ISOnew", 2, 0);
    CameraDone = 1;
  }
  if (opt.PlotRefreshStep == 2) {
    cameraSet("ISOnew", 2, 0);
    CameraDone = 1;
    opt.PlotRefreshStep = 3;
  }
  glx.Tag = "Done one time";
}

void Form_KeyDown(Integer& KeyCode, Integer Shift, FormKeyState& keys, const FormKeyActions& act) {
  keys.LastKeyCode = KeyCode;
  keys.LastShift = Shift;
  if (act.toolbarEmptyKey) {
    act.toolbarEmptyKey();
  } else {
    keys.LastKeyCode = 0;
    keys.LastShift = 0;
  }
  if (KeyCode == kEnter && act.optionsVisible && act.optionsVisible()) {
    keys.LastKeyCode = 0;
    if (act.closeOptions) act.closeOptions();
    return;
  }
  if (IsViewNavigationKey(KeyCode) && act.focusView) act.focusView();
  if (KeyCode == kKeyI) {
    act.setRealIsoMark((Shift & 1) == 0 ? "REAL_ISO" : "");
    act.cameraSet("ISONEW", 2, 0);
    KeyCode = 0;
  }
  if (KeyCode == kKeyT) KeyCode = 0;
}

void Form_KeyUp(FormKeyState& keys) { keys.LastShift = 0; }

}  // namespace qel::app
