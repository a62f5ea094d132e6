#include "view/scene/scene_turn.h"

#include <algorithm>
#include <cmath>

#include "numerics/constants.h"

namespace qel::view {

namespace {

// The last moments of a drag, in seconds: long enough to span several
// pointer events (they come 60 to 125 times a second), short enough that a
// pointer held still before the release leaves the scene still.
constexpr double kReleaseWindow = 0.1;
// The shortest time a release measures over: moves and the release handed
// over together after a busy moment would otherwise give an endless speed.
constexpr double kShortestSpan = 1.0 / 60;
// Moves kept at most, should the clock stand still during a drag.
constexpr std::size_t kMostSteps = 256;
// The least speed of the automatic rotation, one degree a second.
constexpr double kLeastSpeed = kDegree;

double Length(const ViewVector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

void OrientDrag::press(double x, double y, double seconds) {
  active_ = true;
  x_ = x;
  y_ = y;
  lastSeconds_ = seconds;
  recent_.clear();
}

SceneTurn OrientDrag::move(double x, double y, double seconds, double width, double height) {
  if (!active_) return {};
  const double dx = x - x_, dy = y - y_;
  x_ = x;
  y_ = y;
  const double start = lastSeconds_;
  lastSeconds_ = seconds;
  const double distance = std::hypot(dx, dy);
  const double side = std::min(width, height);
  if (distance == 0 || !(side > 0)) return {};
  // The pointer goes down the screen as y grows; the view's y goes up.
  SceneTurn turn{{dy / distance, dx / distance, 0}, kPi * distance / side};
  recent_.push_back(Step{start, seconds, {turn.axis[0] * turn.radians, turn.axis[1] * turn.radians, 0}});
  while (!recent_.empty() && (recent_.front().end < seconds - kReleaseWindow || recent_.size() > kMostSteps))
    recent_.pop_front();
  return turn;
}

ViewVector OrientDrag::release(double seconds) {
  active_ = false;
  ViewVector sum{};
  double from = seconds;
  for (const Step& s : recent_) {
    if (s.end < seconds - kReleaseWindow) continue;
    for (int k = 0; k < 3; ++k) sum[k] += s.rotation[k];
    from = std::min(from, s.start);
  }
  recent_.clear();
  // Over the time the kept moves took, and the rest until the release: a
  // pointer that slowed before the release leaves a slower turn.
  const double span = std::max(seconds - from, kShortestSpan);
  return {sum[0] / span, sum[1] / span, sum[2] / span};
}

void Spin::start(const ViewVector& velocity, double seconds) {
  on_ = Length(velocity) >= kLeastSpeed;
  velocity_ = velocity;
  seconds_ = seconds;
}

SceneTurn Spin::advance(double seconds) {
  if (!on_) return {};
  const double elapsed = seconds - seconds_;
  seconds_ = seconds;
  if (!(elapsed > 0)) return {};
  const double speed = Length(velocity_);
  // Whole turns left out: after a long pause the scene stands where the
  // steady turn would have brought it.
  const double radians = std::fmod(speed * elapsed, 2 * kPi);
  return SceneTurn{{velocity_[0] / speed, velocity_[1] / speed, velocity_[2] / speed}, radians};
}

}  // namespace qel::view
