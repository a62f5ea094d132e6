#pragma once
// The memory a run may give its cell tables: a share of what the machine has
// free when the run starts. The sizing pass takes the budget as a number, so
// that a test can hand it any budget.
#include <cstdint>

namespace qel {

// Half of the memory the machine has available now (MemAvailable of
// /proc/meminfo, else the free physical pages); 1 GiB when neither can be read.
std::uint64_t MachineTableBudget();

}  // namespace qel
