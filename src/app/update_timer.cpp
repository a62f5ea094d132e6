#include "app/update_timer.h"

#include <QTimer>
#include <algorithm>
#include <exception>

#include "numerics/number_picture.h"

namespace qel::app {

namespace {

// Runs one step of the tick; its failure is passed over.
template <class Step>
void PassOver(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

void TheUpdateTimer_ThatTime(UpdateTimerCounters& c, const ui::MovieState& movie, const UpdateTimerHooks& hooks) {
  // Nothing until a run has ended, not even the counters.
  if (!hooks.runEnded()) return;
  c.Count10 += 1;
  if (c.Count10 > 10) c.Count10 -= 10;
  c.Count5 += 1;
  if (c.Count5 > 5) c.Count5 -= 5;
  if (c.Count5 < 5) return;
  PassOver(hooks.advanceReplay);
  if (hooks.excelNoAnswer()) return;
  // Count10 reaches 5 at the 5th, 15th, 25th ... tick.
  if (hooks.interactive() && !hooks.linkBusy() && c.Count10 <= 6) PassOver(hooks.watchExcel);
  if (movie.MovieFrame > 0) PassOver(hooks.movieSaveAs);
}

void MovieSaveAs(ui::MovieState& movie, double now, const std::function<void(Text& name, Text& folder)>& SaveBMP) {
  if (movie.MovieFrame <= movie.MovieFrames) {
    if (movie.MovieStartTime + movie.MovieInterval < now) {
      Text FileName = movie.MovieNames[0] + FormatPicture(movie.MovieFrame, "#", ".") + ".bmp";
      movie.MovieFrame += 1;
      SaveBMP(FileName, movie.MovieNames[1]);
      movie.MovieStartTime = now;
    }
  } else {
    // The last frame is saved: the movie has ended.
    movie.MovieFrame = 0;
    movie.MovieStartTime = 0;
  }
}

int UpdateTimerPeriodMs(bool readOrRunGoesOn, int ticksSinceMotion) {
  return readOrRunGoesOn && ticksSinceMotion >= kUpdateTicksPerStep ? kUpdateTimerBusyPeriodMs
                                                                    : kUpdateTimerPeriodMs;
}

UpdateTimer::UpdateTimer(const ui::MovieState& movie, UpdateTimerHooks hooks, std::function<bool()> afterTick,
                         QObject* parent)
    : QObject(parent), movie_(movie), hooks_(std::move(hooks)), afterTick_(std::move(afterTick)) {
  timer_ = new QTimer(this);
  timer_->setInterval(kUpdateTimerPeriodMs);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

void UpdateTimer::start() {
  started_ = true;
  if (!boxWaits_) timer_->start();
}

void UpdateTimer::setBoxWaits(bool waits) {
  boxWaits_ = waits;
  if (waits) {
    timer_->stop();
  } else if (started_ && !timer_->isActive()) {
    timer_->start();
  }
}

bool UpdateTimer::running() const { return timer_->isActive(); }

int UpdateTimer::periodMs() const { return timer_->interval(); }

void UpdateTimer::tick() {
  TheUpdateTimer_ThatTime(counters_, movie_, hooks_);
  const bool moves = (afterTick_ && afterTick_()) || movie_.MovieFrame > 0;
  ticksSinceMotion_ = moves ? 0 : std::min(ticksSinceMotion_ + 1, kUpdateTicksPerStep);
  const int period = UpdateTimerPeriodMs(hooks_.linkBusy && hooks_.linkBusy(), ticksSinceMotion_);
  if (period != timer_->interval()) timer_->setInterval(period);
}

}  // namespace qel::app
