#pragma once
// One flag around every read of the workbook and every re-plot: a request
// that comes while a run is going on (an activation, a status-bar press, a
// menu command, a timer tick inside the run's event pump) starts nothing.
#include <functional>

namespace qel {

class RunInProgress {
 public:
  // Runs the request unless a run is going on; true when it ran. The flag
  // is cleared only when the outermost request ends, by an exception too.
  bool Run(const std::function<void()>& request) {
    if (busy_) return false;
    busy_ = true;
    struct Clear {
      bool& flag;
      ~Clear() { flag = false; }
    } clear{busy_};
    request();
    return true;
  }
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

// What the status bar says when a request is refused.
inline constexpr const char* kRunGoingOnText = "A run is going on: wait for its end";
// The same while the run's flag is held by the wait for a workbook (UTF-8).
inline constexpr const char* kWaitingForWorkbookText =
    "No workbook is open: type a range in the blue list, or press \"Run Demo\" or \"Open workbook\xE2\x80\xA6\"";

}  // namespace qel
