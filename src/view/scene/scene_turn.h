#pragma once
// The turn a person gives the scene with the mouse: a drag orients it,
// following the pointer, and after the release it may go on turning at the
// drag's last angular speed. Plain arithmetic on pointer positions and
// clock seconds; the GL control applies the turns to its camera.
#include <array>
#include <deque>

namespace qel::view {

// Axes and rotation vectors in the view's coordinates: x to the right, y up,
// z toward the eye.
using ViewVector = std::array<double, 3>;

// A turn of the scene: its unit axis and its angle in radians (0: no turn).
struct SceneTurn {
  ViewVector axis{0, 0, 1};
  double radians = 0;
};

// A drag that orients the scene. A drag across the view's shorter side
// turns the scene half a turn, about the axis in the view's plane square to
// the pointer's motion, so that the scene's front follows the pointer.
class OrientDrag {
 public:
  void press(double x, double y, double seconds);
  // The turn from the last position to (x, y), pixels from the top left, in
  // a view of width x height pixels; no turn outside a drag or in a view of
  // no size.
  SceneTurn move(double x, double y, double seconds, double width, double height);
  // Ends the drag: the angular velocity of its last moments (radians per
  // second, as a rotation vector); none when the pointer rested then.
  ViewVector release(double seconds);
  bool active() const { return active_; }

 private:
  // One move: when the event before it came, when it came, and its turn as
  // axis times angle.
  struct Step {
    double start, end;
    ViewVector rotation;
  };
  bool active_ = false;
  double x_ = 0, y_ = 0, lastSeconds_ = 0;
  // The moves of the last moments only: what the release measures.
  std::deque<Step> recent_;
};

// The automatic rotation after a release: the scene turns at a steady
// angular velocity, at each frame by the time passed since the one before.
class Spin {
 public:
  // A velocity below the least speed starts nothing (a turn nobody sees
  // would only cost frames).
  void start(const ViewVector& velocity, double seconds);
  void stop() { on_ = false; }
  bool on() const { return on_; }
  // The turn since the last advance (or the start).
  SceneTurn advance(double seconds);

 private:
  bool on_ = false;
  ViewVector velocity_{};
  double seconds_ = 0;
};

}  // namespace qel::view
