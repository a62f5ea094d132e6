#pragma once
// The view is drawn when what it shows changes, not at the screen's rate:
// after each tick of the update timer the program compares what a frame
// depends on (the display options and choice, the camera, the drawn part of the
// sequence, the grid, the REAL_ISO mark, the widget's size, the movie's
// counters, which the draw event writes into the movie dialog) with the last
// look, and asks for a frame when it changed, the turning primitive's
// next step is due or the scene turns by itself after a right drag (every
// tick then); and once a second in any case, for state a frame reads that
// the comparison does not cover. While the animation clock is stopped only
// a change asks for a frame. The mouse asks for its frames itself.
#include <functional>
#include <vector>

#include "numerics/vb_types.h"
#include "ui/movie_state.h"
#include "view/data/view_state.h"
#include "view/scene/class_gl.h"
#include "view/scene/gl_control.h"
#include "view/scene/view_options.h"

namespace qel::app {

inline constexpr double kFrameHeartbeatSeconds = 1.0;

class FramePacer {
 public:
  FramePacer(view::GlControl& glx, view::ClassGl& gl, view::ViewState& view, view::ViewOptions& opt,
             const ui::MovieState& movie, std::function<Text()> realIsoMark, std::function<double()> clock);

  // True when a frame is to be asked for now; the caller asks the control.
  bool frameWanted();

 private:
  std::vector<double> look() const;

  view::GlControl& glx_;
  view::ClassGl& gl_;
  view::ViewState& view_;
  view::ViewOptions& opt_;
  const ui::MovieState& movie_;
  std::function<Text()> realIsoMark_;
  std::function<double()> clock_;
  std::vector<double> last_;
  Text lastMark_;
  double lastFrameTime_ = 0;
};

}  // namespace qel::app
