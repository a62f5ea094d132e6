#pragma once
// The scene-preparation hand-shake between the workbook link and the 3D
// view: a read clears it before and after the driver's call, so that the
// next drawing prepares the scene anew. The program owns it.
#include "numerics/vb_types.h"

namespace qel {

struct ViewHandshake {
  int SceneState = 0;     // 0: the next draw prepares the scene; 1 prepared; 2 reset asked
  int ResetDone = 0;      // the view's reset of the camera was made
  Long NbLinePoints = 0;  // rows of the view's line table; 0 just before the driver is called
};

}  // namespace qel
