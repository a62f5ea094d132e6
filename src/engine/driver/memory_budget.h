#pragma once
// The memory a run may give its cell tables: a share of what the machine has
// free when the run starts, never more than a fixed ceiling. The sizing pass
// takes the budget as a number, so that a test can hand it any budget.
#include <cstdint>

namespace qel {

// However much the machine has free, a run's cell tables stay below this:
// a model beyond it is a mistyped count far more often than a real need, and
// the views and result files want their share too.
inline constexpr std::uint64_t kTableCeiling = std::uint64_t{4} << 30;

// The budget for a machine with availableBytes free: half of it, at most
// kTableCeiling; 1 GiB when the free memory is unknown (0).
std::uint64_t TableBudget(std::uint64_t availableBytes);

// TableBudget of the memory the machine has available now (MemAvailable of
// /proc/meminfo, else the free physical pages).
std::uint64_t MachineTableBudget();

}  // namespace qel
