#include "app/program.h"

#include "app/display_choice_take.h"
#include "app/driver_adapter.h"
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

#include "numerics/heap_return.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "ui/qt_settings_store.h"
#include "ui/replay_bars.h"
#include <QScrollBar>
#include "view/qt_edge/windows_1252.h"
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
  if (!window_) {
    FormLoad();
    // Started once the window is made: making it may fork (the desktop's
    // accessibility bus is launched on demand), which is safe only while
    // the process has no other thread at work.
    StartEarlyRead();
  }
  window_->show();
  // The first activation follows the show, also where no window manager
  // activates windows (Xvfb).
  QTimer::singleShot(0, window_.get(), [this] { FormActivate(); });
}

// The workbook the first activation will read, read from now on while the
// window is shown and its view made; launch mode reads none.
void Program::StartEarlyRead() {
  AppStartRec start;
  Text first;
  ReadCommandLine(commandLine_, start, first);
  if (start.FileArgFlag == 1) return;
  if (const std::optional<std::filesystem::path> file = layer_.FileToRead()) earlyRead_.Start(fileReader_, *file);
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
    Toolbar1_ButtonClick(qt_edge::FromQt(key), keys_, viewCommands_, ViewCommands());
  };
  w.toolbar()->onChange = [this] { SaveToolbarLayout(); };
  w.toolbar()->onDblClick = [this] { SaveToolbarLayout(); };
  engine_ = std::make_unique<Engine>(port_, w, library_, settings_, handOver_);
  chooser_ = std::make_unique<ui::PlotChooser>(settings_, Env{port_, library_}, &w);
  chooser_->host = PlotChooserHostOf(display_, *engine_, out_, w);
  w.onChoosePlot = [this](const Text& caption) {
    const PlotChoice choice = AnswerPlotChoice(unattended_, *chooser_, caption);
    // The run going on takes what the person set in the chooser.
    TakeDisplayChoice(display_, engine_->request());
    return choice;
  };
  adapter_ = std::make_unique<DriverAdapter>(*engine_, out_, shared_, display_);
  layer_.SetFileReader([this](const std::filesystem::path& file) { return ReadWorkbookFile(file); });

  // 1 to 3: the version digits, the settings section, the command line and
  // the working directory.
  ReadCommandLine(commandLine_, AppStart, FirstArg);
  InitSettingsDirectory(settings_, qt_edge::FromQt(QDir::currentPath()), startUp_);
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
  // The run takes the directive from the chooser's choice.
  hooks.clearPlotDirective = [this] { chooser_->setDirective(Text()); };
  hooks.setSatAxisOption = [this](bool shown) {
    if (gl_) gl_->setSatAxisOption(shown);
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

  // 11 to 13: the display mode, the status bar (the start and end times of
  // the runs are equal until a run hands its options over).
  display_.setRectoVersoMode(1);
  w.showStatus(QString());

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
  gl_->setSatAxisOption(options_->state().satAxisLinked && options_->panel().BoxState(ui::OptionBox::Check6) == 1);
}

// The bars under the view, wired to the view object; start-up shows their
// first values (with no data: "Redraw  1000", "Redraw speed 512").
void Program::ReplayBarsInit() {
  ui::ReplayBars& b = *window_->replayBars();
  bars_ = std::make_unique<ReplayBarContext>(ReplayBarContext{
      b, viewOpt_, Env{port_, library_}, [this] { return static_cast<double>(viewState_.nbPlotPoints); },
      [this] { return gl_->redrawState(); },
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
      *plotPort_, [this] { return &chooser_->memory(); }, engine_->request(), display_, engine_->record(), viewOpt_,
      viewState_, plotState_,
      [this] { return chooser_->ShowModal(); },
      [this] { RequestRun(); }, [this] { return run_.busy(); }});
  ConnectPlotControls(*window_, *plotCx_);
  chooser_->host.SetDataModeTip = [this](const QString& tip) { plotPort_->setAutoRotationTip(qt_edge::FromQt(tip)); };
}

void Program::FormActivate() {
  if (!activated_) {
    SetImageSpotTooltip();
    window_->toolbar()->RestoreLayout(settings_, gl_->appTitle());
    activated_ = true;
    RequestRun();
    if (!unattended_.screenshot.isEmpty()) {
      SaveScreenshotOnceShown();
      return;
    }
  }
  plotState_.command6Mark.clear();
  Combo1_InitList();
  if (display_.replotAsked()) RequestRun();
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
  QPixmap picture;
  if (glWidget_ == nullptr) {
    picture = window_->grab();
  } else {
    // The window's grab leaves out the view's place, which the frame
    // covers: a grab of the GL widget would draw the scene once more.
    const QRect view(glWidget_->mapTo(window_.get(), QPoint(0, 0)), glWidget_->size());
    const qreal ratio = window_->devicePixelRatioF();
    picture = QPixmap(window_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(window_->palette().color(QPalette::Window));  // opaque, as the window's own grab
    window_->render(&picture, QPoint(), QRegion(window_->rect()).subtracted(view),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    QPainter painter(&picture);
    painter.drawImage(view, frame);
  }
  exitCode_ = picture.save(unattended_.screenshot, "PNG") ? 0 : 1;
  std::fprintf(exitCode_ == 0 ? stdout : stderr, "%s %s\n", exitCode_ == 0 ? "screenshot" : "cannot write",
               unattended_.screenshot.toLocal8Bit().constData());
  QCoreApplication::exit(exitCode_);
}

}  // namespace qel::app

