/*
 * Runs a StoppableFileReader on a worker thread and hands its workbook, or what it threw, to one
 * taker, while the calling thread keeps processing Qt events. The object and the worker share an
 * Outcome through a shared_ptr: the worker fills model or error, then sets done with release
 * order, and done() reads it with acquire order. Take joins the worker before touching the
 * outcome; where no thread could be started, the read runs on the caller's thread instead.
 */
#include "app/background_read.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <system_error>
#include <utility>

namespace qel::app {

BackgroundRead::BackgroundRead(StoppableFileReader read, std::filesystem::path file)
    : read_(std::move(read)), file_(std::move(file)) {
  QCoreApplication* app = QCoreApplication::instance();
  try {
    // The lambda captures copies of the shared_ptr, the reader and the path, so the worker touches
    // no member of this object.
    worker_ = std::thread([outcome = outcome_, read = read_, file = file_, app] {
      try {
        outcome->model = read(file, outcome->stop);
      } catch (...) {
        outcome->error = std::current_exception();
      }
      outcome->done.store(true, std::memory_order_release);
      // Wakes an event loop that waits for the read's end.
      if (app != nullptr) QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    // No thread to be had: Take reads.
  }
}

BackgroundRead::~BackgroundRead() {
  if (!worker_.joinable()) return;
  Stop();
  worker_.join();
}

bool BackgroundRead::done() const { return !worker_.joinable() || outcome_->done.load(std::memory_order_acquire); }

WorkbookModel BackgroundRead::Take() {
  if (!worker_.joinable()) {
    if (!outcome_->model && !outcome_->error) return read_(file_, outcome_->stop);
  } else {
    worker_.join();
  }
  // std::exchange empties the stored error before it is rethrown.
  if (outcome_->error) std::rethrow_exception(std::exchange(outcome_->error, nullptr));
  WorkbookModel model = std::move(*outcome_->model);
  outcome_->model.reset();
  return model;
}

WorkbookModel WaitWhileEventsRun(BackgroundRead& read, const GiveUp& giveUp) {
  if (QCoreApplication::instance() != nullptr) {
    while (!read.done()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      // Stop only requests; the loop keeps running events until the worker reports done.
      if (giveUp && giveUp()) read.Stop();
    }
  }
  return read.Take();
}

WorkbookModel ReadWhileEventsRun(const StoppableFileReader& read, const std::filesystem::path& file,
                                 const GiveUp& giveUp) {
  // With no application object there are no events to run, so the read is made on this thread with
  // a fresh ReadStop.
  if (QCoreApplication::instance() == nullptr) return read(file, ReadStop());
  BackgroundRead background(read, file);
  return WaitWhileEventsRun(background, giveUp);
}

QString ReadingWorkbookText(const std::filesystem::path& file) {
  return QStringLiteral("Reading the workbook %1 ...").arg(QString::fromStdString(file.filename().string()));
}

}  // namespace qel::app
