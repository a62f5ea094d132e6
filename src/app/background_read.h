#pragma once
// A workbook file read on a thread of its own while the GUI thread goes on
// with the window's events: it repaints, its timers fire, and what the
// person starts meanwhile meets the run's flag and starts no second read.
// Nothing of the read talks to the person: its warnings and its refusal are
// told by the link on the GUI thread once it has ended.
#include <QString>
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "workbook/workbook_layer.h"

namespace qel::app {

// One read of a file, started on a worker thread when made; its workbook is
// taken once. Where no thread can be had, the read is made by the taker.
class BackgroundRead {
 public:
  BackgroundRead(WorkbookFileReader read, std::filesystem::path file);
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The worker has ended (true at once where there is none).
  bool done() const;
  // The workbook read, or what the read threw; waits for the worker.
  WorkbookModel Take();

 private:
  struct Outcome {
    std::atomic<bool> done{false};
    std::optional<WorkbookModel> model;
    std::exception_ptr error;
  };
  WorkbookFileReader read_;
  std::filesystem::path file_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  std::thread worker_;
};

// Runs the application's events on the calling thread until the read has
// ended, then gives its workbook or throws what it threw.
WorkbookModel WaitWhileEventsRun(BackgroundRead& read);

// Runs read(file) on a worker thread and the application's events on the
// calling thread until it ends; gives its workbook or throws what it threw.
WorkbookModel ReadWhileEventsRun(const WorkbookFileReader& read, const std::filesystem::path& file);

// What the status bar says while the file is read.
QString ReadingWorkbookText(const std::filesystem::path& file);

}  // namespace qel::app
