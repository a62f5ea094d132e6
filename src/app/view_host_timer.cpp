// The view host's update timer and images: the timer's hooks on the view
// object and the movie beside the run's, and the frames the view is asked
// for when what it shows has changed.
#include <QDir>

#include "app/view_host.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "view/qt_edge/windows_1252.h"
#include "view/scene/monotonic_seconds.h"

namespace qel::app {

using view::MonotonicSeconds;

void ViewHost::UpdateTimerInit(UpdateTimerHooks runHooks) {
  images_ = std::make_unique<ViewImages>(ViewImages::Parts{
      *gl_, glWidget_,
      [this] {
        const Text dir = viewHooks.workDir ? viewHooks.workDir() : Text();
        return dir.empty() ? qt_edge::FromQt(QDir::currentPath()) : dir;
      },
      MonotonicSeconds, port_, LocaleDecimalMark(port_), window_});
  pacer_ = std::make_unique<FramePacer>(glx_, *gl_, viewState_, viewOpt_, images_->Movie,
                                        [this] { return realIso_; }, MonotonicSeconds);
  UpdateTimerHooks hooks = std::move(runHooks);
  hooks.advanceReplay = [this] { gl_->AdvanceReplay(); };
  hooks.movieSaveAs = [this] { images_->MovieSaveAs(); };
  timer_ = std::make_unique<UpdateTimer>(images_->Movie, std::move(hooks), [this] {
    if (pacer_->frameWanted()) glx_.Redraw();
  });
  if (glWidget_ != nullptr) glWidget_->setFramesPacedByHost(true);
  timer_->start();
}

}  // namespace qel::app
