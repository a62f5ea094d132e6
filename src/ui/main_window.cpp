#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "ui/plot_chooser_dialog.h"
#include "ui/presentation_frame.h"
#include "ui/warning_window.h"
#include "ui/replay_bars.h"
#include "ui/text_edge.h"
#include "view/image_surface.h"
#include "view/level_lines.h"
#include "view/scene/widget/qt_input_codes.h"

namespace qel::ui {

namespace {

using view::ShiftStateOf;
using view::VirtualKeyOf;

bool TypesText(QObject* o) {
  return qobject_cast<QLineEdit*>(o) != nullptr || qobject_cast<QPlainTextEdit*>(o) != nullptr ||
         qobject_cast<QTextEdit*>(o) != nullptr;
}

// Sees the application's key events before their widgets do and hands
// those of the window's widgets to its key handlers. A key event that no
// widget accepts travels up to the parents, through this filter again: it
// is handled once.
class KeyPreview : public QObject {
 public:
  explicit KeyPreview(MainWindow& w) : QObject(&w), w_(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &w_) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k == lastEvent_ && k->timestamp() == lastTimestamp_) return swallowed_;
    lastEvent_ = k;
    lastTimestamp_ = k->timestamp();
    swallowed_ = false;
    if (e->type() == QEvent::KeyRelease) {
      if (!k->isAutoRepeat() && w_.onFormKeyUp) w_.onFormKeyUp();
      return false;
    }
    Integer code = VirtualKeyOf(k->key());
    if (code == 0 || !w_.onFormKeyDown) return false;
    w_.onFormKeyDown(code, ShiftStateOf(k->modifiers()));
    // A used-up key reaches no control's key handling, but a box being
    // typed in still gets its character: the specification list and the
    // memo take every letter.
    swallowed_ = code == 0 && !TypesText(watched);
    return swallowed_;
  }

 private:
  MainWindow& w_;
  const QKeyEvent* lastEvent_ = nullptr;
  quint64 lastTimestamp_ = 0;
  bool swallowed_ = false;
};

}  // namespace

MainWindow::MainWindow(UserPort& port, LibraryState& library, QWidget* parent)
    : QMainWindow(parent), port_(port), library_(library) {
  clock_.start();
  keyPreview_ = new KeyPreview(*this);
  bars_ = new ReplayBars(this);
  qApp->installEventFilter(keyPreview_);
  buildMenus();

  // The specification list, light blue, at the left of the status bar.
  specs_ = new QComboBox(this);
  specs_->setObjectName("Combo1");
  specs_->setEditable(true);
  specs_->setInsertPolicy(QComboBox::NoInsert);
  specs_->setMinimumWidth(160);
  specs_->setStyleSheet("QComboBox { background: rgb(128, 128, 255); }");
  specs_->setToolTip(
      "The cell range specification normally comes from the workbook. When it holds none, type one here, "
      "like =MAX(A2:C60), and confirm it with the Enter key");
  specs_->lineEdit()->installEventFilter(this);
  connect(specs_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (onSpecAccepted) onSpecAccepted(specs_->currentText());
  });
  statusBar()->addWidget(specs_);

  panel_ = new QLabel(this);
  panel_->setMinimumWidth(200);
  panel_->installEventFilter(this);
  statusBar()->addWidget(panel_, 1);
  statusBar()->installEventFilter(this);
  rotation_ = new QPushButton("Rotating part", this);
  rotation_->hide();
  statusBar()->addPermanentWidget(rotation_);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 0);  // busy: the read has no known length
  progress_->setMaximumWidth(160);
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);

  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  memo_->setToolTip("This is a memo for the warnings");
  memo_->setMaximumHeight(90);
  auto* memoDock = new QDockWidget("Warnings", this);
  memoDock->setObjectName("warning");
  memoDock->setWidget(memo_);
  memoDock->setFeatures(QDockWidget::DockWidgetClosable);
  addDockWidget(Qt::BottomDockWidgetArea, memoDock);
  memoDock->hide();
  warnings_ = new WarningsMemo(memo_, memoDock, this);
  frame1_ = new PresentationFrame(this);

  pic3D_ = new QLabel(this);
  pic3D_->setObjectName("Pic3D");
  pic3D_->setAlignment(Qt::AlignCenter);
  pic3D_->setMinimumSize(320, 240);
  picDock_ = new QDockWidget("Level lines", this);
  picDock_->setObjectName("Pic3DDock");
  picDock_->setWidget(pic3D_);
  picDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                        QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::RightDockWidgetArea, picDock_);
  picDock_->hide();
}

MainWindow::~MainWindow() {
  // The children go after this object: they must not reach its filter.
  qApp->removeEventFilter(keyPreview_);
  panel_->removeEventFilter(this);
  specs_->lineEdit()->removeEventFilter(this);
  statusBar()->removeEventFilter(this);
}

void MainWindow::buildMenus() {
  menus_ = BuildMainMenus(*menuBar());
  file_ = menus_.mnuFile;
  edit_ = menus_.mnuEdit;
  view_ = menus_.mnuView;
  help_ = menus_.mnuHelp;
  connect(menus_.mnuFExit, &QAction::triggered, qApp, &QApplication::quit);
  connect(menus_.mnuUpdateExcel, &QAction::triggered, this, [this] {
    if (onUpdateExcel) onUpdateExcel();
  });
}

void MainWindow::showPresentationFrame(const QString& commandLine) {
  // 360 twips under the menu bar.
  frame1_->move(0, menuBar()->height() + 24);
  frame1_->showCommandLine(commandLine);
}

void MainWindow::setView(QWidget* view) {
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(view, 1);
  bars_->setParent(centre);
  column->addWidget(bars_);
  setCentralWidget(centre);
}

void MainWindow::showStatus(const QString& text) {
  statusBar()->setToolTip(text);
  panel_->setText(text);
}

QString MainWindow::statusText() const { return panel_->text(); }

void MainWindow::showWarnings(const QStringList& newestFirst) { warnings_->showLog(newestFirst); }

void MainWindow::setProgressVisible(bool visible) { progress_->setVisible(visible); }

void MainWindow::hideMainMenus() {
  for (QMenu* m : {file_, edit_, view_, help_}) m->menuAction()->setVisible(false);
}

PlotChoice MainWindow::choosePlot(const Text& caption) {
  if (unattendedPlot_) return PlotChoice{*unattendedPlot_, Text()};
  return RunPlotChooser(ToQt(caption), this);
}

void MainWindow::setRotationButtonVisible(bool visible) { rotation_->setVisible(visible); }

void MainWindow::setStatusBarHeight(double height) {
  statusBar()->setFixedHeight(std::max(1, static_cast<int>(std::lround(height / kTwipsPerPixel))));
}

void MainWindow::relayoutWindow() {
  if (centralWidget() != nullptr) centralWidget()->updateGeometry();
  QApplication::processEvents();
}

void MainWindow::setLevelLinePictureVisible(bool visible) { picDock_->setVisible(visible); }

double MainWindow::levelLinePictureHeight() { return pic3D_->height() * kTwipsPerPixel; }

void MainWindow::setLevelLinePictureWidth(double width) {
  pic3D_->setMinimumWidth(std::max(1, static_cast<int>(std::lround(width / kTwipsPerPixel))));
}

void MainWindow::drawLevelLines(const LevelLineGrid& grid) {
  view::ImageSurface pic(std::max(320, pic3D_->width()), std::max(240, pic3D_->height()));
  Env env{port_, library_};
  view::DrawLevelLineRequest(env, pic, grid);
  pic3D_->setPixmap(QPixmap::fromImage(pic.image()));
}

double MainWindow::monotonicSeconds() { return clock_.nsecsElapsed() / 1e9; }

bool MainWindow::event(QEvent* e) {
  const bool handled = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate && onActivate) onActivate();
  return handled;
}

void MainWindow::setSpecItems(const QStringList& items) {
  // Refilling keeps the text being typed.
  const QString typed = specs_->currentText();
  specs_->clear();
  specs_->addItems(items);
  specs_->setEditText(typed);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == specs_->lineEdit()) {
    if ((e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonDblClick) && onSpecAccepted)
      onSpecAccepted(specs_->currentText());
    if (e->type() == QEvent::FocusIn && onSpecFocus) onSpecFocus();
    return QMainWindow::eventFilter(watched, e);
  }
  if ((watched == panel_ || watched == statusBar()) && e->type() == QEvent::MouseButtonPress) {
    if (onStatusBarPress) onStatusBarPress();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace qel::ui
