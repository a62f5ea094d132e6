#pragma once
// A request to give up a workbook read under way, made from another thread
// (the window closed, or nobody wants the read any more). The read looks at
// it between pieces of the file it parses and while it waits for the
// calculation helper, which it then ends; the read throws ReadStopped
// (workbook_file.h).
#include <atomic>

namespace qel {

class ReadStop {
 public:
  void request() noexcept { requested_.store(true, std::memory_order_release); }
  bool requested() const noexcept { return requested_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> requested_{false};
};

namespace wbfile {
// Thrown inside a read that found its stop requested; the read's entry
// (LoadWorkbookFile) turns it into ReadStopped, naming the file.
struct StopRequested {};
inline void CheckStop(const ReadStop* stop) {
  if (stop != nullptr && stop->requested()) throw StopRequested{};
}
}  // namespace wbfile

}  // namespace qel
