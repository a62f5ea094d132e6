#include "app/frame_pacing.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace qel::app {

namespace {

// Whether the display options can be compared as numbers; when a field of
// another kind joins them, every tick asks for a frame. Their pointer to the
// person's display choice stays the same: the choice is looked at apart.
constexpr bool kOptionsAreNumbers =
    std::is_trivially_copyable_v<view::ViewOptions> && sizeof(view::ViewOptions) % sizeof(double) == 0;

}  // namespace

FramePacer::FramePacer(view::GlControl& glx, view::ClassGl& gl, view::ViewState& view, view::ViewOptions& opt,
                       const ui::MovieState& movie, std::function<Text()> realIsoMark, std::function<double()> clock)
    : glx_(glx),
      gl_(gl),
      view_(view),
      opt_(opt),
      movie_(movie),
      realIsoMark_(std::move(realIsoMark)),
      clock_(std::move(clock)) {}

std::vector<double> FramePacer::look() const {
  std::vector<double> v;
  // The display options as they stand, when they are plain numbers.
  if constexpr (kOptionsAreNumbers) {
    v.resize(sizeof(view::ViewOptions) / sizeof(double));
    std::memcpy(v.data(), &opt_, sizeof(view::ViewOptions));
  }
  const view::DisplayChoice& d = opt_.choice();
  v.insert(v.end(), {d.plotShown(), d.dataMode(), d.logScale(), d.rectoVersoMode()});
  const view::GlCamera& c = glx_.Camera;
  for (const auto* p : {&c.position(), &c.target(), &c.up()}) v.insert(v.end(), p->begin(), p->end());
  double left, right, bottom, top;
  c.GetOrthoExtents(left, right, bottom, top);
  v.insert(v.end(), {left, right, bottom, top, c.FarPlane, c.NearPlane, c.ViewAngle,
                     static_cast<double>(c.ProjectionMode)});
  // The upper index as the frame draws it: a frame holds it below the point
  // count, which the replay's end sets again at every step; with no points
  // the frame leaves -1 and the replay 0, neither of which draws a point.
  const Long shownHigh = std::clamp<Long>(gl_.PlotIndexHigh, 0, std::max<Long>(view_.nbPlotPoints - 1, 0));
  v.insert(v.end(), {static_cast<double>(shownHigh), static_cast<double>(gl_.PlotIndexLow),
                     static_cast<double>(view_.currIndexI), static_cast<double>(view_.currIndexMini),
                     static_cast<double>(view_.nbPlotPoints), static_cast<double>(view_.nbLinePoints),
                     view_.scaleMin, view_.scaleMax, view_.globalScale, gl_.Grids() ? 1.0 : 0.0,
                     gl_.satAxisOption() ? 1.0 : 0.0, static_cast<double>(gl_.EditState()),
                     static_cast<double>(glx_.ViewWidth()), static_cast<double>(glx_.ViewHeight()),
                     movie_.MovieFrame, movie_.MovieFrames, movie_.MovieInterval});
  return v;
}

bool FramePacer::frameWanted() {
  std::vector<double> now = look();
  const Text mark = realIsoMark_();
  // Compared bit for bit: a NaN that stays is no change.
  const bool changed = now.size() != last_.size() ||
                       std::memcmp(now.data(), last_.data(), now.size() * sizeof(double)) != 0 || mark != lastMark_;
  // A stopped clock stops the motion (the turning steps), not the person's
  // own changes: a pressed button still shows. The scene turning by itself
  // moves only when a frame is drawn: it wants every one.
  const bool moves =
      glx_.turning() || (glx_.Animation.Running && (gl_.TurningStepDue() || !kOptionsAreNumbers));
  last_ = std::move(now);
  lastMark_ = mark;
  pending_ = pending_ || changed || moves;
  if (!pending_ || !schedule_.mayAsk(clock_())) return false;
  pending_ = false;
  return true;
}

}  // namespace qel::app
