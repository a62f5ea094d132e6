// The view host made and released, and the GL control's events: the view
// object's, with the trackball's share of the size and the mouse, the movie
// texts of a drawn frame (its counters and dialog the host's own movie) and
// the camera of the first frame.
#include "app/view_host.h"

#include <QLineEdit>

#include "numerics/vb_text.h"
#include "ui/replay_bars.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

ViewHost::ViewHost(SettingsStore& settings, ui::QtUserPort& port, LibraryState& library,
                   const view::DisplayChoice& display, ViewCommandHooks hooks)
    : settings_(settings),
      port_(port),
      library_(library),
      hooks_(std::move(hooks)),
      viewOpt_{.display = &display} {}

ViewHost::~ViewHost() {
  if (glWidget_ != nullptr) glWidget_->makeCurrent();
  gl_.reset();
}

void ViewHost::InitGL() { gl_->InitGL(); }

bool ViewHost::Reshape(Long width, Long height) {
  trackball_.GlViewWidth = static_cast<Single>(width);
  trackball_.GlViewHeight = static_cast<Single>(height);
  return gl_->Reshape(width, height);
}

void ViewHost::Draw() {
  MovieTextActions act;
  act.counters = [this] {
    const ui::MovieState& m = images_->Movie;
    return MovieCounters{m.MovieFrame, m.MovieFrames, m.MovieInterval};
  };
  act.writeDialogBox = [this](MovieBox which, const BoxTexts& texts) {
    ui::MovieDialog& video = images_->frmVideo();
    QLineEdit* edit = which == MovieBox::Text3 ? video.Text3 : video.Text2;
    edit->setText(qt_edge::ToQt(texts.text));
    edit->setToolTip(qt_edge::ToQt(texts.tip));
    edit->setAlignment(Qt::AlignLeft);
  };
  act.decimalMark = port_.localeSeparators().decimal;
  ui::ReplayBars& b = *window_->replayBars();
  const auto box = [&b](MovieBox which) { return which == MovieBox::Text3 ? b.Text3 : b.Text2; };
  act.readMainBox = [box](MovieBox which) {
    return BoxTexts{qt_edge::FromQt(box(which)->text()), qt_edge::FromQt(box(which)->toolTip())};
  };
  act.restoreMainBox = [box](MovieBox which, const BoxTexts& kept) {
    box(which)->setText(qt_edge::ToQt(kept.text));
    box(which)->setToolTip(qt_edge::ToQt(kept.tip));
    box(which)->setAlignment(Qt::AlignCenter);
  };
  glxCtl1_DrawMovieTexts(movieTexts_, act);
  gl_->Draw();
}

void ViewHost::DrawGDI() { gl_->DrawGDI(); }

// What went wrong while painting is told here, once the paint is over.
void ViewHost::AfterFrame() {
  if (pacer_) pacer_->frameShown();
  gl_->AfterFrame();
}

void ViewHost::KeyDown(Integer& keyCode, Integer shift) { gl_->KeyDown(keyCode, shift); }

void ViewHost::KeyPress(Integer keyAscii) { gl_->KeyPress(keyAscii); }

// The mouse reaches the trackball first, then the view object.
void ViewHost::MouseDown(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballDown(button, CInt(x), CInt(y));
  gl_->MouseDown(button, shift, x, y);
}

void ViewHost::MouseMove(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballMove(button, CInt(x), CInt(y));
  gl_->MouseMove(button, shift, x, y);
}

void ViewHost::MouseUp(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballUp(button, CInt(x), CInt(y));
  gl_->MouseUp(button, shift, x, y);
}

bool ViewHost::LeavesRightDrag() { return gl_ != nullptr && gl_->leavesRightDrag(); }

void ViewHost::Pick(const std::vector<Long>& buffer) { gl_->Pick(buffer); }

// The double click switches the automatic animation on or off.
void ViewHost::DblClick() { glxCtl1_DblClick(glx_); }

void ViewHost::Camera() {
  glxCtl1_Camera(glx_, viewOpt_, CameraDone,
                 [this](const Text& mode, double vertical, double chosen) { gl_->CameraSet(mode, vertical, chosen); });
}

}  // namespace qel::app
