#pragma once
// The run-time errors every procedure handler and the workbook link pass over
// silently: file, clipboard and automation failures that a run survives.
#include "numerics/vb_error.h"

namespace qel {

bool IsPassedOverError(const VbError& e);

}  // namespace qel
