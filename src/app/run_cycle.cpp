// The program's run cycle: the guarded request of a read or a re-plot, the
// link it runs under the run's flag (its host's share: the keyword box, the
// progress bar, the speed bar, the specification list), the workbook file
// read off the GUI thread, what follows a run, and the two watches of the
// workbook (the update timer's and the Update command's).
#include <QCoreApplication>
#include <QScrollBar>

#include "app/background_read.h"
#include "app/driver_adapter.h"
#include "app/program.h"
#include "engine/driver/engine.h"
#include "ui/replay_bars.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

Text Program::KeywordBoxText() { return options_->KeywordText(); }

void Program::SetRedrawSpeed(int value) {
  redrawSpeed_ = value;
  if (window_) window_->replayBars()->HScroll2->setValue(value);
}

void Program::Combo1_InitList() {
  QStringList items;
  for (const Text& t : RecentSpecs(settings_, port_.localeSeparators().decimal)) items << qt_edge::ToQt(t);
  window_->setSpecItems(items);
}

// An accepted specification goes to the workbook link, which uses it in
// place of one found in the workbook; a non-empty one is remembered.
void Program::Combo1_DblClick(const QString& text) {
  shared_.UserSpec = qt_edge::FromQt(text);
  shared_.UserSpecFlag = 1;
  SaveRecentSpecs(settings_, port_.localeSeparators().decimal, shared_.UserSpec);
}

bool Program::RequestRun() {
  const bool ran = RunLink([this](LinkContext& cx) {
    CommExcel(cx);
    AfterRun();
  });
  if (!ran) ShowRunRefused();
  // A first read that asked for another file, or none, leaves the early one.
  if (ran) earlyRead_.Drop();
  return ran;
}

void Program::ShowRunRefused() { window_->showStatus(specWaiting_ ? kWaitingForWorkbookText : kRunGoingOnText); }

bool Program::RunLink(const std::function<void(LinkContext&)>& step) {
  return run_.Run([&] {
    LinkContext cx{port_, library_, layer_, *this, *adapter_, shared_, out_, comm_, watch_,
                   display_.replot()};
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
    const std::unique_ptr<BackgroundRead> early = earlyRead_.Claim(file);
    // Closing the window stops the read: the program ends at once.
    const GiveUp closed = [this] { return window_->closed(); };
    WorkbookModel model = early ? WaitWhileEventsRun(*early, closed) : ReadWhileEventsRun(fileReader_, file, closed);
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

void Program::SetProgressVisible(bool visible) { window_->setProgressVisible(visible); }

// The workbook watch under the run's flag: a re-read it starts is a run
// like any other, and the view takes its data afterwards.
void Program::WatchExcelFromTimer() {
  RunLink([this](LinkContext& cx) {
    const double endBefore = out_.RunEndTime;
    WatchExcel(cx);
    if (out_.RunEndTime != endBefore) AfterRun();
  });
}

// The watch re-reads the workbook when it sees a change; the read clears
// the pending update, which then tells the view that new data came.
void Program::WatchExcelFromMenu() {
  const bool ran = RunLink([this](LinkContext& cx) {
    WatchExcel(cx);
    viewOpt_.UpdateRequested = out_.UpdateRequested;
    if (out_.UpdateRequested == 0) AfterRun();
  });
  if (!ran) ShowRunRefused();
}

}  // namespace qel::app
