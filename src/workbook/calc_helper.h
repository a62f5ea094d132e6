#pragma once
// The calculation helper: the formulas saved without a result are
// calculated by a program of ours, qelombix-calc, in a process of its own,
// so that what the calculation library does with a hostile formula cannot
// take the program down. The helper limits its own memory and processor
// time as it starts (the numbers given on its command line); the program
// keeps a limit of wall-clock time and ends it at that limit or when the
// read is stopped.
//
// Every program that reads workbooks finds the helper in one way: beside
// its own executable, else at the path the environment variable
// QELOMBIX_CALC names.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "workbook/calc_protocol.h"
#include "workbook/read_stop.h"

namespace qel {

inline constexpr const char* kCalcHelperName = "qelombix-calc";
inline constexpr const char* kCalcHelperEnvironmentVariable = "QELOMBIX_CALC";

struct CalcHelperSettings {
  // The helper to run; none: found as FindCalcHelper says.
  std::optional<std::filesystem::path> helper;
  // Its address space (not set under the address sanitizer, whose shadow
  // memory takes terabytes of it; the time limits still hold there).
  std::uint64_t memoryBytes = std::uint64_t{1} << 30;
  // Its processor time, and the wall-clock time the program waits for it
  // (room for the processor time on a machine busy with other work).
  int cpuSeconds = 10;
  std::chrono::milliseconds wallClock{30'000};
};

// The helper's exit codes besides 0: its input was no request of ours, its
// memory ran out at the limit, its command line was wrong.
inline constexpr int kCalcExitBadInput = 2;
inline constexpr int kCalcExitMemory = 3;
inline constexpr int kCalcExitUsage = 4;

// The helper found, or what is missing (to follow "the calculation helper").
struct FoundCalcHelper {
  std::optional<std::filesystem::path> path;
  std::string missing;
};
// The folder of the running program's executable.
std::filesystem::path ExecutableFolder();
// Looks beside the executable (in besideFolder), then at the variable.
FoundCalcHelper FindCalcHelper(const std::filesystem::path& besideFolder = ExecutableFolder());

// The helper's answer, or what went wrong: a text that follows "the
// calculation helper <path>" ("reached its limit of 10 s of processor time").
struct CalcOutcome {
  std::optional<wbfile::CalcResponse> response;
  std::string fault;
};

// Runs the helper on the request within the settings' limits; the
// request's texts are let go once they are sent. A stop requested ends the
// helper at once and throws wbfile::StopRequested.
CalcOutcome RunCalcHelper(const std::filesystem::path& helper, wbfile::CalcRequest request,
                          const CalcHelperSettings& settings, const ReadStop* stop);

}  // namespace qel
