#pragma once
// The calculation helper: the formulas saved without a result are
// calculated by a program of ours, qelombix-calc, in a process of its own,
// so that what a hostile formula costs cannot take the program down. The
// helper limits its own memory and processor time as it starts (the
// numbers given on its command line) and ends with the program. It runs in a process group of its own, and the whole group
// is ended on every way out: when the helper used no processor time and
// passed no byte for the wall-clock limit (its processor time read from
// /proc, else from its own processor clock; where neither can be read, the
// bytes alone), when the read is stopped, when it answered (whether or not
// it then ends by itself) and when it ended.
//
// Every program that reads workbooks finds the helper in one way: beside
// its own executable, else at the absolute path the environment variable
// QELOMBIX_CALC names.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "calc_contract/calc_limits.h"
#include "calc_contract/calc_protocol.h"
#include "workbook/calc_cell_source.h"
#include "workbook/helper_process.h"
#include "workbook/read_stop.h"

namespace qel {

// The helper found, or what is missing (to follow "the calculation helper").
struct FoundCalcHelper {
  std::optional<std::filesystem::path> path;
  std::string missing;
};
// The folder of the running program's executable; empty when it cannot be
// read (no /proc).
std::filesystem::path ExecutableFolder();
// Looks beside the executable (in besideFolder, when it is absolute), then
// at the variable when it names an absolute path; never in the current
// folder.
FoundCalcHelper FindCalcHelper(const std::filesystem::path& besideFolder = ExecutableFolder());

// The helper's answer, or what went wrong: a text that follows "the
// calculation helper <path>" ("reached its limit of 10 s of processor time").
struct CalcOutcome {
  std::optional<calc_contract::CalcResponse> response;
  std::string fault;
  std::uint64_t cellsSent = 0;  // the cells with a value the helper was sent
  // The helper could not be run at all (missing, refused, not started):
  // the person mends that, not the workbook.
  bool notRun = false;
};

// Runs the helper on the request within the settings' limits; the
// request's texts are let go once they are sent, and the cells go to it
// piece by piece. A stop requested ends the helper at once and throws
// wbfile::StopRequested. Its progress is watched on the clocks given.
CalcOutcome RunCalcHelper(const std::filesystem::path& helper, calc_contract::CalcRequest request,
                          CalcCellSource& cells, const calc_contract::CalcHelperSettings& settings, const ReadStop* stop,
                          const ProcessorClocks& clocks = ProcessorClocks{});

}  // namespace qel
