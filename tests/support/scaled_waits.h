#pragma once
// The display tests' watchdogs and bounds scaled to the machine: the factor
// that tests/app/on_xvfb.sh reads from the load average and the processors
// as the test starts (QEL_WAIT_SCALE, in hundredths), once where it is not
// set.
#include <cstdlib>

namespace qel::test {

inline double WaitScale() {
  const char* text = std::getenv("QEL_WAIT_SCALE");
  const long hundredths = text != nullptr ? std::strtol(text, nullptr, 10) : 100;
  return hundredths > 100 ? static_cast<double>(hundredths) / 100 : 1.0;
}

// A time allowed on a quiet machine, in milliseconds, as allowed here.
inline long long ScaledMs(long long ms) { return static_cast<long long>(static_cast<double>(ms) * WaitScale()); }

}  // namespace qel::test
