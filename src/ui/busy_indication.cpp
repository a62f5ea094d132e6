#include "ui/busy_indication.h"

#include <algorithm>
#include <cmath>

namespace qel::ui {

namespace {

// A timer may fire a little before its time: a step is taken that much
// early rather than a whole period late.
constexpr double kEarlyShare = 0.1;

}  // namespace

void BusyIndication::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void BusyIndication::ask(bool asked, double now) {
  if (asked && !asked_) {
    start_ = now;
    step_ = 0;
  }
  asked_ = asked;
}

StripArea BusyIndication::blockAt(long long step) const {
  // To and fro: places 0 .. kPlaces - 1 and back, each end shown once.
  const long long round = 2 * (kPlaces - 1);
  const long long inRound = step % round;
  const int place = static_cast<int>(inRound < kPlaces ? inRound : round - inRound);
  const int blockWidth = std::max(1, width_ / 4);
  const int travel = width_ - blockWidth;
  return {travel * place / (kPlaces - 1), 0, blockWidth, height_};
}

StripArea BusyIndication::block() const { return blockAt(step_); }

std::optional<StripArea> BusyIndication::due(double now) {
  if (!shown()) return std::nullopt;
  const double steps = std::floor((now - start_) / kStepSeconds + kEarlyShare);
  if (!(steps > static_cast<double>(step_))) return std::nullopt;
  const StripArea from = blockAt(step_);
  step_ = static_cast<long long>(steps);
  const StripArea to = blockAt(step_);
  const int left = std::min(from.x, to.x);
  const int right = std::max(from.x + from.width, to.x + to.width);
  return StripArea{left, 0, right - left, height_};
}

}  // namespace qel::ui
