// The program's update timer and images: the timer's hooks on the view
// object, the workbook link and the movie, and the frames the view is asked
// for when what it shows has changed.
#include <QDir>
#include <chrono>

#include "app/program.h"
#include "engine/driver/engine.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

namespace {

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Program::UpdateTimerInit() {
  images_ = std::make_unique<ViewImages>(ViewImages::Parts{
      *gl_, glWidget_,
      [this] {
        const Text dir = startUp_.WorkDir;
        return dir.empty() ? qt_edge::FromQt(QDir::currentPath()) : dir;
      },
      MonotonicSeconds, port_, LocaleDecimalMark(port_), window_.get()});
  pacer_ = std::make_unique<FramePacer>(glx_, *gl_, viewState_, viewOpt_, images_->Movie,
                                        [this] { return realIso_; }, MonotonicSeconds);
  UpdateTimerHooks hooks{
      [this] { return engine_->record().runDoneTime != engine_->request().runStartTime; },
      [this] { gl_->AdvanceReplay(); },
      [this] { return shared_.ExcelNoAnswer == 1; },
      [this] { return useSettings_.Opt.Interactive == 1; },
      [this] { return shared_.CommExcelBusy == 1 || run_.busy(); },
      [this] { WatchExcelFromTimer(); },
      [this] { images_->MovieSaveAs(); }};
  timer_ = std::make_unique<UpdateTimer>(images_->Movie, std::move(hooks), [this] {
    if (pacer_->frameWanted()) glx_.Redraw();
  });
  if (glWidget_ != nullptr) glWidget_->setFramesPacedByHost(true);
  timer_->start();
}

}  // namespace qel::app
