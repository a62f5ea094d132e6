#pragma once
// The busy indication of a read or a run: a block stepping to and fro along
// a strip in the status bar. What it costs is what it asks to be drawn, so
// the rule says that: a step at most every kStepSeconds, and each step asks
// for no more than the strip's pixels that changed (the block's old and new
// places). Plain numbers and an injected clock, tested without a display.
// It is also the one owner of whether the indication shows: the run asks
// for it while a read or a run goes on, and it rests, put away, while a box
// of the program waits for the person.
#include <optional>

namespace qel::ui {

// An area of the strip, in its own pixels.
struct StripArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const StripArea&) const = default;
};

class BusyIndication {
 public:
  // Four steps a second show that the program works; each step is a
  // repaint of the strip, and the helper calculating meanwhile should have
  // the processor.
  static constexpr double kStepSeconds = 0.25;
  // Places of the block along the strip, one way.
  static constexpr int kPlaces = 6;

  BusyIndication(int width, int height) { resize(width, height); }
  void resize(int width, int height);

  // The run asks for the indication (a read or a run goes on), or puts it
  // away; now on a monotonic clock, in seconds.
  void ask(bool asked, double now);
  // A box of the program waits for the person, or has gone.
  void setBoxWaits(bool waits) { boxWaits_ = waits; }
  bool boxWaits() const { return boxWaits_; }
  bool shown() const { return asked_ && !boxWaits_; }

  // The area to draw again at now when a step is due: the block's old place
  // and its new one. None while the indication is not shown, or before the
  // next step (a late call takes one step to where the block should be, not
  // the steps it missed).
  std::optional<StripArea> due(double now);
  // Where the block stands.
  StripArea block() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  StripArea blockAt(long long step) const;

  int width_ = 1, height_ = 1;
  bool asked_ = false;
  bool boxWaits_ = false;
  double start_ = 0;     // the clock when the run asked
  long long step_ = 0;   // the step the block shows
};

}  // namespace qel::ui
