#include "app/background_read.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace qel::app {

WorkbookModel ReadWhileEventsRun(const WorkbookFileReader& read, const std::filesystem::path& file) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return read(file);
  struct Outcome {
    std::atomic<bool> done{false};
    std::optional<WorkbookModel> model;
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  std::thread worker;
  try {
    worker = std::thread([outcome, read, file, app] {
      try {
        outcome->model = read(file);
      } catch (...) {
        outcome->error = std::current_exception();
      }
      outcome->done.store(true, std::memory_order_release);
      // Wakes the event loop below, which may be waiting for its next event.
      QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    return read(file);  // no thread to be had: read here
  }
  while (!outcome->done.load(std::memory_order_acquire))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  worker.join();
  if (outcome->error) std::rethrow_exception(outcome->error);
  return std::move(*outcome->model);
}

QString ReadingWorkbookText(const std::filesystem::path& file) {
  return QStringLiteral("Reading the workbook %1 ...").arg(QString::fromStdString(file.filename().string()));
}

}  // namespace qel::app
