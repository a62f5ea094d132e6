// qelombix-calc: the program's calculation helper (the program's side:
// workbook/calc_helper.h). Usage: qelombix-calc <memory MiB> <processor
// seconds> <program's process id>; the program's messages on the standard
// input, the answers on the standard output (calc_protocol.h). It limits
// its own memory and processor time before it reads anything, so that a
// formula that costs too much ends here and not in the program, and it
// ends with its program (calc/helper_run.h).
#include "calc/helper_run.h"

int main(int argc, char** argv) {
  qel::calc::HelperSteps steps;
  return qel::calc::RunHelper(argc, argv, steps);
}
