#pragma once
// The driver's error policy. Every numbered step of a run is one unit: a
// run-time error ends the step it is raised in and goes to the handler, and
// the run goes on with the next step. The file, automation and argument
// errors pass silently; a file in use offers Retry, which runs the step
// again; any other error is announced (a subscript error first with its own
// notice) in the error box, whose Ignore silences it for the rest of the
// process. Abort throws AbortRequested, which ends the process.
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "engine/driver/run_state.h"
#include "numerics/user_port.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

class StepPolicy {
 public:
  // stepSeconds, when given, gains each step's wall time at the step's number.
  StepPolicy(UserPort& port, DriverProcessState& process, RunState& run, std::vector<double>* stepSeconds = nullptr)
      : port_(port), process_(process), run_(run), stepSeconds_(stepSeconds) {}

  // Runs step n (0 for the entry's own statements); true when it ran to its end.
  template <typename F>
  bool step(int n, F&& body) {
    const Timing timing(*this, n);
    for (;;) {
      try {
        currentStep_ = n;
        body();
        return true;
      } catch (const std::exception& e) {
        if (!handle(e)) return false;
      }
    }
  }

  // The handler: true when the person asked to run the failed step again.
  bool handle(const std::exception& e);

  // The step the last error was raised in (0 before any).
  int failedStep() const { return failedStep_; }

 private:
  struct Timing {
    Timing(StepPolicy& p, int n) : policy(p), step(n) {}
    ~Timing() { policy.addTime(step, std::chrono::steady_clock::now() - start); }
    StepPolicy& policy;
    int step;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  };
  void addTime(int n, std::chrono::steady_clock::duration d) {
    if (stepSeconds_ == nullptr || n < 0) return;
    if (stepSeconds_->size() <= static_cast<std::size_t>(n)) stepSeconds_->resize(static_cast<std::size_t>(n) + 1);
    (*stepSeconds_)[static_cast<std::size_t>(n)] += std::chrono::duration<double>(d).count();
  }

  UserPort& port_;
  DriverProcessState& process_;
  RunState& run_;
  int currentStep_ = 0;
  int failedStep_ = 0;
  std::vector<double>* stepSeconds_;
};

}  // namespace qel
