#pragma once
// What the program and its calculation helper agree on besides the
// messages: the helper's name and the variable that may name its path, the
// limits the program gives it on its command line ("qelombix-calc <memory
// MiB> <processor seconds> <program's process id>"), and the exit codes
// with which it says why it gave no answer.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qel::calc_contract {

inline constexpr const char* kCalcHelperName = "qelombix-calc";
inline constexpr const char* kCalcHelperEnvironmentVariable = "QELOMBIX_CALC";

struct CalcHelperSettings {
  // The helper to run; none: found as FindCalcHelper says.
  std::optional<std::filesystem::path> helper;
  // Its address space (not set under the address, thread or memory
  // sanitizer, whose shadow memory takes terabytes of it; the time limits
  // still hold there).
  std::uint64_t memoryBytes = std::uint64_t{1} << 30;
  // Its processor time: the bound of its work. And the wall-clock time it
  // may go without progress (no processor time used, no byte passed
  // between it and the program): a helper that calculates is never ended
  // by the clock, however busy the machine is.
  int cpuSeconds = 10;
  std::chrono::milliseconds wallClock{10'000};
};

// The helper's exit codes besides 0: its input was no request of ours, its
// memory ran out at the limit, its command line was wrong (or the program
// that started it had already ended), and, only in a build under the
// address sanitizer, its leak check found a leak of its own before it
// answered.
inline constexpr int kCalcExitBadInput = 2;
inline constexpr int kCalcExitMemory = 3;
inline constexpr int kCalcExitUsage = 4;
inline constexpr int kCalcExitLeak = 5;

}  // namespace qel::calc_contract
