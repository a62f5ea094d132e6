#pragma once
// The view's update timer: a tick every kUpdateTimerPeriodMs on the
// interface thread. Once a run has ended, every fifth tick moves the
// replay on, and then, unless the workbook's application was found not
// answering, watches the workbook at the 5th, 15th, 25th ... tick in the
// interactive mode while no read or run is going on, and saves the next
// movie frame when its period has passed.
#include <QObject>
#include <functional>

#include "numerics/vb_types.h"
#include "ui/movie_state.h"

class QTimer;

namespace qel::app {

inline constexpr int kUpdateTimerPeriodMs = 16;
// While a read or a run goes on and nothing on the view moves, the timer
// ticks at this period instead: the helper that calculates, or the run,
// has the processor, and the person's own changes still show within it.
inline constexpr int kUpdateTimerBusyPeriodMs = 250;

// The period of the next tick: the quick one while no read nor run goes
// on, or while anything on the view moves: a frame was wanted, the scene
// turned or a movie recorded at one of the last kUpdateTicksPerStep ticks
// (the replay moves at every fifth tick, and wants no frame in between).
// The slow one otherwise.
inline constexpr int kUpdateTicksPerStep = 5;
int UpdateTimerPeriodMs(bool readOrRunGoesOn, int ticksSinceMotion);

// The tick's own counters, empty at first.
struct UpdateTimerCounters {
  double Count10 = 0;
  double Count5 = 0;
};

// What a tick reaches of the program.
struct UpdateTimerHooks {
  // A run has ended since start-up (its done time differs from its start).
  std::function<bool()> runEnded;
  // The view object's replay step.
  std::function<void()> advanceReplay;
  // The workbook's application was found not answering.
  std::function<bool()> excelNoAnswer;
  // The option "Interactive" is on.
  std::function<bool()> interactive;
  // A read of the workbook or a run is going on.
  std::function<bool()> linkBusy;
  std::function<void()> watchExcel;
  std::function<void()> movieSaveAs;
};

// One tick. A failure of a step is passed over and the next step carried
// out; only an Abort answered in a box of the watch goes through.
void TheUpdateTimer_ThatTime(UpdateTimerCounters& c, const ui::MovieState& movie, const UpdateTimerHooks& hooks);

// Saves the next frame once the period has passed since the last one (now
// on the movie clock, seconds); after the last frame the movie ends.
void MovieSaveAs(ui::MovieState& movie, double now, const std::function<void(Text& name, Text& folder)>& SaveBMP);

// The timer object: ticks the hooks' tick, then lets the program ask for a
// frame when what the view shows has changed (afterTick, which says whether
// anything on the view moves), and sets its period for the next tick.
class UpdateTimer : public QObject {
 public:
  UpdateTimer(const ui::MovieState& movie, UpdateTimerHooks hooks, std::function<bool()> afterTick,
              QObject* parent = nullptr);
  void start();
  void tick();
  // While a box of the program waits for the person the timer stops: the
  // window is blocked, so nothing a tick looks at changes, and nothing on
  // screen moves (the replay, the turning scene and the movie wait for the
  // box; the workbook is watched again after it). Once the box has gone it
  // ticks again, if it had been started.
  void setBoxWaits(bool waits);
  bool running() const;
  int periodMs() const;
  const UpdateTimerCounters& counters() const { return counters_; }

 private:
  const ui::MovieState& movie_;
  UpdateTimerHooks hooks_;
  std::function<bool()> afterTick_;
  int ticksSinceMotion_ = 0;
  UpdateTimerCounters counters_;
  QTimer* timer_ = nullptr;
  bool started_ = false;
  bool boxWaits_ = false;
};

}  // namespace qel::app
