#pragma once
// A read whose calculation helper has limits of time no busy machine
// reaches by accident, for the tests whose subject is a bound, a budget or
// a result and not time: their verdict must not hang on the machine's load.
#include <chrono>

#include "workbook/workbook_file.h"

namespace qel::test {

// A wall-clock limit no busy machine reaches by accident.
constexpr std::chrono::milliseconds kUnhurriedWallClock = std::chrono::minutes(10);

inline WorkbookReadControl UnhurriedRead() {
  WorkbookReadControl control;
  control.calc.cpuSeconds = 300;
  control.calc.wallClock = kUnhurriedWallClock;
  return control;
}

}  // namespace qel::test
