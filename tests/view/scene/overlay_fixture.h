#pragma once
// The overlay the view object makes for a frame (title lines, legend boxes
// and labels), collected through the GL control's overlay event.
#include <vector>

#include "scene_fixture.h"

namespace qel::view::test {

class OverlayScene : public SceneTest {
 protected:
  std::vector<OverlayItem> overlay() {
    frame([] {});
    forwarder.draw = nullptr;
    glx.setHost(&overlayHost);
    overlayHost.gl = &gl;
    glx.paintGL();
    glx.setHost(&forwarder);
    return glx.overlay();
  }

 private:
  struct OverlayHost : GlControlEvents {
    ClassGl* gl = nullptr;
    void DrawGDI() override { gl->DrawGDI(); }
  } overlayHost;
};

}  // namespace qel::view::test
