#include "app/frame_schedule.h"

#include <algorithm>

namespace qel::app {

bool FrameSchedule::mayAsk(double now) {
  if (waiting_ && now - askedAt_ < kFrameLostSeconds) return false;
  if (now < notBefore_ || now < nextSlot_) return false;
  // The slots keep the rate over time on a timer whose period does not
  // divide the frames' own: an ask late for its slot does not push the
  // next one back by more than half a period.
  constexpr double period = 1 / kMaxFramesPerSecond;
  nextSlot_ = std::max(nextSlot_, now - period / 2) + period;
  waiting_ = true;
  askedAt_ = now;
  return true;
}

void FrameSchedule::shown(double now) {
  if (!waiting_) return;
  waiting_ = false;
  notBefore_ = now + std::max(0.0, now - askedAt_);
}

}  // namespace qel::app
