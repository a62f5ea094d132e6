#pragma once
// A test whose fault would make it wait for ever fails instead, naming the
// cause: past a deadline that only a hang reaches, the watchdog writes the
// cause and ends the test program.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace qel::test {

class Watchdog {
 public:
  Watchdog(std::chrono::seconds deadline, std::string cause)
      : thread_([this, deadline, cause = std::move(cause)] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, deadline, [this] { return over_; })) {
            std::fprintf(stderr, "watchdog: after %lld s: %s\n", static_cast<long long>(deadline.count()),
                         cause.c_str());
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::thread thread_;
};

}  // namespace qel::test
