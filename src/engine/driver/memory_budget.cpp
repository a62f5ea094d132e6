#include "engine/driver/memory_budget.h"

#include <unistd.h>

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

std::uint64_t MachineTableBudget() {
  // The rest is left to the views, the result files and the other programs.
  const std::uint64_t available = AvailableBytes();
  return available > 0 ? available / 2 : std::uint64_t{1} << 30;
}

}  // namespace qel
