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
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "workbook/read_stop.h"
#include "workbook/workbook_layer.h"

namespace qel::app {

// Reads a workbook file (by default LoadWorkbookFile), looking at the stop
// it is given (a stop requested makes it throw ReadStopped).
using StoppableFileReader = std::function<WorkbookModel(const std::filesystem::path&, const ReadStop&)>;

// One read of a file, started on a worker thread when made; its workbook is
// taken once. Where no thread can be had, the read is made by the taker.
class BackgroundRead {
 public:
  BackgroundRead(StoppableFileReader read, std::filesystem::path file);
  // A read still under way is stopped, then waited for (it ends within a
  // piece of the file, or at once in the calculation helper).
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The worker has ended (true at once where there is none).
  bool done() const;
  // The workbook read, or what the read threw; waits for the worker.
  WorkbookModel Take();
  // Asks the read to give up; Take then throws ReadStopped unless it had
  // ended already.
  void Stop() { outcome_->stop.request(); }

 private:
  struct Outcome {
    std::atomic<bool> done{false};
    std::optional<WorkbookModel> model;
    std::exception_ptr error;
    ReadStop stop;
  };
  StoppableFileReader read_;
  std::filesystem::path file_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  std::thread worker_;
};

// Whether the read waited for is no longer wanted (the window was closed);
// asked after each event.
using GiveUp = std::function<bool()>;

// Runs the application's events on the calling thread until the read has
// ended, then gives its workbook or throws what it threw. Once giveUp says
// so, the read is stopped and ends at once (ReadStopped).
WorkbookModel WaitWhileEventsRun(BackgroundRead& read, const GiveUp& giveUp = {});

// Runs read(file) on a worker thread and the application's events on the
// calling thread until it ends; gives its workbook or throws what it threw.
WorkbookModel ReadWhileEventsRun(const StoppableFileReader& read, const std::filesystem::path& file,
                                 const GiveUp& giveUp = {});

// What the status bar says while the file is read.
QString ReadingWorkbookText(const std::filesystem::path& file);

}  // namespace qel::app
