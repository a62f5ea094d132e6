// The view host's commands: the form's keys, the toolbar's dispatcher and
// layout, the image button's tip and the View menu's commands.
#include "app/view_host.h"

#include <QLineEdit>

#include "ui/replay_bars.h"
#include "ui/toolbar.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

void ViewHost::Form_KeyUp() { qel::app::Form_KeyUp(keys_); }

void ViewHost::Form_KeyDown(Integer& KeyCode, Integer Shift) {
  FormKeyActions act;
  act.optionsVisible = hooks_.optionsVisible;
  act.closeOptions = hooks_.closeOptions;
  act.toolbarEmptyKey = [this] {
    Text key;
    Toolbar1MYButtonClick(key);
  };
  act.focusView = [this] {
    if (glWidget_ != nullptr) glWidget_->setFocus();
  };
  act.setRealIsoMark = [this](const Text& mark) { realIso_ = mark; };
  act.cameraSet = [this](const Text& mode, double vertical, double chosen) { gl_->CameraSet(mode, vertical, chosen); };
  qel::app::Form_KeyDown(KeyCode, Shift, keys_, act);
}

void ViewHost::Toolbar1MYButtonClick(Text& key) {
  qel::app::Toolbar1MYButtonClick(key, keys_, viewCommands_, ViewCommands());
}

void ViewHost::Toolbar1_ButtonClick(const Text& key) {
  qel::app::Toolbar1_ButtonClick(key, keys_, viewCommands_, ViewCommands());
}

// What the dispatcher reaches: the view object, the bars, the movie's flag,
// and the hooks of the start-up's directory set-up and the menus.
ViewCommandActions ViewHost::ViewCommands() {
  ViewCommandActions act;
  act.editState = [this](Long mode) { gl_->EditState(mode); };
  act.cameraSet = [this](const Text& mode, double vertical, double chosen) { gl_->CameraSet(mode, vertical, chosen); };
  act.initSettingsDirectory = hooks_.initSettingsDirectory;
  act.animationToggle = [this] { DblClick(); };
  act.changeCurrIndexI = [this](double& index, double& previous) { gl_->ChangeCURRINDEXI(index, previous); };
  act.setRedrawState = [this](double state) { gl_->setRedrawState(state); };
  act.setRedrawText = [this](const Text& text) { window_->replayBars()->Text3->setText(qt_edge::ToQt(text)); };
  act.redrawBarChange = [this] { HScroll1_Change(*bars_); };
  act.saveImageWithTimeStamp = hooks_.saveImageWithTimeStamp;
  act.movieFramesCommand = hooks_.movieFramesCommand;
  act.movieRecording = [this] { return images_->Movie.MovieRecording; };
  act.setMovieRecording = [this](double recording) { images_->Movie.MovieRecording = recording; };
  return act;
}

bool ViewHost::mnuVGrids_Click() {
  bool grids = gl_->Grids();
  const bool checked = qel::app::mnuVGrids_Click(grids, glx_);
  gl_->Grids(grids);
  return checked;
}

void ViewHost::mnuVReset_Click() { qel::app::mnuVReset_Click(glx_); }

void ViewHost::RestoreToolbarLayout() { window_->toolbar()->RestoreLayout(settings_, gl_->appTitle()); }

void ViewHost::SaveToolbarLayout() {
  window_->toolbar()->SaveLayout(settings_, gl_->appTitle());
  SetImageSpotTooltip();
}

void ViewHost::SetImageSpotTooltip() {
  const Text folder = hooks_.imageFolderBox ? hooks_.imageFolderBox() : Text();
  const Text workbook = hooks_.workbookPath ? hooks_.workbookPath() : Text();
  window_->toolbar()->button("imagespot")->setToolTip(qt_edge::ToQt(ImageSpotTooltip(folder, workbook)));
}

}  // namespace qel::app
