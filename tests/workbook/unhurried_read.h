#pragma once
// A read whose calculation helper has limits of time no busy machine
// reaches by accident, for the tests whose subject is a bound, a budget or
// a result and not time: their verdict must not hang on the machine's load.
#include <chrono>

#include "workbook/workbook_file.h"

namespace qel::test {

inline WorkbookReadControl UnhurriedRead() {
  WorkbookReadControl control;
  control.calc.cpuSeconds = 300;
  control.calc.wallClock = std::chrono::minutes(10);
  return control;
}

}  // namespace qel::test
