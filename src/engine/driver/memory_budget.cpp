#include "engine/driver/memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace qel {

namespace {

// Bytes available to a new process, 0 when unknown.
std::uint64_t AvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  while (meminfo >> key) {
    if (key == "MemAvailable:") {
      std::uint64_t kb = 0;
      if (meminfo >> kb) return kb * 1024;
      break;
    }
    std::getline(meminfo, key);
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  return 0;
}

}  // namespace

std::uint64_t TableBudget(std::uint64_t availableBytes) {
  // The rest is left to the views, the result files and the other programs.
  if (availableBytes == 0) return std::uint64_t{1} << 30;
  return std::min(availableBytes / 2, kTableCeiling);
}

std::uint64_t MachineTableBudget() { return TableBudget(AvailableBytes()); }

}  // namespace qel
