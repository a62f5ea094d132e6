#pragma once
// The question at start when the interactive mode with the workbook is on.
#include "numerics/user_port.h"

namespace qel::app {

// Asks whether to keep the interactive mode; Cancel turns it off
// (Interactive := 0), OK keeps it. Nothing is asked when it is off.
void AskInteractiveMode(UserPort& port, double& Interactive);

}  // namespace qel::app
