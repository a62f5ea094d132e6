#pragma once
// Seconds on the system's monotonic clock: what the scene's clocks read
// unless a test gives them its own.
#include <chrono>

namespace qel::view {

inline double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace qel::view
