#pragma once
// The helper's limits as its calculation sees them (formula_calculation.h):
// near once the process's processor time reaches nine tenths of its limit,
// or its address space seven eighths of its own; what is left is the room
// to write the answer in. The clocks are read every so many askings, not
// at each cell.
#include <cstdint>
#include <optional>
#include <string>

#include "calc/formula_calculation.h"

namespace qel::calc {

// The processor time this process has used, in seconds.
double ProcessorSeconds();

class HelperCap : public CalculationCap {
 public:
  // `memoryMiB` 0: no limit of memory is watched (none is set under a
  // sanitizer's shadow memory).
  HelperCap(unsigned long memoryMiB, unsigned long cpuSeconds);
  std::optional<std::string> neared() override;

 private:
  unsigned long memoryMiB_, cpuSeconds_;
  double stopSeconds_;
  std::uint64_t stopBytes_;
  std::uint64_t asked_ = 0;
};

}  // namespace qel::calc
