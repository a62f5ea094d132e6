#pragma once
// When a frame the view wants may be asked for. A turning scene needs no
// more than kMaxFramesPerSecond, and on a slow renderer a frame may take
// longer than that period: after each frame shown, the interface thread
// gets as long again as the frame took (from its ask to its showing) for
// the person's events and timers, so drawing never takes more than about
// half of it. One frame is asked for at a time.
namespace qel::app {

inline constexpr double kMaxFramesPerSecond = 30;
// A frame asked for and not shown in this time (the view hidden, its window
// not exposed) is taken as lost, and the next one may be asked for.
inline constexpr double kFrameLostSeconds = 1.0;

class FrameSchedule {
 public:
  // Whether a frame may be asked for at now (seconds on a monotonic clock);
  // true counts as the ask.
  bool mayAsk(double now);
  // A frame has been shown at now; only one that was asked for here tells
  // how long frames take.
  void shown(double now);

 private:
  bool waiting_ = false;  // an ask waits for its frame
  double askedAt_ = 0;
  // The earliest the next ask: by the rate, and after the last frame.
  double nextSlot_ = -1e300;
  double notBefore_ = -1e300;
};

}  // namespace qel::app
