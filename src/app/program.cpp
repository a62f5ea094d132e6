#include "app/program.h"

#include "app/plot_chooser_host.h"
#include "app/background_read.h"
#include "app/run_shown.h"

#include <QApplication>
#include <QDate>
#include <QSignalBlocker>
#include <QDir>
#include <QElapsedTimer>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>

#include "engine/driver/plot_choice.h"
#include "numerics/heap_return.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "ui/qt_settings_store.h"
#include "ui/replay_bars.h"
#include <QScrollBar>
#include "ui/text_edge.h"
#include "ui/plot_button_row.h"
#include "ui/toolbar.h"

namespace qel::app {

namespace {

// The caption's title and closing texts.
constexpr const char* kCaptionTitle = "Plume effects of an electric thruster on a spacecraft ";
constexpr const char* kCaptionClosing = " ";

}  // namespace

Text CommandLineOf(int argc, char** argv) {
  Text line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += ToCp1252(argv[i]);
  }
  return line;
}

Program::Program(SettingsStore& settings, Text commandLine, Unattended unattended)
    : settings_(settings), commandLine_(std::move(commandLine)), unattended_(std::move(unattended)) {}

Program::~Program() {
  // The view object releases its GL objects while the control still lives.
  if (glWidget_ != nullptr) glWidget_->makeCurrent();
  gl_.reset();
}

void Program::Main() {
  if (!window_) FormLoad();
  window_->show();
  // The first activation follows the show, also where no window manager
  // activates windows (Xvfb).
  QTimer::singleShot(0, window_.get(), [this] { FormActivate(); });
}

void Program::FormLoad() {
  window_ = std::make_unique<ui::MainWindow>(port_, library_);
  ui::MainWindow& w = *window_;
  port_.setParent(&w);
  port_.onStatus = [&w](const QString& t) { w.showStatus(t); };
  port_.onWarnings = [&w](const QStringList& log) { w.showWarnings(log); };
  w.onActivate = [this] {
    if (activated_) FormActivate();
  };
  ConnectMenus();
  w.onFormKeyDown = [this](Integer& keyCode, Integer shift) { Form_KeyDown(keyCode, shift); };
  w.onFormKeyUp = [this] { Form_KeyUp(keys_); };
  w.onSpecAccepted = [this](const QString& text) { Combo1_DblClick(text); };
  w.onSpecFocus = [this] { Combo1_InitList(); };
  w.plotButtons()->onOpenWorkbookClick = [this] { OpenWorkbookFromWindow(); };
  w.toolbar()->onButtonClick = [this](const QString& key) {
    Toolbar1_ButtonClick(ui::FromQt(key), keys_, viewCommands_, ViewCommands());
  };
  w.toolbar()->onChange = [this] { SaveToolbarLayout(); };
  w.toolbar()->onDblClick = [this] { SaveToolbarLayout(); };
  chooser_ = std::make_unique<ui::PlotChooser>(settings_, Env{port_, library_}, &w);
  chooser_->host = PlotChooserHostOf(process_.opt, viewOpt_, extras_, out_, w);
  w.onChoosePlot = [this](const Text& caption) { return AnswerPlotChoice(unattended_, *chooser_, caption); };
  services_ = std::make_unique<DriverServices>(DriverServices{port_, w, library_, settings_, geometry_, database_,
                                                              shadow_, runState_, process_, extras_, inputs_,
                                                              handOver_, files_});
  adapter_ = std::make_unique<DriverAdapter>(*services_, out_, shared_);
  layer_.SetFileReader([this](const std::filesystem::path& file) { return ReadWorkbookFile(file); });

  // 1 to 3: the version digits, the settings section, the command line and
  // the working directory.
  ReadCommandLine(commandLine_, AppStart, FirstArg);
  InitSettingsDirectory(settings_, ToCp1252(QDir::currentPath().toStdString()), startUp_);
  shared_.FileArgFlag = AppStart.FileArgFlag;
  shared_.WorkDir = startUp_.WorkDir;

  // 4: the options panel's design-time state read and kept as the factory
  // copy.
  const Text decimal = port_.localeSeparators().decimal;
  OptionsHooks hooks;
  hooks.optionsChanged = [this] {
    DisplayOptionsToView();
    if (glWidget_ != nullptr) glWidget_->update();
  };
  hooks.setInteractiveMark = [&w](bool checked) {
    const QSignalBlocker quiet(w.menus().mnuOinteractive);
    w.menus().mnuOinteractive->setChecked(checked);
  };
  hooks.enableInteractiveMenus = [&w] { w.menus().setOptionsEnabled(true); };
  hooks.clearPlotDirective = [this] {
    chooser_->setDirective(Text());
    process_.opt.plotsUsedDirective.clear();
  };
  hooks.setSatAxisOption = [this](bool shown) {
    if (gl_) gl_->SatAxisOption = shown;
  };
  options_ = std::make_unique<OptionsPanelController>(new ui::OptionsPanel(&w), settings_, decimal, useSettings_,
                                                      std::move(hooks));
  options_->AtLoad();
  viewHooks.imageFolderBox = [this] { return options_->panel().TextBox(ui::OptionText::Text6); };

  // 5: the caption.
  const int year = QDate::currentDate().year();
  w.setWindowTitle(year <= 1989 ? QString("QelOmbix ") + kCaptionTitle + "2005"
                                : QString("QelOmbix ") + kCaptionTitle + QString::number(year) + kCaptionClosing);

  // 6 to 10: the stored options, the settings of section "Use" in the
  // panel, the question about the interactive mode.
  options_->StoredAtLoad(port_);

  // 11 to 13: the display mode, the status bar, the start time.
  viewOpt_.RectoVersoMode = 1;
  w.showStatus(QString());
  process_.opt.runStartTime = TimeOfDay(port_);
  process_.opt.runDoneTime = process_.opt.runStartTime;

  // 14: the remembered specifications.
  Combo1_InitList();

  // 15: launch mode hides the menus.
  if (AppStart.FileArgFlag == 1) w.hideMainMenus();
  // 16: from here on the resize moves the view.
  w.setFormLoaded(1);
  // 17: the 3D view.
  glxGCTLinit();
  ReplayBarsInit();
  PlotControlsInit();
  UpdateTimerInit();
  w.resize(1100, 780);
}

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

void Program::glxGCTLinit() {
  gl_ = std::make_unique<view::ClassGl>(glx_, viewState_, viewOpt_, *this, Env{port_, library_});
  // Launch mode ends the process at the first activation, before the view
  // could show anything: its window gets no GL widget, whose context (the
  // GL library, its compiler, the window's composition) would take most of
  // the start's time and memory.
  if (AppStart.FileArgFlag == 1) {
    window_->setView(new QWidget);
  } else {
    glWidget_ = new view::GlControlWidget(glx_);
    window_->setView(glWidget_);
    // The first frame that follows a pause, at start and after each run,
    // finds the view at rest: the heap's free pages go back then (the GL
    // compiler's and the run's temporaries would stay resident otherwise).
    QObject::connect(glWidget_, &QOpenGLWidget::frameSwapped, window_.get(), [this] {
      const bool afterPause = lastFrame_.isValid() && lastFrame_.hasExpired(kRestPauseMs);
      lastFrame_.start();
      if (!returnHeapAtRest_ || !afterPause) return;
      returnHeapAtRest_ = false;
      ReturnFreedHeap();
    });
  }
  glx_.Start();
  glx_.StartSwitch = true;
  gl_->EditState(8);
  DblClick();
  glx_.Animation.Running = true;
  gl_->SatAxisOption = options_->state().satAxisLinked && options_->panel().BoxState(ui::OptionBox::Check6) == 1;
}

Text Program::KeywordBoxText() { return options_->KeywordText(); }

// The bars under the view, wired to the view object; start-up shows their
// first values (with no data: "Redraw  1000", "Redraw speed 512").
void Program::ReplayBarsInit() {
  ui::ReplayBars& b = *window_->replayBars();
  bars_ = std::make_unique<ReplayBarContext>(ReplayBarContext{
      b, viewOpt_, Env{port_, library_}, [this] { return static_cast<double>(viewState_.nbPlotPoints); },
      [this] { return gl_->RedrawState; },
      [this](double& index, double& previous) { gl_->ChangeCURRINDEXI(index, previous); },
      [this](double& index, double& previous) { gl_->ChangeCURRINDEXMINI(index, previous); },
      [this](double step) { gl_->ChangeSTEPPT(step); }});
  b.onRedrawChange = [this] { HScroll1_Change(*bars_); };
  b.onSpeedChange = [this] { HScroll2_Change(*bars_); };
  b.onStartChange = [this] { HScroll4_Change(*bars_); };
  HScroll1_Change(*bars_);
  HScroll2_Change(*bars_);
}

void Program::PlotControlsInit() {
  plotPort_ = std::make_unique<WindowPlotControls>(*window_);
  plotCx_ = std::make_unique<PlotControlContext>(PlotControlContext{
      *plotPort_, chooser_.get(), process_.opt, viewOpt_, viewState_, plotState_,
      [this] { return chooser_->ShowModal(); },
      [this] { RequestRun(); }, [this] { return run_.busy(); }});
  ConnectPlotControls(*window_, *plotCx_);
  chooser_->host.SetDataModeTip = [this](const QString& tip) { plotPort_->setAutoRotationTip(ui::FromQt(tip)); };
}

void Program::SetRedrawSpeed(int value) {
  redrawSpeed_ = value;
  if (window_) window_->replayBars()->HScroll2->setValue(value);
}

void Program::FormActivate() {
  if (!activated_) {
    SetImageSpotTooltip();
    window_->toolbar()->RestoreLayout(settings_, gl_->AppTitle);
    activated_ = true;
    RequestRun();
    if (!unattended_.screenshot.isEmpty()) {
      SaveScreenshotOnceShown();
      return;
    }
  }
  plotState_.command6Mark.clear();
  Combo1_InitList();
  if (process_.opt.indexPlot != 0) RequestRun();
}

void Program::Combo1_InitList() {
  QStringList items;
  for (const Text& t : RecentSpecs(settings_, port_.localeSeparators().decimal)) items << ui::ToQt(t);
  window_->setSpecItems(items);
}

// An accepted specification goes to the workbook link, which uses it in
// place of one found in the workbook; a non-empty one is remembered.
void Program::Combo1_DblClick(const QString& text) {
  shared_.UserSpec = ui::FromQt(text);
  shared_.UserSpecFlag = 1;
  SaveRecentSpecs(settings_, port_.localeSeparators().decimal, shared_.UserSpec);
}

bool Program::RequestRun() {
  const bool ran = RunLink([this](LinkContext& cx) {
    CommExcel(cx);
    AfterRun();
  });
  if (!ran) window_->showStatus(kRunGoingOnText);
  return ran;
}

bool Program::RunLink(const std::function<void(LinkContext&)>& step) {
  return run_.Run([&] {
    LinkContext cx{port_, library_, layer_, *this, *adapter_, shared_, out_, comm_, watch_, process_.opt,
                   handshake_};
    try {
      step(cx);
    } catch (const AbortRequested&) {
      // Abort, or launch mode: the process ends here.
      exitCode_ = 0;
      QCoreApplication::exit(exitCode_);
    }
  });
}

WorkbookModel Program::ReadWorkbookFile(const std::filesystem::path& file) {
  struct StatusBack {
    ui::MainWindow& window;
    QString text;
    ~StatusBack() { window.showStatus(text); }
  } back{*window_, window_->statusText()};
  window_->showStatus(ReadingWorkbookText(file));
  try {
    WorkbookModel model = ReadWhileEventsRun(fileReader_, file);
    if (window_->closed()) throw AbortRequested{};
    return model;
  } catch (const WorkbookFileError&) {
    // A refusal is not told to a window that is gone.
    if (window_->closed()) throw AbortRequested{};
    throw;
  }
}

void Program::AfterRun() {
  // The new view data: the next frame prepares the scene; the camera event
  // after it places the first frame's camera.
  viewOpt_.EngineRunFlag = 1;
  viewOpt_.PlotRefreshStep = 1;
  viewOpt_.SceneState = 0;
  if (viewState_.vectorRowsToHide) VectorSwitchHandOver(plotState_, viewState_);
  gl_->ViewDataChanged();
  returnHeapAtRest_ = true;
  if (glWidget_ != nullptr) glWidget_->update();
}

// The picture waits until the view shows the whole run (its scene prepared,
// the replay at its last row), and at most kRunShownWaitMs.
void Program::SaveScreenshotOnceShown() {
  auto* poll = new QTimer(window_.get());
  QElapsedTimer waited;
  waited.start();
  QObject::connect(poll, &QTimer::timeout, window_.get(), [this, poll, waited] {
    ReplayProgress p;
    p.plotPoints = viewState_.nbPlotPoints;
    p.eventPoints = viewState_.nbEventPoints;
    p.lineRows = viewState_.nbLinePoints;
    p.shownHigh = gl_->PlotIndexHigh;
    p.shownLines = viewState_.currIndexI;
    p.scenePrepared = viewOpt_.SceneState == 1;
    if (!RunFullyShown(p) && !waited.hasExpired(kRunShownWaitMs)) return;
    poll->stop();
    poll->deleteLater();
    SaveScreenshotAndQuit();
  });
  poll->start(kRunShownPollMs);
}

void Program::SaveScreenshotAndQuit() {
  // The window's widgets, with the 3D view's frame (the scene and its
  // overlay of titles and legend) put in its place: the widget's own grab
  // leaves the overlay out.
  const QImage frame = glWidget_ != nullptr ? glWidget_->grabFramebuffer() : QImage();
  QApplication::processEvents();
  QPixmap picture = window_->grab();
  if (glWidget_ != nullptr) {
    QPainter painter(&picture);
    painter.drawImage(QRect(glWidget_->mapTo(window_.get(), QPoint(0, 0)), glWidget_->size()), frame);
  }
  exitCode_ = picture.save(unattended_.screenshot, "PNG") ? 0 : 1;
  std::fprintf(exitCode_ == 0 ? stdout : stderr, "%s %s\n", exitCode_ == 0 ? "screenshot" : "cannot write",
               unattended_.screenshot.toLocal8Bit().constData());
  QCoreApplication::exit(exitCode_);
}

void Program::SetProgressVisible(bool visible) { window_->setProgressVisible(visible); }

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
    return BoxTexts{ui::FromQt(box(which)->text()), ui::FromQt(box(which)->toolTip())};
  };
  act.restoreMainBox = [box](MovieBox which, const BoxTexts& kept) {
    box(which)->setText(ui::ToQt(kept.text));
    box(which)->setToolTip(ui::ToQt(kept.tip));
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
  act.setRedrawState = [this](double state) { gl_->RedrawState = state; };
  act.setRedrawText = [this](const Text& text) { window_->replayBars()->Text3->setText(ui::ToQt(text)); };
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
  window_->toolbar()->SaveLayout(settings_, gl_->AppTitle);
  SetImageSpotTooltip();
}

void Program::SetImageSpotTooltip() {
  const Text folder = viewHooks.imageFolderBox ? viewHooks.imageFolderBox() : Text();
  window_->toolbar()->button("imagespot")->setToolTip(ui::ToQt(ImageSpotTooltip(folder, out_.WorkbookPath)));
}

}  // namespace qel::app

