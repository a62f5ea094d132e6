// The run cycle's side of the workbook link's wait while no workbook is open:
// the prompt box and "Run Demo" under the view, the specification list's
// focus, the window's events, and where the demo workbook lies.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QComboBox>

#include "app/run_cycle.h"
#include "ui/plot_button_row.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

void RunCycle::ShowSpecPrompt(const Text& prompt) {
  specWaiting_ = true;
  window_->plotButtons()->showSpecPrompt(qt_edge::ToQt(prompt));
}

void RunCycle::HideSpecPrompt() {
  specWaiting_ = false;
  window_->plotButtons()->hideSpecPrompt();
}

void RunCycle::Combo1_GotFocusRoutine() {
  Combo1_InitList();
  window_->specList()->setFocus(Qt::OtherFocusReason);
}

// The person's answer comes with the window's events; the wait sleeps until
// the next one (the update timer's ticks among them). A closed window ends
// it.
bool RunCycle::WaitForWindowEvents() {
  if (!window_ || window_->closed()) return false;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return !window_->closed();
}

// An unattended run (one that saves its picture and ends by itself) has no
// one to answer the wait: it runs the demo, as a press on "Run Demo" would.
// The wait that sees a press takes it: none is left for a later wait.
Text RunCycle::DemoMark() { return unattended_.screenshot.isEmpty() ? hooks_.takeDemoButtonMark() : Text("demo"); }

// The demo workbook: in a "data" folder beside the program, else where the
// build put the sources' one.
std::filesystem::path RunCycle::BundledDemoWorkbook() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("data/demo.xlsx");
  if (QFileInfo(beside).isFile()) return std::filesystem::path(beside.toStdString());
  const std::filesystem::path built = QEL_BUNDLED_DEMO_WORKBOOK;
  return std::filesystem::is_regular_file(built) ? built : std::filesystem::path();
}

}  // namespace qel::app
