// The program as the 3D view's host: the view's share of the display
// options, the GL control's events it forwards to the view object and the
// trackball (with the movie texts of a drawn frame), the camera event, the
// form's keys, the toolbar's dispatcher and the View menu's commands.
#include <QDir>
#include <QLineEdit>

#include "app/program.h"
#include "numerics/vb_text.h"
#include "ui/replay_bars.h"
#include "view/qt_edge/windows_1252.h"
#include "ui/toolbar.h"

namespace qel::app {

// The view's share of the persisted display options.
void Program::DisplayOptionsToView() {
  const DisplayOptions& d = useSettings_.Opt;
  viewOpt_.NoColourAxisX = d.NoColourAxisX;
  viewOpt_.LargeCharacters = d.LargeCharacters;
  viewOpt_.NoPlotAxis = d.NoPlotAxis;
  viewOpt_.NoLogoLabel = d.NoLogoLabel;
  viewOpt_.NoOriginLabel = d.NoOriginLabel;
  viewOpt_.ThicknessLinePlot = d.ThicknessLinePlot;
  viewOpt_.LengthAxisFactor = d.LengthAxisFactor;
  viewOpt_.ThicknessLineAxis = d.ThicknessLineAxis;
  viewOpt_.PositionFactor = d.PositionFactor;
  viewOpt_.Colour = d.Colour;
  viewOpt_.SatelliteSize = d.SatelliteSize;
  viewOpt_.Satellite = d.Satellite;
  viewOpt_.SolarPanel = d.SolarPanel;
}

void Program::InitGL() { gl_->InitGL(); }

bool Program::Reshape(Long width, Long height) {
  trackball_.GlViewWidth = static_cast<Single>(width);
  trackball_.GlViewHeight = static_cast<Single>(height);
  return gl_->Reshape(width, height);
}

void Program::Draw() {
  MovieTextActions act;
  act.counters = viewHooks.movieCounters;
  act.writeDialogBox = viewHooks.writeMovieDialogBox;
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

void Program::DrawGDI() { gl_->DrawGDI(); }

// What went wrong while painting is told here, once the paint is over.
void Program::AfterFrame() { gl_->AfterFrame(); }

void Program::KeyDown(Integer& keyCode, Integer shift) { gl_->KeyDown(keyCode, shift); }

void Program::KeyPress(Integer keyAscii) { gl_->KeyPress(keyAscii); }

// The mouse reaches the trackball first, then the view object.
void Program::MouseDown(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballDown(button, CInt(x), CInt(y));
  gl_->MouseDown(button, shift, x, y);
}

void Program::MouseMove(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballMove(button, CInt(x), CInt(y));
  gl_->MouseMove(button, shift, x, y);
}

void Program::MouseUp(Integer button, Integer shift, Single x, Single y) {
  trackball_.TrackballUp(button, CInt(x), CInt(y));
  gl_->MouseUp(button, shift, x, y);
}

bool Program::LeavesRightDrag() { return gl_ != nullptr && gl_->leavesRightDrag(); }

void Program::Pick(const std::vector<Long>& buffer) { gl_->Pick(buffer); }

// The double click switches the automatic animation on or off.
void Program::DblClick() { glxCtl1_DblClick(glx_); }

void Program::Camera() {
  glxCtl1_Camera(glx_, viewOpt_, CameraDone,
                 [this](const Text& mode, double vertical, double chosen) { gl_->CameraSet(mode, vertical, chosen); });
}

void Program::Form_KeyDown(Integer& KeyCode, Integer Shift) {
  FormKeyActions act;
  act.optionsVisible = [this] { return options_->Visible(); };
  act.closeOptions = [this] { options_->Close(); };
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

void Program::Toolbar1MYButtonClick(Text& key) {
  qel::app::Toolbar1MYButtonClick(key, keys_, viewCommands_, ViewCommands());
}

// What the dispatcher reaches: the view object, the bars, the start-up's
// directory set-up, and the hooks of the menus and the movie.
ViewCommandActions Program::ViewCommands() {
  ViewCommandActions act;
  act.editState = [this](Long mode) { gl_->EditState(mode); };
  act.cameraSet = [this](const Text& mode, double vertical, double chosen) { gl_->CameraSet(mode, vertical, chosen); };
  act.initSettingsDirectory = [this] {
    InitSettingsDirectory(settings_, ToCp1252(QDir::currentPath().toStdString()), startUp_);
    shared_.WorkDir = startUp_.WorkDir;
  };
  act.animationToggle = [this] { DblClick(); };
  act.changeCurrIndexI = [this](double& index, double& previous) { gl_->ChangeCURRINDEXI(index, previous); };
  act.setRedrawState = [this](double state) { gl_->setRedrawState(state); };
  act.setRedrawText = [this](const Text& text) { window_->replayBars()->Text3->setText(qt_edge::ToQt(text)); };
  act.redrawBarChange = [this] { HScroll1_Change(*bars_); };
  act.saveImageWithTimeStamp = viewHooks.saveImageWithTimeStamp;
  act.movieFramesCommand = viewHooks.movieFramesCommand;
  act.movieRecording = viewHooks.movieRecording;
  act.setMovieRecording = viewHooks.setMovieRecording;
  return act;
}

bool Program::mnuVGrids_Click() {
  bool grids = gl_->Grids();
  const bool checked = qel::app::mnuVGrids_Click(grids, glx_);
  gl_->Grids(grids);
  return checked;
}

void Program::mnuVReset_Click() { qel::app::mnuVReset_Click(glx_); }

void Program::SaveToolbarLayout() {
  window_->toolbar()->SaveLayout(settings_, gl_->appTitle());
  SetImageSpotTooltip();
}

void Program::SetImageSpotTooltip() {
  const Text folder = viewHooks.imageFolderBox ? viewHooks.imageFolderBox() : Text();
  window_->toolbar()->button("imagespot")->setToolTip(qt_edge::ToQt(ImageSpotTooltip(folder, out_.WorkbookPath)));
}

}  // namespace qel::app
